#include "engine/module/webpage.h"

#include "engine/module/dialogguard.h"
#include "engine/module/enginecontext.h"
#include "engine/module/framepacing.h"
#include "engine/module/pagerequests.h"
#include "engine/module/popupplacement.h"
#include "engine/module/webview.h"
#include "engine/rules/origintitle.h"
#include "engine/rules/urlpolicy.h"

#include <QTimer>
#include <QWebEngineView>

namespace parvex::engine {

namespace {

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
                 QWidget *view, const UserActivation *activation, DialogGuard *dialogs)
    : QWebEnginePage(profile, view), m_browser(browser), m_client(client), m_dialogs(dialogs)
{
    new PageRequests(this, browser, client, activation);
    // A new document is a new page to the player: its dialogs count afresh.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_dialogRun.navigated(); });
}

bool WebPage::bringQuestionForward()
{
    if (!m_question)
        return false;
    m_question->raise();
    m_question->activateWindow();
    return true;
}

bool WebPage::takenOver(const QUrl &securityOrigin, DialogType type, const QString &msg,
                        const QString &defaultValue)
{
    return m_client && m_client->onJsdialog(*m_browser, securityOrigin, type, msg, defaultValue);
}

std::optional<WebPage::Shown> WebPage::showPageDialog(const QUrl &securityOrigin,
                                                     DialogType type, const QString &msg,
                                                     const QString &defaultValue)
{
    if (m_dialogRun.stopped())
        return Shown{};
    const bool offersStop = m_dialogRun.show();
    const auto shown =
        showDialog({type, dialogTitle(securityOrigin), msg, defaultValue, offersStop}, false);
    if (shown && shown->stopChosen)
        m_dialogRun.stop();
    return shown;
}

std::optional<WebPage::Shown> WebPage::showDialog(const PageDialog::Content &content,
                                                  bool isQuestion)
{
    // The client's own dialog, not one of the engine's windows.
    const DialogGuard::Exemption exemption(m_dialogs);
    QPointer<PageDialog> dialog = new PageDialog(content, view());
    if (isQuestion)
        m_question = dialog.data();
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    Shown shown{result == QDialog::Accepted, dialog->value(), dialog->stopChosen()};
    delete dialog.data();
    return shown;
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!takenOver(securityOrigin, DialogType::Alert, msg, QString()))
        showPageDialog(securityOrigin, DialogType::Alert, msg, QString());
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (isLeavePageQuestion(msg)) {
        emit leavePageAsked();
        const auto shown = showDialog({DialogType::Confirm, dialogTitle(securityOrigin),
                                       LeavePageQuestion::words(), QString(), false},
                                      true);
        if (!shown)
            return false;
        emit leavePageAnswered(shown->accepted);
        return shown->accepted;
    }
    if (takenOver(securityOrigin, DialogType::Confirm, msg, QString()))
        // A dialog taken over counts as dismissed, so the script goes on.
        return false;
    const auto shown = showPageDialog(securityOrigin, DialogType::Confirm, msg, QString());
    return shown && shown->accepted;
}

bool WebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                               const QString &defaultValue, QString *result)
{
    if (takenOver(securityOrigin, DialogType::Prompt, msg, defaultValue))
        return false;
    const auto shown = showPageDialog(securityOrigin, DialogType::Prompt, msg, defaultValue);
    if (!shown || !shown->accepted)
        return false;
    if (result)
        *result = shown->value;
    return true;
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
    // A script gets here only on a gesture (the engine's popup blocker is on), a link only on a
    // click.
    const bool cancel =
        m_client && m_client->onBeforePopup(*m_browser, static_cast<WindowKind>(type));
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
    auto *popup = new WebView(profile(), nullptr, nullptr, nullptr);
    WebPage *page = popup->webPage();
    connect(page, &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
    // Its origin first, which the page cannot change: a popup could pass for any site by its
    // title alone.
    const auto showOrigin = [popup, page] {
        popup->setWindowTitle(popupTitle(page->url(), page->title()));
    };
    connect(page, &QWebEnginePage::titleChanged, popup, showOrigin);
    connect(page, &QWebEnginePage::urlChanged, popup, showOrigin);
    showOrigin();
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
