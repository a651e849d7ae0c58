#include "game/tplaygameveltrion.h"

#include "platform/application.h"

namespace parvex {

TPlayGameVeltrion *PlayGameVeltrion = nullptr;

TPlayGameVeltrion::TPlayGameVeltrion()
{
    LoadLayout(ui);
    Chrome_Game = ui.Chrome_Game;

    using platform::handler;
    OnCreate = handler(this, &TPlayGameVeltrion::FormCreate);
    OnShow = handler(this, &TPlayGameVeltrion::FormShow);
    OnCloseQuery = handler(this, &TPlayGameVeltrion::FormCloseQuery);
    Chrome_Game->OnBeforeContextMenu =
        handler(this, &TPlayGameVeltrion::Chrome_GameBeforeContextMenu);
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

}  // namespace parvex
