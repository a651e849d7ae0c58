#pragma once
#include "engine/api/engineapi.h"

#include <QObject>
#include <QWebEnginePage>

class QWebEngineFullScreenRequest;
class QWebEngineQuotaRequest;
class QWebEngineRegisterProtocolHandlerRequest;

namespace parvex::engine {

// The engine's name for a feature a page asks for.
Permission permissionOf(QWebEnginePage::Feature feature);

// Answers every request a page makes for a permission or for its full screen as soon as it
// comes, asking the browser's client; a page without a client is refused everything. Left
// unanswered, the engine would keep the page's promise waiting for ever.
class PageRequests : public QObject {
    Q_OBJECT

public:
    // Watches page, as its child.
    PageRequests(QWebEnginePage *page, Browser *browser, BrowserClient *client);

private:
    void answerFeature(const QUrl &securityOrigin, QWebEnginePage::Feature feature);
    void answerFullScreen(QWebEngineFullScreenRequest request);
    void answerQuota(QWebEngineQuotaRequest request);
    void answerProtocolHandler(QWebEngineRegisterProtocolHandlerRequest request);
    bool granted(const QUrl &securityOrigin, Permission permission) const;

    QWebEnginePage *m_page;
    Browser *m_browser;
    BrowserClient *m_client;
};

}  // namespace parvex::engine
