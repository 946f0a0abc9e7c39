/*
 * Lets a second copy of the program ask the running copy to show its window, over a Unix domain
 * socket. The running copy calls Listen. Each accepted connection from the same user becomes a
 * Client with its own read notifier and a five-second timer. ReadFrom collects the five bytes of
 * the request, emits ShowRequested, answers and drops the client. AskToShow is the asking side: a
 * blocking connect, send and a bounded wait for the answer.
 */
#include "instance_channel.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "ok\n";
// Matches the listen backlog of 4; connections beyond this are closed as soon as they are
// accepted.
constexpr std::size_t kMaxClients = 4;
constexpr int kClientTimeoutMs = 5000;

bool MakeAddress(const QString& path, sockaddr_un& address) {
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path was zeroed above, so a path shorter than its size stays terminated by a zero after
    // the copy.
    if (encoded.isEmpty() || encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // SO_PEERCRED gives the other end's credentials; a failed query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

struct CInstanceChannel::Client {
    int fd = -1;
    QByteArray received;
    // Owned by the channel and deleted later: a client is dropped from
    // inside the notifier's and the timer's own signals.
    QSocketNotifier* notifier = nullptr;
    QTimer* timeout = nullptr;
};

CInstanceChannel::CInstanceChannel(const QString& socketPath, QObject* parent)
    : QObject(parent), m_path(socketPath) {}

CInstanceChannel::~CInstanceChannel() {
    // Drop erases the element, so the loop ends once the list is empty.
    while (!m_clients.empty())
        Drop(m_clients.back().get());
    if (m_fd >= 0) {
        // The notifier goes before the descriptor is closed. The socket file is then removed so
        // the path is free for the next copy.
        m_notifier.reset();
        ::close(m_fd);
        QFile::remove(m_path);
    }
}

bool CInstanceChannel::Listen() {
    sockaddr_un address;
    // On a channel that is already listening, this returns true without binding again; a path too
    // long for sun_path gives false.
    if (m_fd >= 0 || !MakeAddress(m_path, address))
        return m_fd >= 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only the lock's holder gets here: a socket left at the path is a
    // crashed copy's.
    if (QFileInfo(m_path).exists() || QFileInfo(m_path).isSymLink())
        QFile::remove(m_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CInstanceChannel::Accept);
    return true;
}

void CInstanceChannel::Accept() {
    // The socket is non-blocking, so a notification with nothing to accept gives fd < 0 and is
    // ignored.
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    if (!PeerIsThisUser(fd) || m_clients.size() >= kMaxClients) {
        ::close(fd);
        return;
    }
    auto client = std::make_unique<Client>();
    Client* raw = client.get();
    raw->fd = fd;
    // Parented to the channel so that Drop can deleteLater them even while their own signal is
    // running.
    raw->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(raw->notifier, &QSocketNotifier::activated, this, [this, raw] { ReadFrom(raw); });
    // A peer that connects and says nothing does not hold a place for long.
    raw->timeout = new QTimer(this);
    raw->timeout->setSingleShot(true);
    connect(raw->timeout, &QTimer::timeout, this, [this, raw] { Drop(raw); });
    raw->timeout->start(kClientTimeoutMs);
    m_clients.push_back(std::move(client));
}

void CInstanceChannel::ReadFrom(Client* client) {
    // Reads at most the bytes still missing, so nothing sent after the request is consumed. With
    // "sh" received, 5 - 2 = 3 bytes are asked for.
    const std::size_t wanted = sizeof kShowRequest - 1;
    char buffer[sizeof kShowRequest];
    const ssize_t got =
        ::read(client->fd, buffer, wanted - static_cast<std::size_t>(client->received.size()));
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        Drop(client);
        return;
    }
    client->received.append(buffer, got);
    // Each chunk is checked as it arrives: the bytes so far must be a prefix of the request, so a
    // wrong byte drops the client at once.
    if (!QByteArray(kShowRequest).startsWith(client->received)) {
        Drop(client);
        return;
    }
    if (static_cast<std::size_t>(client->received.size()) < wanted)
        return;
    emit ShowRequested();
    // The asker waits for this answer; a full socket buffer is not possible
    // for three bytes on a fresh connection.
    [[maybe_unused]] const ssize_t sent =
        ::send(client->fd, kShownAnswer, sizeof kShownAnswer - 1, MSG_NOSIGNAL);
    // The client is dropped whether or not the answer was sent.
    Drop(client);
}

void CInstanceChannel::Drop(Client* client) {
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->get() != client)
            continue;
        // Disabled and disconnected first, so no later signal can call back with this pointer
        // after the Client is freed below.
        client->notifier->setEnabled(false);
        client->notifier->disconnect(this);
        client->notifier->deleteLater();
        client->timeout->stop();
        client->timeout->disconnect(this);
        client->timeout->deleteLater();
        ::close(client->fd);
        // Erasing frees the Client, so the pointer must not be used after this.
        m_clients.erase(it);
        return;
    }
}

// The socket is blocking; only the wait for the answer is bounded by timeoutMs.
bool CInstanceChannel::AskToShow(const QString& socketPath, int timeoutMs) {
    sockaddr_un address;
    if (!MakeAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool shown = false;
    // The listener's user is checked before anything is sent, so the request never goes to another
    // user's socket at this path.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        PeerIsThisUser(fd) &&
        ::send(fd, kShowRequest, sizeof kShowRequest - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kShowRequest - 1)) {
        pollfd answer{fd, POLLIN, 0};
        char buffer[sizeof kShownAnswer] = {};
        // MSG_WAITALL collects all three bytes once poll has seen the first; the window counts as
        // shown only if they are exactly the answer.
        if (::poll(&answer, 1, timeoutMs) == 1 &&
            ::recv(fd, buffer, sizeof kShownAnswer - 1, MSG_WAITALL) ==
                static_cast<ssize_t>(sizeof kShownAnswer - 1))
            shown = std::memcmp(buffer, kShownAnswer, sizeof kShownAnswer - 1) == 0;
    }
    ::close(fd);
    return shown;
}

QString InstanceSocketPath(const QString& lockPath) {
    // The socket sits next to the lock file; the result is empty when that path is too long for a
    // Unix socket address.
    const QString path = QFileInfo(lockPath).absolutePath() + QStringLiteral("/torvo.sock");
    sockaddr_un address;
    return MakeAddress(path, address) ? path : QString();
}
