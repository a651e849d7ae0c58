#pragma once
#include "platform/engineapi.h"
#include "platform/form.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace parvex {

// The browser control: holds one engine browser whose view fills it. Its browser is created
// when the window's layout has been loaded and starts on DefaultUrl. A failure escaping one of
// its event handlers never reaches the engine: it goes to the application's failure handling.
class TChromium : public QWidget, public platform::LayoutControl, private engine::BrowserClient {
    Q_OBJECT
    Q_PROPERTY(QString DefaultUrl MEMBER DefaultUrl)

public:
    explicit TChromium(QWidget *parent = nullptr);
    ~TChromium() override;

    // Creates the browser on DefaultUrl; the window calls it once its layout is loaded.
    void Loaded() override;
    // Makes sure the browser exists, then loads url into its main frame.
    void Load(const QString &url);
    // The engine browser, or null before it is created.
    engine::Browser *Browser() const { return m_browser.get(); }
    void Hide() { hide(); }
    // Puts a hidden browser's page away for good: its scripts stop and what it holds is freed.
    void Discard();

    // Whether the engine runs all in this one process.
    static bool SingleProcess();

    QString DefaultUrl = QStringLiteral("about:blank");

    std::function<void(QObject *Sender, engine::Browser &browser,
                       const engine::ContextMenuParams &params, engine::MenuModel &model)>
        OnBeforeContextMenu;
    std::function<void(QObject *Sender, engine::Browser &browser, const QString &originUrl,
                       const QString &acceptLang, engine::DialogType dialogType,
                       const QString &messageText, const QString &defaultPromptText,
                       engine::DialogCallback &callback, bool &suppressMessage, bool &Result)>
        OnJsdialog;
    std::function<void(QObject *Sender, engine::Browser &browser, const QString &targetUrl,
                       int targetDisposition, bool userGesture, bool &Result)>
        OnBeforePopup;
    std::function<void(QObject *Sender, engine::Browser &browser,
                       const engine::DragData &dragData, int mask, bool &Result)>
        OnDragEnter;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateBrowser();

    // engine::BrowserClient
    void onBeforeContextMenu(engine::Browser &browser, const engine::ContextMenuParams &params,
                             engine::MenuModel &model) override;
    bool onJsdialog(engine::Browser &browser, const QString &originUrl,
                    engine::DialogType dialogType, const QString &messageText,
                    const QString &defaultPromptText, engine::DialogCallback &callback,
                    bool &suppressMessage) override;
    bool onBeforePopup(engine::Browser &browser, const QString &targetUrl, int targetDisposition,
                       bool userGesture) override;
    bool onDragEnter(engine::Browser &browser, const engine::DragData &dragData,
                     int mask) override;

    std::unique_ptr<engine::Browser> m_browser;
};

}  // namespace parvex
