#include "engine/module/keywatcher.h"

#include <QKeyEvent>
#include <QWidget>

namespace parvex::engine {

KeyWatcher::KeyWatcher(QWidget *view, Browser *browser, BrowserClient *client)
    : ViewInputFilter(view), m_browser(browser), m_client(client)
{
}

bool KeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The view itself is watched only for new children: a key it sees has already been
    // through one of them.
    if (followViewChildren(watched, event))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool repeat = isKeyRepeat(key->isAutoRepeat(), key->nativeScanCode(),
                                        key->timestamp(), m_releasedAt);
        const KeyEvent pressed{key->key(), static_cast<int>(key->modifiers()), repeat};
        return m_client->onPreKeyEvent(*m_browser, pressed);
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_releasedAt.insert(key->nativeScanCode(), key->timestamp());
        return false;
    }
    default:
        return false;
    }
}

}  // namespace parvex::engine
