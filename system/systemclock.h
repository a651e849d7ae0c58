#pragma once
#include "base/unixseconds.h"

#include <QString>

namespace parvex::system {

// Opens the connection to the system's time service ahead of time, so that setting the clock
// does not wait for it. Safe on any thread; changes nothing.
void connectToTimeService();

// Sets the computer's clock to an instant through the system's time service. The result is not
// examined: without the right to change the clock, or while the service keeps it in step on its
// own (time sync), nothing happens and nothing is reported.
void setSystemTime(UnixSeconds utc);

// Switches the system time zone (an IANA name such as "Asia/Bangkok"); the call is sent and not
// waited for.
void setTimeZone(const QString &zone);

}  // namespace parvex::system
