#include "clock/timerequest.h"

#include "clock/curl.h"
#include "platform/systemclock.h"
#include "settings.h"

#include <system_error>
#include <utility>

namespace parvex::clock {

namespace {
TimeRequest *unanswered = nullptr;
}  // namespace

TimeRequest::TimeRequest()
{
    try {
        // The answer is written by the worker only, and read only once it has been joined.
        m_worker = std::thread([this] {
            m_answer = Curl(QString::fromLatin1(settings::TimeServiceUrl), QString(),
                            QStringLiteral("GET"), &m_stop);
            // The clock step goes on to the system bus: its connection is made here too.
            if (!m_stop)
                platform::connectToTimeService();
        });
    } catch (const std::system_error &) {
        return;  // no thread to be had: the clock step asks the service itself, as it goes
    }
    unanswered = this;
}

TimeRequest::~TimeRequest()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
    if (unanswered == this)
        unanswered = nullptr;
}

QString TimeRequest::takeAnswer()
{
    if (unanswered == this)
        unanswered = nullptr;
    if (m_worker.joinable())
        m_worker.join();
    return std::exchange(m_answer, QString());
}

TimeRequest *TimeRequest::pending()
{
    return unanswered;
}

}  // namespace parvex::clock
