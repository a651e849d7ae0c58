#include "engine/rules/useractivation.h"

#include <QKeyEvent>
#include <QWidget>

#include <chrono>
#include <utility>

namespace parvex::engine {

namespace {

// How long a gesture lasts, as in Chromium.
constexpr qint64 kLifespanMs = 5000;

}  // namespace

qint64 UserActivation::steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

UserActivation::UserActivation(QWidget *view, Clock now)
    : ViewInputFilter(view), m_now(std::move(now))
{
}

bool UserActivation::isActive() const
{
    return m_since && m_now() - *m_since < kLifespanMs;
}

bool UserActivation::eventFilter(QObject *watched, QEvent *event)
{
    // The view's own presses count as well as its children's.
    followViewChildren(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_since = m_now();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_since.reset();
        else
            m_since = m_now();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace parvex::engine
