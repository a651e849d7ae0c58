#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <utility>
#include <functional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace parvex::platform {

// The running client's end of the hand-over: a local socket for the user alone, at `path`,
// whose peers each send one line and get "ok" when `take` accepts it. It serves on the thread
// it lives on. A peer that has not sent its line within a moment is dropped, and only a few
// wait at once (the oldest goes), so that processes that connect and keep silent cost the
// client neither its descriptors nor its socket.
class HandOverServer : public QObject {
public:
    HandOverServer(const QString &path, std::function<bool(const QByteArray &line)> take);
    ~HandOverServer() override;

    // Makes the socket, atomically in place of any other at the path. False when it cannot.
    bool listen();
    // Requests that arrive until `untilMs` (QDeadlineTimer's clock) get "wait" and their
    // answer only then, from a client still listening; one that stopped listening before then
    // gives none. Callable from any thread.
    void holdUntil(qint64 untilMs);

private:
    void admit(QLocalSocket *peer);
    void serve(QLocalSocket *peer);
    void answer(QLocalSocket *peer, const QByteArray &line);
    void answerHeld();
    void forget(QLocalSocket *peer);
    void drop(QLocalSocket *peer);
    void removeOwnSocket();

    const QString m_path;
    const std::function<bool(const QByteArray &)> m_take;
    QLocalServer *m_server = nullptr;
    // Who has yet to send their line, oldest first.
    std::deque<QLocalSocket *> m_silent;
    // Who asked while answers were held, with what they asked.
    std::deque<std::pair<QLocalSocket *, QByteArray>> m_held;
    std::atomic<qint64> m_holdUntilMs{0};
    // The socket file this server put in place, told from one a later client put there.
    ino_t m_inode = 0;
    dev_t m_device = 0;
};

}  // namespace parvex::platform
