#pragma once
#include "platform/form.h"
#include "platform/tchromium.h"
#include "ui_playgame.h"

namespace parvex {

// The game window: the game page in a browser of its own. Closing it ends the program.
class TPlayGameVeltrion : public TForm {
    Q_OBJECT

public:
    TPlayGameVeltrion();
    ~TPlayGameVeltrion() override;

    // Loads Link into the game browser when it exists, then captions the window with Title.
    void CallWeb();

    TChromium *Chrome_Game;
    // The caption to show.
    QString Title;
    // The game page.
    QString Link;

private:
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    // The game page never shows a context menu.
    void Chrome_GameBeforeContextMenu(QObject *Sender, engine::Browser &browser,
                                      const engine::ContextMenuParams &params,
                                      engine::MenuModel &model);

    Ui::PlayGameVeltrion ui;
};

// The newest game window.
extern TPlayGameVeltrion *PlayGameVeltrion;

}  // namespace parvex
