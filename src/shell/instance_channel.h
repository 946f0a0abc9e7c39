#pragma once
// How a second start reaches the running copy: a local socket beside the
// data home's lock (the data home is the user's alone, and both ends check
// that the other is the same user). The running copy accepts one request,
// "show", answers "ok" once its window is up front, and ignores anything else.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;

class CInstanceChannel : public QObject {
    Q_OBJECT
public:
    // socketPath: InstanceSocketPath() of the lock.
    explicit CInstanceChannel(const QString& socketPath, QObject* parent = nullptr);
    ~CInstanceChannel() override;

    // The running copy, holding the lock: replaces any socket a crashed copy
    // left and listens. False when the socket cannot be made.
    bool Listen();
    // A second start: asks the running copy to show its window; true once it
    // answered that it did, false when no copy listens or it did not answer
    // within timeoutMs.
    static bool AskToShow(const QString& socketPath, int timeoutMs);

Q_SIGNALS:
    void ShowRequested();

private:
    struct Client;
    void Accept();
    void ReadFrom(Client* client);
    void Drop(Client* client);

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<std::unique_ptr<Client>> m_clients;
};

// The socket beside the lock file; empty when the path is too long for a
// local socket address (the second start then only says a copy runs).
QString InstanceSocketPath(const QString& lockPath);
