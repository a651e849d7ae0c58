#include "engine/module/popupplacement.h"

#include "engine/rules/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace parvex::engine {

PopupPlacement::PopupPlacement(QWidget *popup) : QObject(popup), m_popup(popup)
{
    popup->installEventFilter(this);
}

void PopupPlacement::place(const QRect &requested)
{
    m_requested = requested;
    fit(requested);
}

QMargins PopupPlacement::frame() const
{
    const QRect outer = m_popup->frameGeometry();
    const QRect inner = m_popup->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void PopupPlacement::fit(const QRect &requested)
{
    QScreen *screen = QGuiApplication::screenAt(requested.center());
    if (!screen)
        screen = m_popup->screen();
    const QRect fitted = fittedInto(requested, screen->availableGeometry());
    m_fittedFrame = frame();
    m_popup->resize(fitted.size().shrunkBy(m_fittedFrame));
    m_popup->move(fitted.topLeft());
}

void PopupPlacement::refitForFrame()
{
    // The window manager tells the frame only once it has taken the window on, which on a busy
    // machine comes well after the page's request was met.
    if (frame() == m_fittedFrame)
        return;
    // A window the player maximised has the frame the window manager gives it then.
    if (m_popup->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (m_requested) {
        fit(*m_requested);
        return;
    }
    // Where the page asked for nothing the window manager's own placement stands, as long as
    // it keeps the window on the screen.
    const QRect outer = m_popup->frameGeometry();
    m_fittedFrame = frame();
    if (!m_popup->screen()->availableGeometry().contains(outer))
        fit(outer);
}

bool PopupPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            refitForFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace parvex::engine
