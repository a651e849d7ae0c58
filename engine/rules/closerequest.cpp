#include "engine/rules/closerequest.h"

#include <utility>

namespace parvex::engine {

CloseRequest::CloseRequest(std::chrono::milliseconds bound, std::function<void()> allowed,
                           std::function<void(bool)> awaitsPlayer)
    : m_allowed(std::move(allowed)), m_awaitsPlayer(std::move(awaitsPlayer))
{
    m_bound.setSingleShot(true);
    m_bound.setInterval(bound);
    connect(&m_bound, &QTimer::timeout, this, &CloseRequest::allow);
}

void CloseRequest::start()
{
    m_closing = true;
    m_bound.start();
}

void CloseRequest::pageClosed()
{
    allow();
}

void CloseRequest::questionAsked()
{
    m_bound.stop();
    if (m_closing)
        m_awaitsPlayer(true);
}

void CloseRequest::questionAnswered(bool leave)
{
    if (!m_closing)
        return;
    if (leave) {
        m_bound.start();
        m_awaitsPlayer(false);
    } else {
        m_closing = false;
    }
}

void CloseRequest::allow()
{
    if (!m_closing)
        return;
    m_closing = false;
    m_bound.stop();
    m_allowed();
}

}  // namespace parvex::engine
