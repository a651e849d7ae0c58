#include "game/tplaygameveltrion.h"

#include "home/permissionpolicy.h"
#include "home/playerkeys.h"
#include "platform/application.h"

namespace parvex {

TPlayGameVeltrion *PlayGameVeltrion = nullptr;

TPlayGameVeltrion::TPlayGameVeltrion()
{
    LoadLayout(ui);
    Chrome_Game = ui.Chrome_Game;

    using namespace std::placeholders;
    OnCreate = std::bind(&TPlayGameVeltrion::FormCreate, this, _1);
    OnShow = std::bind(&TPlayGameVeltrion::FormShow, this, _1);
    OnCloseQuery = std::bind(&TPlayGameVeltrion::FormCloseQuery, this, _1, _2);
    Chrome_Game->OnBeforeContextMenu =
        std::bind(&TPlayGameVeltrion::Chrome_GameBeforeContextMenu, this, _1, _2, _3, _4);
    Chrome_Game->OnPreKeyEvent =
        std::bind(&TPlayGameVeltrion::Chrome_GamePreKeyEvent, this, _1, _2, _3, _4);
    Chrome_Game->OnFullscreenRequest =
        std::bind(&TPlayGameVeltrion::Chrome_GameFullscreenRequest, this, _1, _2, _3);
    Chrome_Game->OnPermissionRequest =
        std::bind(&TPlayGameVeltrion::Chrome_GamePermissionRequest, this, _1, _2, _3, _4, _5);
}

TPlayGameVeltrion::~TPlayGameVeltrion()
{
    if (PlayGameVeltrion == this)
        PlayGameVeltrion = nullptr;
}

void TPlayGameVeltrion::CallWeb()
{
    if (engine::Browser *browser = Chrome_Game->Browser())
        browser->LoadUrl(Link);
    SetCaption(Title);
}

void TPlayGameVeltrion::FormCreate(QObject *)
{
    CentreOnScreen();
}

void TPlayGameVeltrion::FormShow(QObject *)
{
    Application->ShowTaskbarEntry(*this);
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
    model.Clear();
}

void TPlayGameVeltrion::Chrome_GamePreKeyEvent(QObject *, engine::Browser &browser,
                                               const engine::KeyEvent &event, bool &Result)
{
    switch (PlayerKeyOf(event)) {
    case PlayerKey::Reload:
        Result = true;
        if (!event.autoRepeat)
            browser.Reload();
        break;
    case PlayerKey::ToggleFullScreen:
        Result = true;
        if (!event.autoRepeat)
            Chrome_Game->SetFullScreen(!Chrome_Game->FullScreen());
        break;
    case PlayerKey::LeaveFullScreen:
        Result = Chrome_Game->ExitPageFullScreen();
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
    Result = PermissionGranted(PageWindow::Game, permission, securityOrigin);
}

}  // namespace parvex
