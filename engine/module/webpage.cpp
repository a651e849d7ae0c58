#include "engine/module/webpage.h"

#include "engine/api/popupdisposition.h"
#include "engine/module/dialogguard.h"
#include "engine/module/enginecontext.h"
#include "engine/module/pagerequests.h"
#include "engine/module/popupplacement.h"
#include "engine/module/urlpolicy.h"
#include "engine/module/useractivation.h"

#include <QTimer>
#include <QWebEngineView>

namespace parvex::engine {

namespace {

class TakenOverDialog : public DialogCallback {};

// Qt's window type is cast straight into WindowKind.
static_assert(int(WindowKind::BrowserWindow) == QWebEnginePage::WebBrowserWindow);
static_assert(int(WindowKind::BrowserTab) == QWebEnginePage::WebBrowserTab);
static_assert(int(WindowKind::Dialog) == QWebEnginePage::WebDialog);
static_assert(int(WindowKind::BackgroundTab) == QWebEnginePage::WebBrowserBackgroundTab);

// The leave-page question of a page's beforeunload handler reaches the page as a confirm, but
// with a fixed text of Qt's own instead of one from the page. It is no dialog of the page's:
// the engine asks it, and the page navigates on only when the user agrees. A page can pass the
// same words to confirm() itself; what Qt passes is its translation of them, which only this
// process knows.
bool isLeavePageQuestion(const QString &msg)
{
    const EngineContext *context = EngineContext::instance();
    return context && context->leavePageQuestion().isAsked(msg);
}

}  // namespace

WebPage::WebPage(QWebEngineProfile *profile, Browser *browser, BrowserClient *client,
                 QObject *parent)
    : QWebEnginePage(profile, parent), m_browser(browser), m_client(client)
{
    UserActivation *activation = nullptr;
    if (auto *view = qobject_cast<QWidget *>(parent)) {
        activation = new UserActivation(view);
        m_dialogs = new DialogGuard(view, browser, client);
    }
    new PageRequests(this, browser, client, activation);
}

WebPage::DialogAnswer WebPage::askClient(const QUrl &securityOrigin, DialogType type,
                                         const QString &msg, const QString &defaultValue)
{
    DialogAnswer answer;
    if (!m_client)
        return answer;
    TakenOverDialog dialog;
    answer.takenOver = m_client->onJsdialog(*m_browser, securityOrigin.toString(), type, msg,
                                            defaultValue, dialog, answer.suppressed);
    return answer;
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    const DialogAnswer answer = askClient(securityOrigin, DialogType::Alert, msg, QString());
    if (!answer.takenOver && !answer.suppressed)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (isLeavePageQuestion(msg)) {
        const DialogGuard::Exemption exemption(m_dialogs);
        emit leavePageAsked();
        const bool leave =
            QWebEnginePage::javaScriptConfirm(securityOrigin, LeavePageQuestion::words());
        emit leavePageAnswered(leave);
        return leave;
    }
    const DialogAnswer answer = askClient(securityOrigin, DialogType::Confirm, msg, QString());
    if (!answer.takenOver && !answer.suppressed)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    // A dialog taken over counts as dismissed, so the script goes on.
    return false;
}

bool WebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                               const QString &defaultValue, QString *result)
{
    const DialogAnswer answer = askClient(securityOrigin, DialogType::Prompt, msg, defaultValue);
    if (!answer.takenOver && !answer.suppressed)
        return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
    return false;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                       const QString &)
{
}

QStringList WebPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                 const QStringList &acceptedMimeTypes)
{
    if (m_client && m_client->onNativeDialog(*m_browser, NativeDialog::FileChooser))
        return {};
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    const int disposition = dispositionFor(static_cast<WindowKind>(static_cast<int>(type)));
    // Qt 5 does not tell the target before the new page exists. A script gets here only on a
    // gesture (the engine's popup blocker is on), a link only on a click.
    const bool cancel =
        m_client && m_client->onBeforePopup(*m_browser, QString(), disposition, true);
    const EngineContext *context = EngineContext::instance();
    if (cancel || !context || !context->mayOpenPopup())
        return refusePopup();
    return openPopup();
}

QWebEnginePage *WebPage::refusePopup()
{
    auto *refused = new RefusedPopupPage(profile(), this);
    QTimer::singleShot(0, refused, &QObject::deleteLater);
    return refused;
}

QWebEnginePage *WebPage::openPopup()
{
    // The engine's own way: a real window with a browser of its own in the same profile, whose
    // page has the same rules for popups of its own.
    auto *popup = new QWebEngineView();
    auto *page = new WebPage(profile(), nullptr, nullptr, popup);
    popup->setPage(page);
    connect(page, &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
    connect(page, &QWebEnginePage::titleChanged, popup, &QWidget::setWindowTitle);
    auto *placement = new PopupPlacement(popup);
    connect(page, &QWebEnginePage::geometryChangeRequested, placement, &PopupPlacement::place);
    EngineContext::instance()->adoptPopup(popup);
    popup->resize(800, 600);
    popup->show();
    return page;
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!mayLoad(url, isMainFrame ? Load::TopFrame : Load::Frame))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

bool WebPage::certificateError(const QWebEngineCertificateError &)
{
    return false;
}

bool RefusedPopupPage::acceptNavigationRequest(const QUrl &, NavigationType, bool)
{
    return false;
}

}  // namespace parvex::engine
