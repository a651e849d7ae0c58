#pragma once
#include "engine/api/engineapi.h"

#include <QPointer>

namespace parvex::engine {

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
    void discard() override;

private:
    QPointer<WebView> m_view;
};

}  // namespace parvex::engine
