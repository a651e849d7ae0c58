#pragma once
#include "engine/api/engineapi.h"
#include "engine/module/viewinputfilter.h"

#include <QHash>

class QKeyEvent;
class QWidget;

namespace parvex::engine {

// Shows the browser's client every key press meant for a view before the page has it. A key the
// server repeats while it is held is marked as a repeat, however it reached the view.
class KeyWatcher : public ViewInputFilter {
    Q_OBJECT

public:
    // Watches view and its children, as the view's child.
    KeyWatcher(QWidget *view, Browser *browser, BrowserClient *client);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool repeats(const QKeyEvent &press) const;

    Browser *m_browser;
    BrowserClient *m_client;
    // When each key (by its scan code) was last released, in the server's time.
    QHash<quint32, ulong> m_releasedAt;
};

}  // namespace parvex::engine
