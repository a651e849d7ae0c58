#pragma once
#include "engine/api/engineapi.h"

#include <QWebEnginePage>

namespace parvex::engine {

// A page that asks its browser's client about dialogs and new windows.
class WebPage : public QWebEnginePage {
    Q_OBJECT

public:
    WebPage(QWebEngineProfile *profile, Browser *browser, BrowserClient *client,
            QObject *parent);

protected:
    // JS dialogs
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

    // life span
    QWebEnginePage *createWindow(WebWindowType type) override;

    // certificates: an untrusted certificate is never let through.
    bool certificateError(const QWebEngineCertificateError &error) override;

private:
    struct DialogAnswer {
        bool takenOver = false;
        bool suppressed = false;
    };
    DialogAnswer askClient(const QUrl &securityOrigin, DialogType type, const QString &msg,
                           const QString &defaultValue);

    Browser *m_browser;
    BrowserClient *m_client;
};

// Stands in for a new window that was refused: it takes the navigation meant for it and drops
// it, so that the opener does not load the link itself.
class RefusedPopupPage : public QWebEnginePage {
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

}  // namespace parvex::engine
