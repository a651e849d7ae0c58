#include "engine/module/useractivation.h"

#include <QKeyEvent>
#include <QWidget>

namespace parvex::engine {

namespace {

// How long a gesture lasts, as in Chromium.
constexpr qint64 LifespanMs = 5000;

}  // namespace

UserActivation::UserActivation(QWidget *view) : ViewInputFilter(view) {}

bool UserActivation::isActive() const
{
    return m_since.isValid() && m_since.elapsed() < LifespanMs;
}

bool UserActivation::eventFilter(QObject *watched, QEvent *event)
{
    // The view's own presses count as well as its children's.
    followViewChildren(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_since.start();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_since.invalidate();
        else
            m_since.start();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace parvex::engine
