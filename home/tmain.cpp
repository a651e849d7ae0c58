#include "home/tmain.h"

#include "clock/clockstep.h"
#include "game/tplaygameveltrion.h"
#include "pages/pagecommand.h"
#include "pages/permissionpolicy.h"
#include "pages/portal.h"
#include "pages/playerkeys.h"
#include "platform/application.h"
#include "settings.h"
#include "ui_main.h"

namespace parvex {

TMain *Main = nullptr;

std::function<void()> TMain::ClockStep = [] { clock::clockStep(nullptr); };
std::function<void()> TMain::TimeZoneStep = clock::timeZoneStep;

TMain::TMain()
{
    Ui::Main ui;
    loadLayout(ui);
    Chrome_Home = ui.Chrome_Home;

    using platform::handler;
    OnCreate = handler(this, &TMain::FormCreate);
    OnCloseQuery = handler(this, &TMain::FormCloseQuery);
    Chrome_Home->OnBeforeContextMenu = handler(this, &TMain::Chrome_HomeBeforeContextMenu);
    Chrome_Home->OnJsdialog = handler(this, &TMain::Chrome_HomeJsdialog);
    Chrome_Home->OnBeforePopup = handler(this, &TMain::Chrome_HomeBeforePopup);
    Chrome_Home->OnDragEnter = handler(this, &TMain::Chrome_HomeDragEnter);
    Chrome_Home->OnNativeDialog = handler(this, &TMain::Chrome_HomeNativeDialog);
    Chrome_Home->OnPreKeyEvent = handler(this, &TMain::Chrome_HomePreKeyEvent);
    Chrome_Home->OnPermissionRequest = handler(this, &TMain::Chrome_HomePermissionRequest);
}

TMain::~TMain()
{
    if (Main == this)
        Main = nullptr;
}

void TMain::FormCreate(QObject *)
{
    centreOnScreen();
    ClockStep();
    TimeZoneStep();
    Chrome_Home->Load(loginPageUrl());
}

void TMain::FormCloseQuery(QObject *, bool &)
{
    if (TChromium::singleProcess())
        Chrome_Home->Load(QStringLiteral("about:blank"));
}

void TMain::CustomExceptionHandler(QObject *, const std::exception &)
{
    Application->Terminate();
}

void TMain::Chrome_HomeBeforeContextMenu(QObject *, engine::Browser &,
                                         const ContextMenuParams &,
                                         engine::MenuModel &model)
{
    model.clear();
}

void TMain::Chrome_HomeJsdialog(QObject *, engine::Browser &, const QString &originUrl,
                                const QString &, engine::DialogType, const QString &messageText,
                                const QString &, DialogCallback &, bool &suppressMessage,
                                bool &Result)
{
    Result = true;
    suppressMessage = false;
    // Once the game window is shown the home page is put away for good: whatever it still
    // raises before it is discarded does nothing, and one run opens one game.
    if (m_handedOver)
        return;
    if (!isSameOrigin(originUrl, QString::fromUtf8(settings::PortalBaseUrl)))
        return;
    try {
        startGame(messageText);
    } catch (...) {
        putAway();
        throw;
    }
    putAway();
}

void TMain::startGame(const QString &messageText)
{
    const QStringList fields = splitPageCommand(messageText);
    const QString gameId = pageCommandField(fields, 1);
    const QString caption = pageCommandField(fields, 2);
    const QString link = gamePageUrl(gameId);

    Application->Title = QStringLiteral("Play Quorvath");
    Application->CreateForm(PlayGameVeltrion);
    PlayGameVeltrion->Link = link;
    PlayGameVeltrion->Title = caption;
    PlayGameVeltrion->CallWeb();
    PlayGameVeltrion->Show();
    m_handedOver = true;
    if (engine::Browser *browser = Chrome_Home->Browser())
        browser->stopLoad();
    Chrome_Home->Hide();
    // Torn down while the game page loads, the home page would hold it up.
    Chrome_Home->discard(PlayGameVeltrion->Chrome_Game);
}

void TMain::putAway()
{
    Hide();
    Chrome_Home->Hide();
}

void TMain::Chrome_HomeBeforePopup(QObject *, engine::Browser &, const QString &,
                                   int targetDisposition, bool, bool &Result)
{
    Result = targetDisposition == WOD_NEW_FOREGROUND_TAB ||
             targetDisposition == WOD_NEW_BACKGROUND_TAB || targetDisposition == WOD_NEW_POPUP ||
             targetDisposition == WOD_NEW_WINDOW;
}

void TMain::Chrome_HomeDragEnter(QObject *, engine::Browser &, const DragData &, int,
                                 bool &Result)
{
    Result = true;
}

void TMain::Chrome_HomeNativeDialog(QObject *, engine::Browser &, engine::NativeDialog,
                                    bool &Result)
{
    Result = true;
}

void TMain::Chrome_HomePreKeyEvent(QObject *, engine::Browser &browser,
                                   const engine::KeyEvent &event, bool &Result)
{
    if (playerKeyOf(event) != PlayerKey::Reload)
        return;
    Result = true;
    if (!event.autoRepeat)
        browser.reload();
}

void TMain::Chrome_HomePermissionRequest(QObject *, engine::Browser &,
                                         const QString &securityOrigin,
                                         engine::Permission permission, bool &Result)
{
    Result = permissionGranted(PageWindow::Home, permission, securityOrigin);
}

}  // namespace parvex
