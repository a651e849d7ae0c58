#pragma once
#include "engine/api/engineapi.h"

#include <QWebEnginePage>

namespace parvex::engine {

class DialogGuard;

// A page that asks its browser's client about dialogs and new windows.
class WebPage : public QWebEnginePage {
    Q_OBJECT

public:
    WebPage(QWebEngineProfile *profile, Browser *browser, BrowserClient *client,
            QObject *parent);

signals:
    // The engine's leave-page question is up, and the player's answer to it.
    void leavePageAsked();
    void leavePageAnswered(bool leave);

protected:
    // JS dialogs
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

    // console: no message of any page is logged.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

    // native dialogs: the file chooser, when the client lets it open.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

    // life span
    QWebEnginePage *createWindow(WebWindowType type) override;

    // navigation: only where mayLoad lets a frame go.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

    // certificates: an untrusted certificate is never let through.
    bool certificateError(const QWebEngineCertificateError &error) override;

private:
    struct DialogAnswer {
        bool takenOver = false;
        bool suppressed = false;
    };
    DialogAnswer askClient(const QUrl &securityOrigin, DialogType type, const QString &msg,
                           const QString &defaultValue);
    QWebEnginePage *refusePopup();
    QWebEnginePage *openPopup();

    Browser *m_browser;
    BrowserClient *m_client;
    DialogGuard *m_dialogs = nullptr;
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
