#include "clock/clockfromanswer.h"

#include "system/systemclock.h"
#include "timeanswer/timeanswer.h"

namespace parvex::clock {

void setClockFromAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return;
    if (const auto instant = timeanswer::readUnixTime(answer))
        system::setSystemTime(*instant);
}

}  // namespace parvex::clock
