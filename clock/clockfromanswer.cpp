#include "clock/clockfromanswer.h"

#include "clock/timeanswer.h"
#include "platform/systemclock.h"

namespace parvex::clock {

void setClockFromAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return;
    if (const auto instant = readUnixTime(answer))
        platform::setSystemTime(*instant);
}

}  // namespace parvex::clock
