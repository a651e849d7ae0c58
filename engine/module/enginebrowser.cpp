#include "engine/module/enginebrowser.h"

#include "engine/module/enginecontext.h"
#include "engine/module/webpage.h"
#include "engine/module/webview.h"

#include <QTimer>
#include <QWebEngineSettings>

namespace parvex::engine {

namespace {
// How long a page may take to answer a close before it counts as hung.
constexpr std::chrono::milliseconds kCloseAnswer{2000};
constexpr std::chrono::milliseconds kDiscardWait{2000};
}  // namespace

EngineBrowser::EngineBrowser(QWidget *parent, BrowserClient *client, const QString &url)
    : m_client(client),
      m_close(kCloseAnswer, [this] { allowClose(); },
              [this](bool awaits) { closeAwaitsPlayer(awaits); })
{
    m_view = new WebView(EngineContext::instance()->profile(), this, client, parent);
    watchClose(m_view->webPage());
    m_view->load(QUrl(url));
}

EngineBrowser::~EngineBrowser()
{
    delete m_view.data();
}

QWidget *EngineBrowser::view()
{
    return m_view;
}

void EngineBrowser::loadUrl(const QString &url)
{
    m_view->load(QUrl(url));
}

void EngineBrowser::stopLoad()
{
    m_view->stop();
}

void EngineBrowser::reload()
{
    m_view->triggerPageAction(QWebEnginePage::Reload);
}

void EngineBrowser::exitFullscreen()
{
    m_view->triggerPageAction(QWebEnginePage::ExitFullScreen);
}

void EngineBrowser::setFullscreenSupported(bool supported)
{
    m_view->page()->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled,
                                             supported);
}

void EngineBrowser::setAutoplay(bool allowed)
{
    // Off is the engine's own rule, whatever it is, not a rule of ours.
    QWebEngineSettings *settings = m_view->page()->settings();
    if (allowed)
        settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    else
        settings->resetAttribute(QWebEngineSettings::PlaybackRequiresUserGesture);
}

void EngineBrowser::watchClose(WebPage *page)
{
    QObject::connect(page, &QWebEnginePage::windowCloseRequested, &m_close,
                     &CloseRequest::pageClosed);
    QObject::connect(page, &WebPage::leavePageAsked, &m_close, &CloseRequest::questionAsked);
    QObject::connect(page, &WebPage::leavePageAnswered, &m_close,
                     &CloseRequest::questionAnswered);
}

void EngineBrowser::requestClose()
{
    // While the leave-page question is up the player has not answered yet: a close only
    // points them to it, and asks the page nothing more (asked again, the page would count
    // as hung once the bound passed, and the question would go unanswered).
    if (m_view->webPage()->bringQuestionForward()) {
        closeAwaitsPlayer(true);
        return;
    }
    m_close.start();
    m_view->triggerPageAction(QWebEnginePage::RequestClose);
}

void EngineBrowser::allowClose()
{
    if (m_client)
        m_client->onClose(*this);
}

void EngineBrowser::closeAwaitsPlayer(bool awaits)
{
    if (m_client)
        m_client->onCloseAwaitsPlayer(*this, awaits);
}

void EngineBrowser::discard(Browser *loading)
{
    auto *other = dynamic_cast<EngineBrowser *>(loading);
    if (!other || other == this || !other->m_view) {
        QTimer::singleShot(0, m_view, [this] { discardNow(); });
        return;
    }
    // Whichever comes first: the other page has loaded, or the bound has passed.
    QObject::connect(other->m_view->page(), &QWebEnginePage::loadFinished, m_view,
                     [this] { discardNow(); }, Qt::QueuedConnection);
    QTimer::singleShot(kDiscardWait, m_view, [this] { discardNow(); });
}

void EngineBrowser::discardNow()
{
    if (m_discarded)
        return;
    m_discarded = true;
    // The engine discards only a page that is not visible.
    QWebEnginePage *page = m_view->page();
    page->setVisible(false);
    page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
}

}  // namespace parvex::engine
