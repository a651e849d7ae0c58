#include "privatesystembus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <stdexcept>

namespace parvex::clock::test {
namespace {

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int kStartMs = 20000;

QByteArray busConfig(const QString &socket)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)" + socket.toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
}

QDBusMessage mockCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kMockInterface, method);
}

}  // namespace

PrivateSystemBus::PrivateSystemBus()
{
    if (!m_directory.isValid())
        throw std::runtime_error("no temporary directory for the bus");
    startDaemon();
    startMock();
}

PrivateSystemBus::~PrivateSystemBus()
{
    for (QProcess *process : {&m_mock, &m_daemon}) {
        process->kill();
        process->waitForFinished(10000);
    }
}

void PrivateSystemBus::startDaemon()
{
    const QString config = m_directory.filePath(QStringLiteral("system.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(busConfig(m_directory.filePath(QStringLiteral("system_bus_socket")))) < 0)
        throw std::runtime_error("cannot write the bus configuration");
    file.close();

    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {"--config-file=" + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // The address is printed once the daemon listens.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kStartMs)) {
    }
    const QByteArray address = m_daemon.readLine().trimmed();
    if (address.isEmpty())
        throw std::runtime_error("dbus-daemon did not start");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
}

void PrivateSystemBus::startMock()
{
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_mock.setStandardOutputFile(QProcess::nullDevice());
    // Debian's python3, which has python3-dbusmock; the environment carries the bus address.
    m_mock.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                  QStringLiteral("--template"), QStringLiteral(PARVEX_TIMEDATED_TEMPLATE)});
    const QDeadlineTimer deadline(kStartMs);
    QDBusConnectionInterface *bus = QDBusConnection::systemBus().interface();
    while (!(bus && bus->isServiceRegistered(kService))) {
        if (deadline.hasExpired() || m_mock.state() == QProcess::NotRunning)
            throw std::runtime_error("the timedated mock did not come up on the private bus");
        QThread::msleep(20);
    }
}

std::vector<PrivateSystemBus::Call> PrivateSystemBus::calls() const
{
    const QDBusMessage reply = QDBusConnection::systemBus().call(mockCall(QStringLiteral("GetCalls")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw std::runtime_error("GetCalls failed: " + reply.errorMessage().toStdString());

    std::vector<Call> calls;
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 when = 0;
        Call call;
        list.beginStructure();
        list >> when >> call.method >> call.arguments;
        list.endStructure();
        calls.push_back(call);
    }
    list.endArray();
    return calls;
}

std::vector<PrivateSystemBus::Call> PrivateSystemBus::waitForCalls(std::size_t count) const
{
    const QDeadlineTimer deadline(kStartMs);
    std::vector<Call> recorded = calls();
    while (recorded.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        recorded = calls();
    }
    return recorded;
}

void PrivateSystemBus::clearCalls() const
{
    QDBusConnection::systemBus().call(mockCall(QStringLiteral("ClearCalls")));
}

}  // namespace parvex::clock::test
