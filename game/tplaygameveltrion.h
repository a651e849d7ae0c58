#pragma once
#include "platform/form.h"
#include "platform/tchromium.h"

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
    // The window is never really closed: the page is asked first, and the program ends once
    // it lets go (Chrome_GameClose).
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void Chrome_GameClose(QObject *Sender);
    // The game page never shows a context menu.
    void Chrome_GameBeforeContextMenu(QObject *Sender, engine::Browser &browser,
                                      const ContextMenuParams &params,
                                      engine::MenuModel &model);
    // F5 and Ctrl+R reload the page, F11 toggles full screen, and Escape ends the page's own
    // full screen (otherwise the page has it, and the engine lets go of a captured mouse).
    void Chrome_GamePreKeyEvent(QObject *Sender, engine::Browser &browser,
                                const engine::KeyEvent &event, bool &Result);
    // The page's full-screen button works: the window goes full screen.
    void Chrome_GameFullscreenRequest(QObject *Sender, engine::Browser &browser, bool &Result);
    // Only the portal's own pages may capture the mouse; everything else is refused.
    void Chrome_GamePermissionRequest(QObject *Sender, engine::Browser &browser,
                                      const QString &securityOrigin,
                                      engine::Permission permission, bool &Result);
};

// The newest game window.
extern TPlayGameVeltrion *PlayGameVeltrion;

}  // namespace parvex
