#include "platform/handoverserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace parvex::platform {

namespace {

// A start sends its line as soon as it is connected; one that has not within this is no start.
constexpr int kSilenceMs = 1500;
// Starts come one at a time, put in order by their lock: a few waiting is plenty.
constexpr std::size_t kMostSilent = 16;
constexpr qint64 kLongestRequest = 1024;
const QByteArray kDone = QByteArrayLiteral("ok\n");
const QByteArray kWait = QByteArrayLiteral("wait\n");

bool statOf(const QString &path, struct stat &status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

}  // namespace

HandOverServer::HandOverServer(const QString &path,
                               std::function<bool(const QByteArray &line)> take)
    : m_path(path), m_take(std::move(take))
{
}

HandOverServer::~HandOverServer()
{
    delete m_server;
    removeOwnSocket();
}

bool HandOverServer::listen()
{
    // Bound under a name of its own and moved into place: a socket left there by a client
    // that was killed, or held by one that is stuck, is replaced at once, and the name never
    // goes missing for a start in between. The server's own close later removes only that
    // temporary name.
    const QString temporary = m_path + QLatin1Char('.') + QString::number(::getpid());
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    struct stat status {};
    if (!m_server->listen(temporary) || !statOf(temporary, status) ||
        ::rename(QFile::encodeName(temporary).constData(),
                 QFile::encodeName(m_path).constData()) != 0) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_inode = status.st_ino;
    m_device = status.st_dev;
    QObject::connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection())
            admit(peer);
    });
    return true;
}

void HandOverServer::holdUntil(qint64 untilMs)
{
    m_holdUntilMs = std::max(m_holdUntilMs.load(), untilMs);
}

void HandOverServer::admit(QLocalSocket *peer)
{
    QObject::connect(peer, &QLocalSocket::disconnected, this, [this, peer] { drop(peer); });
    QObject::connect(peer, &QLocalSocket::readyRead, this, [this, peer] { serve(peer); });
    m_silent.push_back(peer);
    QTimer::singleShot(kSilenceMs, peer, [this, peer] {
        if (std::find(m_silent.begin(), m_silent.end(), peer) != m_silent.end())
            drop(peer);
    });
    serve(peer);
    while (m_silent.size() > kMostSilent)
        drop(m_silent.front());
}

void HandOverServer::serve(QLocalSocket *peer)
{
    if (std::find(m_silent.begin(), m_silent.end(), peer) == m_silent.end())
        return;  // it has asked already
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kLongestRequest)
            drop(peer);
        return;
    }
    const QByteArray line = peer->readLine(kLongestRequest);
    m_silent.erase(std::find(m_silent.begin(), m_silent.end(), peer));
    const qint64 holdMs = m_holdUntilMs - QDeadlineTimer::current().deadline();
    if (holdMs <= 0) {
        answer(peer, line);
        return;
    }
    peer->write(kWait);
    m_held.emplace_back(peer, line);
    while (m_held.size() > kMostSilent)
        drop(m_held.front().first);
    QTimer::singleShot(int(holdMs), this, [this] { answerHeld(); });
}

void HandOverServer::answerHeld()
{
    const qint64 holdMs = m_holdUntilMs - QDeadlineTimer::current().deadline();
    if (holdMs > 0) {
        QTimer::singleShot(int(holdMs), this, [this] { answerHeld(); });
        return;
    }
    while (!m_held.empty()) {
        const auto [peer, line] = m_held.front();
        m_held.pop_front();
        answer(peer, line);
    }
}

void HandOverServer::answer(QLocalSocket *peer, const QByteArray &line)
{
    if (!m_take(line)) {
        drop(peer);
        return;
    }
    peer->write(kDone);
    peer->disconnectFromServer();
}

void HandOverServer::forget(QLocalSocket *peer)
{
    m_silent.erase(std::remove(m_silent.begin(), m_silent.end(), peer), m_silent.end());
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [peer](const auto &held) { return held.first == peer; }),
                 m_held.end());
}

void HandOverServer::drop(QLocalSocket *peer)
{
    forget(peer);
    QObject::disconnect(peer, nullptr, this, nullptr);
    peer->abort();
    peer->deleteLater();
}

void HandOverServer::removeOwnSocket()
{
    struct stat status {};
    if (m_inode && statOf(m_path, status) && status.st_ino == m_inode &&
        status.st_dev == m_device)
        ::unlink(QFile::encodeName(m_path).constData());
}

}  // namespace parvex::platform
