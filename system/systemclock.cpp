#include "system/systemclock.h"

#include "system/systembus.h"

#include <dbus/dbus.h>

#include <QByteArray>

#include <mutex>

namespace parvex::system {
namespace {

constexpr char kService[] = "org.freedesktop.timedate1";
constexpr char kPath[] = "/org/freedesktop/timedate1";
constexpr char kInterface[] = "org.freedesktop.timedate1";

// A bus that has not answered by then is taken for one that never will: no clock or zone
// change then, as without a bus.
constexpr std::chrono::milliseconds kConnectBound{1500};
// The answer to SetTime tells the client nothing it acts on; the window waits for it no
// longer than this. timedated sets the clock all the same when its answer comes later.
constexpr std::chrono::milliseconds kSetTimeBound{2000};

// The one connection of the run, made once, by whoever needs it first.
const SystemBus *timeServiceBus()
{
    static std::once_flag tried;
    static std::unique_ptr<SystemBus> bus;
    std::call_once(tried, [] { bus = SystemBus::connect(SystemBus::address(), kConnectBound); });
    return bus.get();
}

DBusMessagePtr timedateCall(const char *method)
{
    return DBusMessagePtr(dbus_message_new_method_call(kService, kPath, kInterface, method));
}

dbus_int64_t microseconds(UnixSeconds utc)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch()).count();
}

}  // namespace

void connectToTimeService()
{
    timeServiceBus();
}

void setSystemTime(UnixSeconds utc)
{
    const SystemBus *bus = timeServiceBus();
    DBusMessagePtr call = timedateCall("SetTime");
    if (!bus || !call)
        return;
    const dbus_int64_t instant = microseconds(utc);
    const dbus_bool_t relative = FALSE;
    const dbus_bool_t interactive = TRUE;
    if (!dbus_message_append_args(call.get(), DBUS_TYPE_INT64, &instant, DBUS_TYPE_BOOLEAN,
                                  &relative, DBUS_TYPE_BOOLEAN, &interactive, DBUS_TYPE_INVALID))
        return;
    bus->call(std::move(call), kSetTimeBound);
}

void setTimeZone(const QString &zone)
{
    const SystemBus *bus = timeServiceBus();
    DBusMessagePtr call = timedateCall("SetTimezone");
    if (!bus || !call)
        return;
    const QByteArray name = zone.toUtf8();
    const char *text = name.constData();
    const dbus_bool_t interactive = TRUE;
    if (!dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_BOOLEAN,
                                  &interactive, DBUS_TYPE_INVALID))
        return;
    bus->send(std::move(call));
}

}  // namespace parvex::system
