#pragma once
#include <QString>

namespace parvex::clock {

// Sets the system clock from the time service's answer. An empty answer, or one whose instant is
// implausible, leaves it alone; throws as readUnixTime does, before anything is set.
void setClockFromAnswer(const QString &answer);

}  // namespace parvex::clock
