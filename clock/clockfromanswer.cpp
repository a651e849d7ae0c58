#include "clock/clockfromanswer.h"

#include "clock/timeanswer.h"
#include "platform/systemclock.h"

namespace parvex::clock {

void setClockFromAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return;
    platform::SetSystemTime(systemTimeFromUnix(readUnixTime(answer)));
}

}  // namespace parvex::clock
