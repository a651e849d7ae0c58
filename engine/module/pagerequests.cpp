#include "engine/module/pagerequests.h"

#include "engine/rules/useractivation.h"

#include <QWebEngineFullScreenRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

namespace parvex::engine {

Permission permissionOf(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Geolocation:
        return Permission::Geolocation;
    case QWebEnginePage::Notifications:
        return Permission::Notifications;
    case QWebEnginePage::MediaAudioCapture:
        return Permission::Microphone;
    case QWebEnginePage::MediaVideoCapture:
        return Permission::Camera;
    case QWebEnginePage::MediaAudioVideoCapture:
        return Permission::CameraAndMicrophone;
    case QWebEnginePage::DesktopVideoCapture:
        return Permission::ScreenCapture;
    case QWebEnginePage::DesktopAudioVideoCapture:
        return Permission::ScreenAndAudioCapture;
    case QWebEnginePage::MouseLock:
        return Permission::PointerLock;
    default:
        return Permission::Other;
    }
}

PageRequests::PageRequests(QWebEnginePage *page, Browser *browser, BrowserClient *client,
                           const UserActivation *activation)
    : QObject(page), m_page(page), m_browser(browser), m_client(client), m_activation(activation)
{
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            &PageRequests::answerFeature);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &PageRequests::answerFullScreen);
    connect(page, &QWebEnginePage::quotaRequested, this, &PageRequests::answerQuota);
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, this,
            &PageRequests::answerProtocolHandler);
}

bool PageRequests::granted(const QUrl &securityOrigin, Permission permission) const
{
    return m_client && m_client->onPermissionRequest(*m_browser, securityOrigin, permission);
}

void PageRequests::answerFeature(const QUrl &securityOrigin, QWebEnginePage::Feature feature)
{
    const Permission permission = permissionOf(feature);
    // A page that asks again at once when the player let go with Escape gets nothing until
    // the player clicks in it again.
    const bool gesture = permission != Permission::PointerLock ||
                         (m_activation && m_activation->isActive());
    // The origin goes back as it came: the engine matches the answer to the request by it.
    m_page->setFeaturePermission(securityOrigin, feature,
                                 gesture && granted(securityOrigin, permission)
                                     ? QWebEnginePage::PermissionGrantedByUser
                                     : QWebEnginePage::PermissionDeniedByUser);
}

void PageRequests::answerFullScreen(QWebEngineFullScreenRequest request)
{
    if (!request.toggleOn()) {
        request.accept();
        if (m_client)
            m_client->onFullscreenModeChange(*m_browser, false);
        return;
    }
    // A refusal here leaves the page's promise waiting: a browser that refuses full screen
    // should not support it at all (setFullscreenSupported), so that the engine refuses it.
    if (m_client && m_client->onFullscreenModeChange(*m_browser, true))
        request.accept();
    else
        request.reject();
}

void PageRequests::answerQuota(QWebEngineQuotaRequest request)
{
    if (granted(request.origin(), Permission::StorageQuota))
        request.accept();
    else
        request.reject();
}

void PageRequests::answerProtocolHandler(QWebEngineRegisterProtocolHandlerRequest request)
{
    if (granted(request.origin(), Permission::ProtocolHandler))
        request.accept();
    else
        request.reject();
}

}  // namespace parvex::engine
