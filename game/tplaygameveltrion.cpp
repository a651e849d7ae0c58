#include "game/tplaygameveltrion.h"

#include "pages/permissionpolicy.h"
#include "pages/playerkeys.h"
#include "platform/application.h"
#include "ui_playgame.h"

namespace parvex {

TPlayGameVeltrion *PlayGameVeltrion = nullptr;

TPlayGameVeltrion::TPlayGameVeltrion()
{
    Ui::PlayGameVeltrion ui;
    loadLayout(ui);
    Chrome_Game = ui.Chrome_Game;
    // The player chose this client to hear the game: its sound starts without a click.
    Chrome_Game->setAutoplay(true);

    using platform::handler;
    OnCreate = handler(this, &TPlayGameVeltrion::FormCreate);
    OnShow = handler(this, &TPlayGameVeltrion::FormShow);
    OnCloseQuery = handler(this, &TPlayGameVeltrion::FormCloseQuery);
    Chrome_Game->OnBeforeContextMenu =
        handler(this, &TPlayGameVeltrion::Chrome_GameBeforeContextMenu);
    Chrome_Game->OnPreKeyEvent = handler(this, &TPlayGameVeltrion::Chrome_GamePreKeyEvent);
    Chrome_Game->OnFullscreenRequest =
        handler(this, &TPlayGameVeltrion::Chrome_GameFullscreenRequest);
    Chrome_Game->OnPermissionRequest =
        handler(this, &TPlayGameVeltrion::Chrome_GamePermissionRequest);
    Chrome_Game->OnClose = handler(this, &TPlayGameVeltrion::Chrome_GameClose);
}

TPlayGameVeltrion::~TPlayGameVeltrion()
{
    if (PlayGameVeltrion == this)
        PlayGameVeltrion = nullptr;
}

void TPlayGameVeltrion::CallWeb()
{
    if (engine::Browser *browser = Chrome_Game->Browser())
        browser->loadUrl(Link);
    setCaption(Title);
}

void TPlayGameVeltrion::FormCreate(QObject *)
{
    centreOnScreen();
}

void TPlayGameVeltrion::FormShow(QObject *)
{
    Application->showTaskbarEntry(*this);
}

void TPlayGameVeltrion::FormCloseQuery(QObject *, bool &CanClose)
{
    // A game that guards against being left (unsaved progress) gets its question asked, as in
    // any browser; the player's "stay" keeps it running.
    CanClose = false;
    Chrome_Game->CloseBrowser();
}

void TPlayGameVeltrion::Chrome_GameClose(QObject *)
{
    Hide();
    Application->Terminate();
}

void TPlayGameVeltrion::Chrome_GameBeforeContextMenu(QObject *, engine::Browser &,
                                                     const ContextMenuParams &,
                                                     engine::MenuModel &model)
{
    model.clear();
}

void TPlayGameVeltrion::Chrome_GamePreKeyEvent(QObject *, engine::Browser &browser,
                                               const engine::KeyEvent &event, bool &Result)
{
    switch (playerKeyOf(event)) {
    case PlayerKey::Reload:
        Result = true;
        if (!event.autoRepeat)
            browser.reload();
        break;
    case PlayerKey::ToggleFullScreen:
        Result = true;
        if (!event.autoRepeat)
            Chrome_Game->setFullScreen(!Chrome_Game->windowFullScreen());
        break;
    case PlayerKey::LeaveFullScreen:
        Result = Chrome_Game->exitPageFullScreen();
        break;
    default:
        break;
    }
}

void TPlayGameVeltrion::Chrome_GameFullscreenRequest(QObject *, engine::Browser &, bool &Result)
{
    Result = true;
}

void TPlayGameVeltrion::Chrome_GamePermissionRequest(QObject *, engine::Browser &,
                                                     const QString &securityOrigin,
                                                     engine::Permission permission,
                                                     bool &Result)
{
    Result = permissionGranted(PageWindow::Game, permission, securityOrigin);
}

}  // namespace parvex
