#pragma once
#include "platform/form.h"
#include "platform/tchromium.h"

#include <exception>
#include <functional>

namespace parvex {

// The home window: the portal's login page in a browser with its context menu, new windows
// and drags locked down. The main window: closing it ends the program.
class TMain : public TForm {
    Q_OBJECT

public:
    TMain();
    ~TMain() override;

    // The program's failure policy once start-up is done: end, silently.
    void CustomExceptionHandler(QObject *Sender, const std::exception &E);

    TChromium *Chrome_Home;

    // The clock and time-zone steps of FormCreate, in this order: the real ones unless a test
    // hands steps that touch no network and no bus. The clock step asks the service itself
    // until the start binds it to the request it made ahead.
    static std::function<void()> ClockStep;
    static std::function<void()> TimeZoneStep;

private:
    void FormCreate(QObject *Sender);
    void FormCloseQuery(QObject *Sender, bool &CanClose);

    // The home page never shows a context menu.
    void Chrome_HomeBeforeContextMenu(QObject *Sender, engine::Browser &browser,
                                      const ContextMenuParams &params,
                                      engine::MenuModel &model);
    // Every dialog is taken over; one raised by the portal itself, before the game window is
    // shown, is a page command.
    void Chrome_HomeJsdialog(QObject *Sender, engine::Browser &browser, const QString &originUrl,
                             const QString &acceptLang, engine::DialogType dialogType,
                             const QString &messageText, const QString &defaultPromptText,
                             DialogCallback &callback, bool &suppressMessage,
                             bool &Result);
    // New tabs, popups and windows are cancelled.
    void Chrome_HomeBeforePopup(QObject *Sender, engine::Browser &browser,
                                const QString &targetUrl, int targetDisposition,
                                bool userGesture, bool &Result);
    // Every drag onto the home page is refused.
    void Chrome_HomeDragEnter(QObject *Sender, engine::Browser &browser,
                              const DragData &dragData, int mask, bool &Result);
    // No window of the engine's own opens over the home page: no file chooser, no colour
    // picker.
    void Chrome_HomeNativeDialog(QObject *Sender, engine::Browser &browser,
                                 engine::NativeDialog dialog, bool &Result);
    // F5 and Ctrl+R reload the page; no other key is taken from it. With no full-screen
    // handler bound, the page's full-screen requests are refused.
    void Chrome_HomePreKeyEvent(QObject *Sender, engine::Browser &browser,
                                const engine::KeyEvent &event, bool &Result);
    // Every permission is refused.
    void Chrome_HomePermissionRequest(QObject *Sender, engine::Browser &browser,
                                      const QString &securityOrigin,
                                      engine::Permission permission, bool &Result);

    void startGame(const QString &messageText);
    void putAway();

    bool m_handedOver = false;
};

extern TMain *Main;

}  // namespace parvex
