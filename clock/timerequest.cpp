#include "clock/timerequest.h"

#include "clock/curl.h"
#include "settings.h"
#include "system/systemclock.h"

#include <system_error>

namespace parvex::clock {

namespace {
TimeRequest *unanswered = nullptr;
}  // namespace

TimeRequest::TimeRequest()
{
    try {
        m_answer = std::async(std::launch::async, [this] {
            QString answer = Curl(QString::fromLatin1(settings::TimeServiceUrl), QString(),
                                  QStringLiteral("GET"), &m_stop);
            // The clock step goes on to the system bus: its connection is made here too.
            if (!m_stop)
                system::connectToTimeService();
            return answer;
        });
    } catch (const std::system_error &) {
        return;  // no thread to be had: the clock step asks the service itself, as it goes
    }
    unanswered = this;
}

TimeRequest::~TimeRequest()
{
    // The future's own destructor then waits for the request to end.
    m_stop = true;
    if (unanswered == this)
        unanswered = nullptr;
}

QString TimeRequest::takeAnswer()
{
    if (unanswered == this)
        unanswered = nullptr;
    return m_answer.valid() ? m_answer.get() : QString();
}

TimeRequest *TimeRequest::pending()
{
    return unanswered;
}

}  // namespace parvex::clock
