#pragma once
#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace parvex::engine {

// Puts a browser view's frames on screen as soon as the engine has them. The engine draws a
// view through a Qt Quick widget inside it, which holds every update back for a 5 ms timer of
// its own to batch them; a page's frame then waits those 5 ms before it is drawn. Once the
// event loop has nothing left to deliver (the batch is complete), this delivers that timer's
// event at once, which is all the timer would do when it fires. Qt's widget stays in charge of
// drawing, so a later Qt that drops the timer only loses the gain.
class FramePacing : public QObject {
    Q_OBJECT

public:
    // Paces the view's frames for as long as the view lives (it owns this).
    explicit FramePacing(QWidget *view);

private:
    void drawPendingFrames();

    QElapsedTimer m_sinceDrawn;
};

}  // namespace parvex::engine
