#include "game/tplaygameveltrion.h"

#include "pages/permissionpolicy.h"
#include "pages/playerkeys.h"
#include "platform/application.h"

namespace parvex {

TPlayGameVeltrion *PlayGameVeltrion = nullptr;

TPlayGameVeltrion::TPlayGameVeltrion()
{
    loadLayout(ui);
    Chrome_Game = ui.Chrome_Game;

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
    CanClose = false;
    Hide();
    Application->Terminate();
}

void TPlayGameVeltrion::Chrome_GameBeforeContextMenu(QObject *, engine::Browser &,
                                                     const engine::ContextMenuParams &,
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
