#pragma once
#include <QString>

namespace parvex::platform {

// A UTC calendar instant broken into its fields; dayOfWeek counts from 0 for Sunday.
struct SystemTime {
    int year = 1970;
    int month = 1;
    int dayOfWeek = 4;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// Opens the connection to the system's time service ahead of time, so that setting the clock
// does not wait for it. Safe on any thread; changes nothing.
void ConnectToTimeService();

// Sets the computer's clock to a UTC instant through the system's time service. The result is
// not examined: without the right to change the clock, nothing happens and nothing is reported.
void SetSystemTime(const SystemTime &utc);

// Switches the system time zone (an IANA name such as "Asia/Bangkok"); the call is sent and not
// waited for.
void SetTimeZone(const QString &zone);

}  // namespace parvex::platform
