#pragma once
#include "engine/api/engineapi.h"

#include <QWebEngineView>

class QWebEngineProfile;

namespace parvex::engine {

class WebPage;

// A browser's view with its page and everything that watches them: the player's gestures, the
// engine's own windows and, for a browser with a client, its keys. It asks the client before
// showing a context menu or taking a drag.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    // A window a page opened has no browser and no client: its page is refused everything.
    WebView(QWebEngineProfile *profile, Browser *browser, BrowserClient *client, QWidget *parent);

    WebPage *webPage() const { return m_page; }

protected:
    // context menu: Chromium calls this directly, so overriding it is the only way to stop it.
    void contextMenuEvent(QContextMenuEvent *event) override;
    // drag
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    Browser *m_browser;
    BrowserClient *m_client;
    WebPage *m_page;
};

}  // namespace parvex::engine
