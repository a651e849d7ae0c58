#include "platform/engine/webview.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QWebEngineContextMenuData>

namespace parvex::engine {

namespace {

class QMenuModel : public MenuModel {
public:
    explicit QMenuModel(QMenu &menu) : m_menu(menu) {}
    int count() const override { return m_menu.actions().size(); }
    void clear() override { m_menu.clear(); }

private:
    QMenu &m_menu;
};

int dragMask(Qt::DropActions actions)
{
    int mask = 0;
    if (actions & Qt::CopyAction)
        mask |= DragCopy;
    if (actions & Qt::LinkAction)
        mask |= DragLink;
    if (actions & Qt::MoveAction)
        mask |= DragMove;
    return mask;
}

DragData dragDataOf(const QMimeData *mime)
{
    DragData data;
    if (!mime)
        return data;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            data.fileNames << url.toLocalFile();
        else if (data.linkUrl.isEmpty())
            data.linkUrl = url.toString();
    }
    data.text = mime->text();
    return data;
}

}  // namespace

WebView::WebView(Browser *browser, BrowserClient *client, QWidget *parent)
    : QWebEngineView(parent), m_browser(browser), m_client(client)
{
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_client) {
        QWebEngineView::contextMenuEvent(event);
        return;
    }
    QMenu *menu = page()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QWebEngineContextMenuData &hit = page()->contextMenuData();
    const ContextMenuParams params{page()->url().toString(), hit.linkUrl().toString(),
                                   hit.selectedText()};
    QMenuModel model(*menu);
    m_client->onBeforeContextMenu(*m_browser, params, model);
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

void WebView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_client &&
        m_client->onDragEnter(*m_browser, dragDataOf(event->mimeData()),
                              dragMask(event->possibleActions()))) {
        event->ignore();
        return;
    }
    QWebEngineView::dragEnterEvent(event);
}

}  // namespace parvex::engine
