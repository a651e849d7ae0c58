#include "platform/systemclock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <cstdint>

namespace parvex::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
const QString kInterface = QStringLiteral("org.freedesktop.timedate1");

// Howard Hinnant's days_from_civil: days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

qlonglong microsecondsSinceEpoch(const SystemTime &utc)
{
    const std::int64_t seconds = daysFromCivil(utc.year, utc.month, utc.day) * 86400
                                 + utc.hour * 3600 + utc.minute * 60 + utc.second;
    return seconds * 1000000 + std::int64_t{utc.milliseconds} * 1000;
}

QDBusMessage timedateCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    return call;
}

}  // namespace

void ConnectToTimeService()
{
    QDBusConnection::systemBus();
}

void SetSystemTime(const SystemTime &utc)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const bool relative = false;
    const bool interactive = true;
    bus.call(timedateCall(QStringLiteral("SetTime"),
                          {QVariant::fromValue(microsecondsSinceEpoch(utc)), relative, interactive}));
}

void SetTimeZone(const QString &zone)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const bool interactive = true;
    bus.send(timedateCall(QStringLiteral("SetTimezone"), {zone, interactive}));
}

}  // namespace parvex::platform
