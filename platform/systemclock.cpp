#include "platform/systemclock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

namespace parvex::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
const QString kInterface = QStringLiteral("org.freedesktop.timedate1");

qlonglong microseconds(UnixSeconds utc)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch()).count();
}

QDBusMessage timedateCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    return call;
}

}  // namespace

void connectToTimeService()
{
    QDBusConnection::systemBus();
}

void setSystemTime(UnixSeconds utc)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const bool relative = false;
    const bool interactive = true;
    bus.call(timedateCall(QStringLiteral("SetTime"),
                          {QVariant::fromValue(microseconds(utc)), relative, interactive}));
}

void setTimeZone(const QString &zone)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const bool interactive = true;
    bus.send(timedateCall(QStringLiteral("SetTimezone"), {zone, interactive}));
}

}  // namespace parvex::platform
