#pragma once
#include "engine/api/engineapi.h"

#include <QPointer>
#include <QTimer>

namespace parvex::engine {

class WebPage;
class WebView;

// One browser: its view and page, deleted with it.
class EngineBrowser : public Browser {
public:
    EngineBrowser(QWidget *parent, BrowserClient *client, const QString &url);
    ~EngineBrowser() override;

    QWidget *view() override;
    void loadUrl(const QString &url) override;
    void stopLoad() override;
    void reload() override;
    void exitFullscreen() override;
    void setFullscreenSupported(bool supported) override;
    void setAutoplay(bool allowed) override;
    void requestClose() override;
    void discard(Browser *loading) override;

private:
    void watchClose(WebPage *page);
    void allowClose();
    void discardNow();

    QPointer<WebView> m_view;
    BrowserClient *m_client;
    // A close was asked for and the page has not let it happen yet.
    bool m_closing = false;
    // How long a page may take to answer a close before it counts as hung.
    QTimer m_closeBound;
    bool m_discarded = false;
};

}  // namespace parvex::engine
