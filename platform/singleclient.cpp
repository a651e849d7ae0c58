#include "platform/singleclient.h"

#include "platform/displayname.h"
#include "platform/handoverserver.h"
#include "platform/socketdirectory.h"
#include "platform/startupnotification.h"

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QX11Info>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <unistd.h>

// Last: its macros would clash with Qt's names.
#include <X11/Xlib.h>

namespace parvex::platform {

namespace {

// A client that has not answered by then is stuck, and a start must not wait on it for ever.
constexpr int kAnswerWaitMs = 2000;
// A page has about 2 s to answer its window's close before the window goes; a start that asks
// meanwhile learns only then whether a window stays to come forward.
constexpr int kCloseHoldMs = 3000;
// Only ever held for a connection attempt and a listen.
constexpr int kLockWaitMs = 3000;
// A display name longer than this (a long host name) goes into the socket's name as a digest.
constexpr int kLongestPlainKey = 40;
const QByteArray kForward = QByteArrayLiteral("forward");
const QByteArray kDone = QByteArrayLiteral("ok\n");
const QByteArray kWait = QByteArrayLiteral("wait\n");

QString displayName()
{
    Display *display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    return display ? QString::fromLocal8Bit(DisplayString(display))
                   : QGuiApplication::platformName();
}

// A file name of the display's key.
QString fileNameOf(const QString &key)
{
    if (key.size() > kLongestPlainKey)
        return QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    QString name = key;
    return name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._:-]")),
                        QStringLiteral("_"));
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
    // The launcher waits for a window of that start; the one it gets was there already, and the
    // toolkit announces a window's end of startup only when it is first shown.
    if (QX11Info::isPlatformX11() && !forward.startupId.isEmpty())
        completeStartup(forward.startupId);
}

// Holds hand-overs while the current window is being closed, until it is known whether it goes.
class CloseWatch : public QObject {
public:
    CloseWatch(std::function<QWidget *()> currentWindow, HandOverServer &server)
        : m_currentWindow(std::move(currentWindow)), m_server(server)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() &&
            watched == m_currentWindow())
            m_server.holdUntil(QDeadlineTimer(kCloseHoldMs).deadline());
        return false;
    }

private:
    std::function<QWidget *()> m_currentWindow;
    HandOverServer &m_server;
};

}  // namespace

SingleClient::SingleClient() = default;

SingleClient::~SingleClient()
{
    stopListening();
}

QString SingleClient::socketName()
{
    return QStringLiteral("parvex-%1-%2")
        .arg(QString::number(getuid()), fileNameOf(displayKey(displayName())));
}

bool SingleClient::handOverOrListen(std::function<QWidget *()> currentWindow)
{
    const QString name = socketName();
    const std::optional<QString> directory = socketDirectory(
        QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")), getuid(), name);
    if (!directory) {
        qWarning("parvex: no private directory for the hand-over socket; this client runs "
                 "alone and later starts do not find it");
        return false;
    }
    const QString path = *directory + QLatin1Char('/') + name;
    // Two starts at once (a double click) must not both find no client and both listen. A
    // start that cannot have the lock in time goes on all the same.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);
    if (handOver(path))
        return true;
    listen(path, std::move(currentWindow));
    return false;
}

void SingleClient::stopListening()
{
    m_closeWatch.reset();
    if (!m_thread)
        return;
    HandOverServer *server = std::exchange(m_server, nullptr);
    if (server)
        QMetaObject::invokeMethod(server, [server] { delete server; },
                                  Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
}

bool SingleClient::handOver(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(forwardRequest());
    QDeadlineTimer deadline(kAnswerWaitMs);
    for (;;) {
        while (!socket.canReadLine()) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
        const QByteArray line = socket.readLine();
        if (line != kWait)
            return line == kDone;
        // A window is closing there: the answer comes once it is known whether it goes.
        deadline.setRemainingTime(kCloseHoldMs + kAnswerWaitMs);
    }
}

void SingleClient::listen(const QString &path, std::function<QWidget *()> currentWindow)
{
    m_thread = std::make_unique<QThread>();
    m_thread->start();
    auto take = [currentWindow](const QByteArray &line) {
        const std::optional<Forward> forward = readForward(line);
        if (!forward)
            return false;
        // The windows are the UI thread's.
        QMetaObject::invokeMethod(
            qApp,
            [currentWindow, forward = *forward] {
                if (QWidget *window = currentWindow())
                    bringForward(*window, forward);
            },
            Qt::QueuedConnection);
        return true;
    };
    auto *server = new HandOverServer(path, take);
    server->moveToThread(m_thread.get());
    bool listening = false;
    QMetaObject::invokeMethod(
        server, [server, &listening] { listening = server->listen(); },
        Qt::BlockingQueuedConnection);
    m_server = server;
    if (!listening)
        qWarning("parvex: cannot listen at %s; this client runs alone and later starts do not "
                 "find it", qPrintable(path));
    m_closeWatch = std::make_unique<CloseWatch>(std::move(currentWindow), *server);
    qApp->installEventFilter(m_closeWatch.get());
}

}  // namespace parvex::platform
