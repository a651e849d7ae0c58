#include "engine/module/keywatcher.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace parvex::engine {

KeyWatcher::KeyWatcher(QWidget *view, Browser *browser, BrowserClient *client)
    : QObject(view), m_browser(browser), m_client(client)
{
    view->installEventFilter(this);
    for (QObject *child : view->children())
        watch(child);
}

void KeyWatcher::watch(QObject *object)
{
    if (object->isWidgetType())
        object->installEventFilter(this);
}

bool KeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The view itself is watched only for new children: a key it sees has already been
    // through one of them.
    if (watched == parent()) {
        if (event->type() == QEvent::ChildAdded)
            watch(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const KeyEvent pressed{key->key(), static_cast<int>(key->modifiers()),
                               key->isAutoRepeat()};
        return m_client->onPreKeyEvent(*m_browser, pressed);
    }
    default:
        return false;
    }
}

}  // namespace parvex::engine
