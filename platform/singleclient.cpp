#include "platform/singleclient.h"

#include "platform/xcbatom.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QX11Info>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <xcb/xcb.h>

// Last: its macros would clash with Qt's names.
#include <X11/Xlib.h>

namespace parvex::platform {

namespace {

// A client that has not answered by then is stuck, and a start must not wait on it for ever.
constexpr int kAnswerWaitMs = 2000;
// Only ever held for a connection attempt and a listen.
constexpr int kLockWaitMs = 3000;
constexpr qint64 kLongestRequest = 1024;
const QByteArray kForward = QByteArrayLiteral("forward");
const QByteArray kDone = QByteArrayLiteral("ok\n");

// ":0" and ":0.0" are one display to the player: the screen part does not count.
QString displayKey()
{
    Display *display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    QString name = display ? QString::fromLocal8Bit(DisplayString(display))
                           : QGuiApplication::platformName();
    name.remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Launchers make startup ids of printable ASCII; anything else is not passed on, so that the
// request stays one line of fields and the id can be quoted as it is.
bool plainStartupId(const QByteArray &id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](char c) {
        return c > ' ' && c < 127 && c != '"' && c != '\\';
    });
}

// What the start that hands over tells the running client: the X server's time now and the
// startup-notification id the launcher gave it, when there is one.
QByteArray forwardRequest()
{
    const bool x11 = QX11Info::isPlatformX11();
    const QByteArray id = x11 ? QX11Info::nextStartupId() : QByteArray();
    const unsigned long time = x11 ? QX11Info::getTimestamp() : 0;
    QByteArray request = kForward + ' ' + QByteArray::number(static_cast<qulonglong>(time));
    if (plainStartupId(id))
        request += ' ' + id;
    return request + '\n';
}

struct Forward {
    unsigned long time = 0;
    QByteArray startupId;
};

std::optional<Forward> readForward(const QByteArray &line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() < 2 || fields.size() > 3 || fields[0] != kForward)
        return std::nullopt;
    bool ok = false;
    Forward forward{fields[1].toULong(&ok), fields.value(2)};
    if (!plainStartupId(forward.startupId))
        forward.startupId.clear();
    return ok ? std::optional(forward) : std::nullopt;
}

// A launcher's startup id ends in "_TIME" and the X server time of the click that started it;
// that moment, not a later one, is what the window manager weighs against the focus.
unsigned long userTimeOf(const Forward &forward)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("_TIME(\\d+)$")).match(QString::fromLatin1(forward.startupId));
    bool ok = false;
    const unsigned long time = match.hasMatch() ? match.captured(1).toULong(&ok) : 0;
    return ok && time ? time : forward.time;
}

// Ends the launcher's startup feedback (a busy cursor, a spinning entry) for the start that
// handed over: the window it waits for is one that was there already, which the toolkit does
// not announce again. The startup-notification protocol's "remove" message, broadcast on the
// root window in pieces of 20 bytes.
void completeStartup(QWidget &window, const QByteArray &startupId)
{
    xcb_connection_t *c = QX11Info::connection();
    const xcb_atom_t begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(c, "_NET_STARTUP_INFO");
    const QByteArray message = "remove: ID=\"" + startupId + "\"" + '\0';
    for (int offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = static_cast<xcb_window_t>(window.winId());
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + offset,
                    std::min(20, int(message.size()) - offset));
        xcb_send_event(c, 0, static_cast<xcb_window_t>(QX11Info::appRootWindow()),
                       XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(c);
}

void bringForward(QWidget &window, const Forward &forward)
{
    if (QX11Info::isPlatformX11()) {
        if (const unsigned long time = userTimeOf(forward)) {
            QX11Info::setAppTime(time);
            QX11Info::setAppUserTime(time);
        }
        if (!forward.startupId.isEmpty())
            QX11Info::setNextStartupId(forward.startupId);
    }
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (QX11Info::isPlatformX11() && !forward.startupId.isEmpty())
        completeStartup(window, forward.startupId);
}

}  // namespace

SingleClient::SingleClient() = default;

SingleClient::~SingleClient()
{
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
}

QString SingleClient::socketPath()
{
    // $XDG_RUNTIME_DIR; without it, Qt's own per-user fallback under /tmp, made private.
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QStringLiteral("%1/parvex-%2-%3")
        .arg(directory, QString::number(getuid()), displayKey());
}

bool SingleClient::handOverOrListen(std::function<QWidget *()> currentWindow)
{
    const QString path = socketPath();
    // Two starts at once (a double click) must not both find no client and both listen. A
    // start that cannot have the lock in time goes on all the same.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);
    if (handOver(path))
        return true;
    listen(path, std::move(currentWindow));
    return false;
}

bool SingleClient::handOver(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(forwardRequest());
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kDone;
}

void SingleClient::listen(const QString &path, std::function<QWidget *()> currentWindow)
{
    // A socket left by a client that was killed, or held by one that no longer answers, is
    // taken over.
    QLocalServer::removeServer(path);
    m_thread = std::make_unique<QThread>();
    auto *anchor = new QObject;
    anchor->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, anchor, &QObject::deleteLater);
    m_thread->start();

    auto answer = [currentWindow](QLocalSocket *peer) {
        if (!peer->canReadLine()) {
            if (peer->bytesAvailable() > kLongestRequest)
                peer->abort();
            return;
        }
        const std::optional<Forward> forward = readForward(peer->readLine(kLongestRequest));
        if (!forward) {
            peer->abort();
            return;
        }
        peer->write(kDone);
        peer->disconnectFromServer();
        // The windows are the UI thread's.
        QMetaObject::invokeMethod(
            qApp,
            [currentWindow, forward = *forward] {
                if (QWidget *window = currentWindow())
                    bringForward(*window, forward);
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        anchor,
        [anchor, path, answer] {
            auto *server = new QLocalServer(anchor);
            server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server->listen(path))
                return;  // this client runs alone all the same; later starts do not find it
            QObject::connect(server, &QLocalServer::newConnection, server, [server, answer] {
                while (QLocalSocket *peer = server->nextPendingConnection()) {
                    QObject::connect(peer, &QLocalSocket::disconnected, peer,
                                     &QObject::deleteLater);
                    QObject::connect(peer, &QLocalSocket::readyRead, peer,
                                     [peer, answer] { answer(peer); });
                    answer(peer);
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace parvex::platform
