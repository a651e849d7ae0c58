#include "clock/timerequest.h"

#include "clock/curl.h"
#include "system/systemclock.h"

#include <system_error>

namespace parvex::clock {

std::unique_ptr<TimeRequest> TimeRequest::start(const QString &url)
{
    try {
        return std::unique_ptr<TimeRequest>(new TimeRequest(url));
    } catch (const std::system_error &) {
        return nullptr;
    }
}

TimeRequest::TimeRequest(const QString &url)
{
    m_answer = std::async(std::launch::async, [this, url] {
        QString answer = Curl(url, QString(), QStringLiteral("GET"), &m_stop);
        // The clock step goes on to the system bus: its connection is made here too.
        if (!m_stop)
            system::connectToTimeService();
        return answer;
    });
}

TimeRequest::~TimeRequest()
{
    // The future's own destructor then waits for the request to end.
    m_stop = true;
}

QString TimeRequest::takeAnswer()
{
    return m_answer.get();
}

}  // namespace parvex::clock
