#pragma once
#include <QString>

namespace parvex::clock {

// Sets the system clock from the time service's answer; an empty answer leaves it alone.
// Throws as readUnixTime does, before anything is set.
void setClockFromAnswer(const QString &answer);

}  // namespace parvex::clock
