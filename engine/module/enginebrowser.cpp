#include "engine/module/enginebrowser.h"

#include "engine/module/enginecontext.h"
#include "engine/module/keywatcher.h"
#include "engine/module/webpage.h"
#include "engine/module/webview.h"

#include <QTimer>
#include <QWebEngineSettings>

namespace parvex::engine {

EngineBrowser::EngineBrowser(QWidget *parent, BrowserClient *client, const QString &url)
{
    m_view = new WebView(this, client, parent);
    // The page is set before anything asks the view for one: asking first would make the
    // persistent default profile.
    auto *page = new WebPage(EngineContext::instance()->profile(), this, client, m_view);
    m_view->setPage(page);
    new KeyWatcher(m_view, this, client);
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

void EngineBrowser::discard()
{
    // The engine discards only a page that is not visible.
    QTimer::singleShot(0, m_view, [view = m_view] {
        QWebEnginePage *page = view->page();
        page->setVisible(false);
        page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    });
}

}  // namespace parvex::engine
