#include "game/tplaygameveltrion.h"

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
