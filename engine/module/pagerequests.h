#pragma once
#include "engine/api/engineapi.h"

#include <QObject>
#include <QWebEnginePage>

class QWebEngineFullScreenRequest;
class QWebEngineQuotaRequest;
class QWebEngineRegisterProtocolHandlerRequest;

namespace parvex::engine {

class UserActivation;

// The engine's name for a feature a page asks for.
Permission permissionOf(QWebEnginePage::Feature feature);

// Answers every request a page makes for a permission or for its full screen as soon as it
// comes, asking the browser's client; a page without a client is refused everything. Left
// unanswered, the engine would keep the page's promise waiting for ever. The mouse is never
// captured without a gesture of the player's in the page, whatever the client says: Qt asks
// without telling whether there was one.
class PageRequests : public QObject {
    Q_OBJECT

public:
    // Watches page, as its child; activation tells whether the player just did something there.
    PageRequests(QWebEnginePage *page, Browser *browser, BrowserClient *client,
                 const UserActivation *activation);

private:
    void answerFeature(const QUrl &securityOrigin, QWebEnginePage::Feature feature);
    void answerFullScreen(QWebEngineFullScreenRequest request);
    void answerQuota(QWebEngineQuotaRequest request);
    void answerProtocolHandler(QWebEngineRegisterProtocolHandlerRequest request);
    bool granted(const QUrl &securityOrigin, Permission permission) const;

    QWebEnginePage *m_page;
    Browser *m_browser;
    BrowserClient *m_client;
    const UserActivation *m_activation;
};

}  // namespace parvex::engine
