#include "engine/module/framepacing.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>
#include <QWidget>

namespace parvex::engine {

namespace {

// The Qt Quick widget's update timer: 5 ms, precise (qquickwidget.cpp, triggerUpdate()). The
// widget has no other timer of this kind, so a timer that matches is that one.
constexpr int BatchDelayMs = 5;
// A scene that asks for a new frame from every frame it draws is left to the timer, so that it
// cannot keep the loop drawing; a page's frames come at the display's rate, far apart from this.
constexpr qint64 ShortestSpacingMs = 4;

bool isBatchTimer(const QAbstractEventDispatcher::TimerInfo &timer)
{
    return timer.interval == BatchDelayMs && timer.timerType == Qt::PreciseTimer;
}

bool deliverBatchTimer(QAbstractEventDispatcher *dispatcher, QWidget *widget)
{
    for (const auto &timer : dispatcher->registeredTimers(widget)) {
        if (!isBatchTimer(timer))
            continue;
        // The widget stops the timer itself when its event comes, as when it fires.
        QTimerEvent event(timer.timerId);
        QCoreApplication::sendEvent(widget, &event);
        return true;
    }
    return false;
}

}  // namespace

FramePacing::FramePacing(QWidget *view) : QObject(view)
{
    // Emitted each time the loop has delivered what was there and is about to wait: every
    // update the events of this pass asked for is in by then.
    if (auto *dispatcher = QAbstractEventDispatcher::instance(view->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &FramePacing::drawPendingFrames);
}

void FramePacing::drawPendingFrames()
{
    auto *view = static_cast<QWidget *>(parent());
    auto *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher || !view->isVisible())
        return;
    if (m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < ShortestSpacingMs)
        return;
    // The engine makes its drawing widget again for a new renderer, so it is looked up each
    // time rather than kept.
    for (QObject *child : view->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->inherits("QQuickWidget") && widget->isVisible() &&
            deliverBatchTimer(dispatcher, widget))
            m_sinceDrawn.start();
    }
}

}  // namespace parvex::engine
