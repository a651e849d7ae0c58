#include "engine/rules/viewinputfilter.h"

#include <QChildEvent>
#include <QWidget>

namespace parvex::engine {

ViewInputFilter::ViewInputFilter(QWidget *view) : QObject(view)
{
    view->installEventFilter(this);
    for (QObject *child : view->children())
        watch(child);
}

bool ViewInputFilter::followViewChildren(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return false;
    if (event->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent *>(event)->child());
    return true;
}

void ViewInputFilter::watch(QObject *object)
{
    if (object->isWidgetType())
        object->installEventFilter(this);
}

}  // namespace parvex::engine
