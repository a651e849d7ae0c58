#include "engine/module/keywatcher.h"

#include <QKeyEvent>
#include <QWidget>

namespace parvex::engine {

KeyWatcher::KeyWatcher(QWidget *view, Browser *browser, BrowserClient *client)
    : ViewInputFilter(view), m_browser(browser), m_client(client)
{
}

bool KeyWatcher::repeats(const QKeyEvent &press) const
{
    // X repeats a held key as a release and a press with one and the same time. Qt tells them
    // apart only when both are already read from the server when it sees the release; when the
    // press comes later, as it does while a reload keeps the thread busy, both look real.
    if (press.isAutoRepeat())
        return true;
    const auto released = m_releasedAt.constFind(press.nativeScanCode());
    return released != m_releasedAt.constEnd() && *released == press.timestamp();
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
        const KeyEvent pressed{key->key(), static_cast<int>(key->modifiers()), repeats(*key)};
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
