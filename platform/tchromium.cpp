#include "platform/tchromium.h"

#include "platform/guard.h"
#include "platform/enginehost.h"

#include <QResizeEvent>

namespace parvex {

TChromium::TChromium(QWidget *parent) : QWidget(parent) {}

TChromium::~TChromium()
{
    if (m_browser)
        m_browser->StopLoad();
}

void TChromium::Loaded()
{
    if (!m_browser)
        CreateBrowser();
}

void TChromium::CreateBrowser()
{
    const engine::EntryPoints &engine = platform::Engine();
    m_browser.reset(engine.createBrowser(this, this, DefaultUrl));
    m_browser->View()->setGeometry(rect());
    m_browser->View()->show();
}

void TChromium::Load(const QString &url)
{
    if (!m_browser)
        CreateBrowser();
    m_browser->LoadUrl(url);
}

void TChromium::Discard()
{
    if (m_browser)
        m_browser->Discard();
}

bool TChromium::SingleProcess()
{
    return platform::Engine().singleProcess();
}

void TChromium::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_browser)
        m_browser->View()->setGeometry(rect());
}

void TChromium::onBeforeContextMenu(engine::Browser &browser,
                                    const engine::ContextMenuParams &params,
                                    engine::MenuModel &model)
{
    if (OnBeforeContextMenu)
        guarded(this, [&] { OnBeforeContextMenu(this, browser, params, model); });
}

bool TChromium::onJsdialog(engine::Browser &browser, const QString &originUrl,
                           engine::DialogType dialogType, const QString &messageText,
                           const QString &defaultPromptText, engine::DialogCallback &callback,
                           bool &suppressMessage)
{
    bool result = false;
    if (OnJsdialog)
        guarded(this, [&] {
            OnJsdialog(this, browser, originUrl, QString(), dialogType, messageText,
                       defaultPromptText, callback, suppressMessage, result);
        });
    return result;
}

bool TChromium::onBeforePopup(engine::Browser &browser, const QString &targetUrl,
                              int targetDisposition, bool userGesture)
{
    bool result = false;
    if (OnBeforePopup)
        guarded(this, [&] {
            OnBeforePopup(this, browser, targetUrl, targetDisposition, userGesture, result);
        });
    return result;
}

bool TChromium::onDragEnter(engine::Browser &browser, const engine::DragData &dragData, int mask)
{
    bool result = false;
    if (OnDragEnter)
        guarded(this, [&] { OnDragEnter(this, browser, dragData, mask, result); });
    return result;
}

}  // namespace parvex
