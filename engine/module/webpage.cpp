#include "engine/module/webpage.h"

#include "engine/api/popupdisposition.h"
#include "engine/module/enginecontext.h"
#include "engine/module/pagerequests.h"

#include <QCoreApplication>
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
// the engine asks it, and the page navigates on only when the user agrees.
bool isLeavePageQuestion(const QString &msg)
{
    return msg == QCoreApplication::translate(
                      "QWebEnginePage", "Are you sure you want to leave this page? Changes that "
                                        "you made may not be saved.");
}

}  // namespace

WebPage::WebPage(QWebEngineProfile *profile, Browser *browser, BrowserClient *client,
                 QObject *parent)
    : QWebEnginePage(profile, parent), m_browser(browser), m_client(client)
{
    new PageRequests(this, browser, client);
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
    if (isLeavePageQuestion(msg))
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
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

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    const int disposition = dispositionFor(static_cast<WindowKind>(static_cast<int>(type)));
    // Qt 5 does not tell the target before the new page exists, nor whether a gesture led here.
    const bool cancel =
        m_client && m_client->onBeforePopup(*m_browser, QString(), disposition, true);
    if (cancel) {
        auto *refused = new RefusedPopupPage(profile(), this);
        QTimer::singleShot(0, refused, &QObject::deleteLater);
        return refused;
    }
    // The engine's own way: a real window with a browser of its own in the same profile.
    auto *popup = new QWebEngineView();
    auto *page = new WebPage(profile(), nullptr, nullptr, popup);
    popup->setPage(page);
    connect(page, &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
    connect(page, &QWebEnginePage::titleChanged, popup, &QWidget::setWindowTitle);
    connect(page, &QWebEnginePage::geometryChangeRequested, popup,
            [popup](const QRect &geometry) { popup->setGeometry(geometry); });
    if (EngineContext *context = EngineContext::instance())
        context->adoptPopup(popup);
    popup->resize(800, 600);
    popup->show();
    return page;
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
