#include "engine/module/webview.h"

#include "engine/module/dialogguard.h"
#include "engine/module/framepacing.h"
#include "engine/module/keywatcher.h"
#include "engine/module/stoppedpage.h"
#include "engine/module/webpage.h"
#include "engine/rules/useractivation.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>

namespace parvex::engine {

namespace {

class QMenuModel : public MenuModel {
public:
    explicit QMenuModel(QMenu &menu) : m_menu(menu) {}
    void clear() override { m_menu.clear(); }

private:
    QMenu &m_menu;
};

}  // namespace

WebView::WebView(QWebEngineProfile *profile, Browser *browser, BrowserClient *client,
                 QWidget *parent)
    : QWebEngineView(parent), m_browser(browser), m_client(client)
{
    const auto *activation = new UserActivation(this);
    auto *dialogs = new DialogGuard(this, browser, client);
    // The page is set before anything asks the view for one: asking first would make the
    // persistent default profile.
    m_page = new WebPage(profile, browser, client, this, activation, dialogs);
    setPage(m_page);
    if (client)
        new KeyWatcher(this, browser, client);
    // Only a view with a client has the player's keys, F5 among them.
    new StoppedPage(this, client ? StoppedPage::Remedy::Reload : StoppedPage::Remedy::CloseWindow);
    new FramePacing(this);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_client) {
        QWebEngineView::contextMenuEvent(event);
        return;
    }
    QMenu *menu = page()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenuModel model(*menu);
    m_client->onBeforeContextMenu(*m_browser, model);
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

void WebView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_client && m_client->onDragEnter(*m_browser, event->possibleActions())) {
        event->ignore();
        return;
    }
    QWebEngineView::dragEnterEvent(event);
}

}  // namespace parvex::engine
