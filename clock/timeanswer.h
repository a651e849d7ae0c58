#pragma once
#include "platform/systemclock.h"

#include <QString>

#include <cstdint>

namespace parvex::clock {

// The first top-level "unixtime" of the time service's answer, in whole seconds since 1970 UTC.
// Throws InvalidCast when the answer is JSON but no object, ConvertError when the value is no
// integer the clock can be set to, and a Failure when the answer is no JSON or lacks the member.
std::int64_t readUnixTime(const QString &answer);

// The UTC calendar record of a count of seconds since 1970, with zero milliseconds.
platform::SystemTime systemTimeFromUnix(std::int64_t seconds);

}  // namespace parvex::clock
