#pragma once
#include "platform/engineapi.h"

#include <QPointer>

namespace parvex::engine {

class WebView;

// One browser: its view and page, deleted with it.
class EngineBrowser : public Browser {
public:
    EngineBrowser(QWidget *parent, BrowserClient *client, const QString &url);
    ~EngineBrowser() override;

    QWidget *View() override;
    void LoadUrl(const QString &url) override;
    void StopLoad() override;
    void Discard() override;

private:
    QPointer<WebView> m_view;
};

}  // namespace parvex::engine
