#pragma once
#include "engine/api/engineapi.h"
#include "engine/module/pagedialog.h"
#include "engine/rules/dialogrun.h"

#include <QPointer>
#include <QWebEnginePage>

#include <optional>

namespace parvex::engine {

class DialogGuard;
class UserActivation;

// A page that asks its browser's client about dialogs and new windows.
class WebPage : public QWebEnginePage {
    Q_OBJECT

public:
    // The page of view, which watches the player's gestures (activation) and the engine's own
    // windows (dialogs) in it.
    WebPage(QWebEngineProfile *profile, Browser *browser, BrowserClient *client, QWidget *view,
            const UserActivation *activation, DialogGuard *dialogs);

    // Raises the leave-page question and makes it the active window, when it is up; whether
    // it was.
    bool bringQuestionForward();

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
    // Whether the client took the dialog over: the engine then shows nothing.
    bool takenOver(const QUrl &securityOrigin, DialogType type, const QString &msg,
                   const QString &defaultValue);
    struct Shown {
        bool accepted = false;
        QString value;
        bool stopChosen = false;
    };
    // A dialog of the page's own, unless the player stopped them; nothing once the dialog went
    // with its window (and this page with it) while it was up.
    std::optional<Shown> showPageDialog(const QUrl &securityOrigin, DialogType type,
                                        const QString &msg, const QString &defaultValue);
    std::optional<Shown> showDialog(const PageDialog::Content &content, bool isQuestion);
    QWebEnginePage *refusePopup();
    QWebEnginePage *openPopup();

    Browser *m_browser;
    BrowserClient *m_client;
    DialogGuard *m_dialogs;
    DialogRun m_dialogRun;
    // The leave-page question, while it is up.
    QPointer<QDialog> m_question;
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
