#pragma once
#include "engine/api/engineapi.h"
#include "platform/browserevents.h"
#include "platform/form.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace parvex {

// The browser control: holds one engine browser whose view fills it, or the whole window while
// that is full screen. Its browser is created when the window's layout has been loaded and
// starts on DefaultUrl. A failure escaping one of its event handlers never reaches the engine:
// it goes to the application's failure handling.
class TChromium : public QWidget, public platform::LayoutControl, private engine::BrowserClient {
    Q_OBJECT
    Q_PROPERTY(QString DefaultUrl MEMBER DefaultUrl)

public:
    explicit TChromium(QWidget *parent = nullptr);
    ~TChromium() override;

    // Creates the browser on DefaultUrl; the window calls it once its layout is loaded.
    void layoutLoaded() override;
    // Makes sure the browser exists, then loads url into its main frame.
    void Load(const QString &url);
    // The engine browser, or null before it is created.
    engine::Browser *Browser() const { return m_browser.get(); }
    void Hide() { hide(); }
    // Asks the page whether the browser may close; OnClose follows when it may (see
    // engine::Browser::requestClose), at once when there is no browser to ask.
    void CloseBrowser();
    // Puts a hidden browser's page away for good: its scripts stop and what it holds is freed,
    // once loading, when it is not null, has loaded its page (see engine::Browser::discard).
    void discard(TChromium *loading);

    // Whether the engine runs all in this one process. Fixed for the run, and true unless the
    // Flash plug-in's file is shipped (engine::processModel): a branch on it is taken in every
    // run without that file.
    static bool singleProcess();

    // Full screen: the control's window fills its screen, and the browser fills the window.
    bool windowFullScreen() const;
    // Puts the window into full screen or back; going back also ends the page's own full
    // screen.
    void setFullScreen(bool on);
    // Ends the page's own full screen; false when the page had none.
    bool exitPageFullScreen();
    // Whether the page's media and Web Audio may play before the player clicks in it; without
    // it the engine's own rule holds.
    void setAutoplay(bool allowed);

    QString DefaultUrl = QStringLiteral("about:blank");

    // The engine passes nothing in params; an emptied model shows no menu.
    std::function<void(QObject *Sender, engine::Browser &browser, const ContextMenuParams &params,
                       engine::MenuModel &model)>
        OnBeforeContextMenu;
    // Result true takes the dialog over and the engine shows nothing, as does suppressMessage;
    // both start false. acceptLang is empty, and callback answers nothing: a dialog taken over
    // counts as dismissed.
    std::function<void(QObject *Sender, engine::Browser &browser, const QString &originUrl,
                       const QString &acceptLang, engine::DialogType dialogType,
                       const QString &messageText, const QString &defaultPromptText,
                       DialogCallback &callback, bool &suppressMessage, bool &Result)>
        OnJsdialog;
    // Result true cancels the new window. targetUrl is empty and userGesture true: the engine
    // asks before the window has a page, and only on a click or key in the page.
    std::function<void(QObject *Sender, engine::Browser &browser, const QString &targetUrl,
                       int targetDisposition, bool userGesture, bool &Result)>
        OnBeforePopup;
    // Result true refuses the drag; mask holds DragOperation bits, dragData nothing.
    std::function<void(QObject *Sender, engine::Browser &browser, const DragData &dragData,
                       int mask, bool &Result)>
        OnDragEnter;
    // Result true keeps the engine's own window (a file chooser, a colour picker) from opening;
    // it starts false.
    std::function<void(QObject *Sender, engine::Browser &browser, engine::NativeDialog dialog,
                       bool &Result)>
        OnNativeDialog;
    // Result true keeps the key from the page.
    std::function<void(QObject *Sender, engine::Browser &browser, const engine::KeyEvent &event,
                       bool &Result)>
        OnPreKeyEvent;
    // The page asks for its full screen; Result true lets it, and the window goes full screen.
    // Leaving it is never refused and asks nothing. Bound before the control is first shown,
    // or not at all: without it, the engine turns the page's requests down itself, at once.
    std::function<void(QObject *Sender, engine::Browser &browser, bool &Result)>
        OnFullscreenRequest;
    // The browser may close, after CloseBrowser: its page let it go, or did not answer in time.
    std::function<void(QObject *Sender)> OnClose;
    // Result true grants the page what it asked for; it starts false.
    std::function<void(QObject *Sender, engine::Browser &browser, const QString &securityOrigin,
                       engine::Permission permission, bool &Result)>
        OnPermissionRequest;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Follows the window into full screen and out of it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createBrowser();
    void layOutView();
    void supportFullScreen();
    void setWindowFullScreen(bool on);

    // engine::BrowserClient
    void onBeforeContextMenu(engine::Browser &browser, engine::MenuModel &model) override;
    bool onJsdialog(engine::Browser &browser, const QUrl &origin, engine::DialogType dialogType,
                    const QString &messageText, const QString &defaultPromptText) override;
    bool onBeforePopup(engine::Browser &browser, engine::WindowKind kind) override;
    bool onDragEnter(engine::Browser &browser, Qt::DropActions actions) override;
    bool onNativeDialog(engine::Browser &browser, engine::NativeDialog dialog) override;
    bool onPreKeyEvent(engine::Browser &browser, const engine::KeyEvent &event) override;
    bool onFullscreenModeChange(engine::Browser &browser, bool fullscreen) override;
    void onClose(engine::Browser &browser) override;
    void onCloseAwaitsPlayer(engine::Browser &browser, bool awaits) override;
    bool onPermissionRequest(engine::Browser &browser, const QUrl &securityOrigin,
                             engine::Permission permission) override;
    void closeAllowed();
    // Runs the window's handler for an event, when one is bound, guarded.
    template <class Handler, class... Args>
    void notify(const Handler &handler, Args &&...args);
    // The same for an event the handler answers through its last parameter, which starts false.
    template <class Handler, class... Args>
    bool ask(const Handler &handler, Args &&...args);

    std::unique_ptr<engine::Browser> m_browser;
    // The page is in its own full screen.
    bool m_pageFullScreen = false;
    // The window was in full screen already when the page entered its own, and stays there
    // when the page leaves it.
    bool m_fullScreenBeforePage = false;
    bool m_autoplay = false;
};

}  // namespace parvex
