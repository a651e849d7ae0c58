#pragma once
#include <QObject>

class QWidget;

namespace parvex::engine {

// An event filter on what reaches a browser view. The engine takes input on a child widget it
// makes, and makes again, inside the view (the view's focus proxy), so the view and every child
// it gets are watched.
class ViewInputFilter : public QObject {
    Q_OBJECT

protected:
    // Watches view and its children, as the view's child.
    explicit ViewInputFilter(QWidget *view);

    // Starts watching a child the view has just been given; true for the view's own events.
    bool followViewChildren(QObject *watched, QEvent *event);

private:
    void watch(QObject *object);
};

}  // namespace parvex::engine
