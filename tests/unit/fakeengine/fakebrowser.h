#pragma once
#include "engine/api/engineapi.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace parvex::engine::test {

// A browser of the fake engine module: a plain widget for its view and a record of what the
// client asked of it. A test makes the calls the engine would, through the helpers below.
class FakeBrowser : public Browser {
public:
    FakeBrowser(QWidget *parent, BrowserClient *client, const QString &url)
        : m_client(client), m_view(new QWidget(parent))
    {
        loads << url;
    }
    ~FakeBrowser() override { delete m_view.data(); }

    QWidget *view() override { return m_view; }
    void loadUrl(const QString &url) override { loads << url; }
    void stopLoad() override { ++stops; }
    void reload() override { ++reloads; }
    // As the engine does, a page that leaves its full screen tells the client.
    void exitFullscreen() override
    {
        ++exits;
        if (pageFullScreen) {
            pageFullScreen = false;
            m_client->onFullscreenModeChange(*this, false);
        }
    }
    void setFullscreenSupported(bool supported) override { fullscreenSupported = supported; }
    void setAutoplay(bool allowed) override { autoplay = allowed; }
    void discard(Browser *loading) override
    {
        discarded = true;
        discardedAfter = loading;
    }
    void requestClose() override { ++closeRequests; }

    // The page asks for its full screen, as a click on its button would.
    bool requestFullscreen()
    {
        if (!fullscreenSupported)
            return false;
        pageFullScreen = m_client->onFullscreenModeChange(*this, true);
        return pageFullScreen;
    }
    // The page leaves its full screen by itself (exitFullscreen() in its script).
    void leaveFullscreen() { exitFullscreen(); }
    // The page raises a JavaScript dialog; true: the client took it over.
    bool raiseDialog(const QUrl &origin, const QString &text)
    {
        return m_client->onJsdialog(*this, origin, DialogType::Alert, text, QString());
    }
    // The page asks for a new window of this kind, as a click on a link would; true: cancelled.
    bool openWindow(WindowKind kind) { return m_client->onBeforePopup(*this, kind); }
    // A drag that allows these actions enters the view; true: refused.
    bool dragEnter(Qt::DropActions actions) { return m_client->onDragEnter(*this, actions); }
    // The player asks for the context menu; true: it has items left to show.
    bool showContextMenu()
    {
        struct Items : MenuModel {
            void clear() override { left = false; }
            bool left = true;
        } items;
        m_client->onBeforeContextMenu(*this, items);
        return items.left;
    }
    // The page is about to open one of the engine's own windows; true: kept from opening.
    bool openNativeDialog(NativeDialog dialog) { return m_client->onNativeDialog(*this, dialog); }
    // The page lets a close that was asked for go on.
    void letClose() { m_client->onClose(*this); }
    // A key pressed in the browser; true: kept from the page.
    bool press(int key, int modifiers = 0, bool autoRepeat = false)
    {
        return m_client->onPreKeyEvent(*this, KeyEvent{key, modifiers, autoRepeat});
    }

    QStringList loads;
    int stops = 0;
    int reloads = 0;
    int exits = 0;
    int closeRequests = 0;
    bool fullscreenSupported = false;
    bool autoplay = false;
    bool pageFullScreen = false;
    bool discarded = false;
    Browser *discardedAfter = nullptr;

private:
    BrowserClient *m_client;
    QPointer<QWidget> m_view;
};

}  // namespace parvex::engine::test
