#pragma once
// A web server on 127.0.0.1 that answers every request with a page of the
// given size, generated piece by piece as the client takes it, so the server
// itself never holds the page. It counts how much of the page it handed over
// before the client went away. Runs on the thread that made it, so it serves
// while a download runs its local event loop there.

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

class StreamingPageServer : public QObject {
public:
    explicit StreamingPageServer(qint64 size) : m_size(size) {
        listening = m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }

    QString Address() const {
        return QStringLiteral("http://127.0.0.1:%1/big.html").arg(m_server.serverPort());
    }

    bool listening = false;
    qint64 sent = 0;     // body bytes handed to the socket, over all requests
    bool closed = false; // a client went away

private:
    void Serve(QTcpSocket* socket) {
        auto* request = new QByteArray;
        auto* remaining = new qint64(m_size);
        connect(socket, &QObject::destroyed, socket, [request, remaining] {
            delete request;
            delete remaining;
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, remaining] {
            const bool answered = request->contains("\r\n\r\n");
            *request += socket->readAll();
            if (answered || !request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                          QByteArray::number(m_size) + "\r\n\r\n");
            WriteMore(socket, *remaining);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket,
                [this, socket, remaining] { WriteMore(socket, *remaining); });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            closed = true;
            socket->deleteLater();
        });
    }

    // Keeps a little of the page queued, never all of it.
    void WriteMore(QTcpSocket* socket, qint64& remaining) {
        static const QByteArray lines = QByteArray(99, 'x').append('\n').repeated(640);
        while (remaining > 0 && socket->bytesToWrite() < 4 * lines.size() &&
               socket->state() == QAbstractSocket::ConnectedState) {
            const QByteArray piece = lines.left(qMin<qint64>(lines.size(), remaining));
            socket->write(piece);
            remaining -= piece.size();
            sent += piece.size();
        }
    }

    QTcpServer m_server;
    qint64 m_size;
};
