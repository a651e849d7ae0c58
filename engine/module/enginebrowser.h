#pragma once
#include "engine/api/engineapi.h"
#include "engine/rules/closerequest.h"

#include <QPointer>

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
    void closeAwaitsPlayer(bool awaits);
    void discardNow();

    QPointer<WebView> m_view;
    BrowserClient *m_client;
    CloseRequest m_close;
    bool m_discarded = false;
};

}  // namespace parvex::engine
