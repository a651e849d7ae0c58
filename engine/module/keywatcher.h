#pragma once
#include "engine/api/engineapi.h"
#include "engine/rules/keyrepeat.h"
#include "engine/rules/viewinputfilter.h"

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
    Browser *m_browser;
    BrowserClient *m_client;
    KeyReleases m_releasedAt;
};

}  // namespace parvex::engine
