#pragma once
#include "engine/api/engineapi.h"

#include <QWebEngineView>

namespace parvex::engine {

// A view that asks its browser's client before showing a context menu or taking a drag.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    WebView(Browser *browser, BrowserClient *client, QWidget *parent);

protected:
    // context menu: Chromium calls this directly, so overriding it is the only way to stop it.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // drag
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    Browser *m_browser;
    BrowserClient *m_client;
};

}  // namespace parvex::engine
