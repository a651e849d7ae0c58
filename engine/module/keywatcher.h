#pragma once
#include "engine/api/engineapi.h"

#include <QObject>

class QWidget;

namespace parvex::engine {

// Shows the browser's client every key press meant for a view before the page has it. The
// engine takes its keys on a child widget it makes, and makes again, inside the view (the
// view's focus proxy), so every child the view gets is watched.
class KeyWatcher : public QObject {
    Q_OBJECT

public:
    // Watches view and its children, as the view's child.
    KeyWatcher(QWidget *view, Browser *browser, BrowserClient *client);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    Browser *m_browser;
    BrowserClient *m_client;
};

}  // namespace parvex::engine
