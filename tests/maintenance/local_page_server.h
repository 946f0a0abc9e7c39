#pragma once
// A web server on 127.0.0.1 for one test: answers every request with the
// given page, or never answers at all. It runs on the test's thread, so it
// serves while a download runs its local event loop there.

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

class LocalPageServer : public QObject {
public:
    explicit LocalPageServer(QByteArray body, bool answers = true)
        : m_body(std::move(body)), m_answers(answers) {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++requests;
                if (m_answers)
                    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        m_received[socket] += socket->readAll();
                        if (m_received[socket].contains("\r\n\r\n"))
                            Answer(socket);
                    });
            }
        });
    }

    QString Address() const {
        return QStringLiteral("http://127.0.0.1:%1/version.html").arg(m_server.serverPort());
    }

    int requests = 0;

private:
    void Answer(QTcpSocket* socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n");
        socket->write("Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n");
        socket->write(m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    bool m_answers;
    QHash<QTcpSocket*, QByteArray> m_received;
};
