#include "engine/rules/dialogrun.h"

namespace parvex::engine {

namespace {
// The first dialog of a page is as likely meant as not; from the second on it may be a flood.
constexpr int kStoppableFrom = 2;
}  // namespace

bool DialogRun::stopped() const
{
    return m_stopped;
}

bool DialogRun::show()
{
    if (m_shown < kStoppableFrom)
        ++m_shown;
    return m_shown >= kStoppableFrom;
}

void DialogRun::stop()
{
    m_stopped = true;
}

void DialogRun::navigated()
{
    m_shown = 0;
    m_stopped = false;
}

}  // namespace parvex::engine
