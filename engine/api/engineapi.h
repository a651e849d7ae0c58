#pragma once
// The interface both sides of the engine boundary compile against: the client's host and the
// engine module. The module is loaded at run time by name and its entry points are looked up one
// by one, so everything here is plain abstract classes and value types.
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace parvex::engine {

// How the engine is started, handed over once before the first browser is made.
struct Settings {
    // Chromium switches, appended in this order after the ones the user gave.
    QStringList switches;
};

enum class DialogType { Alert, Confirm, Prompt };

// The items of a context menu about to be shown; an emptied model shows no menu.
class MenuModel {
public:
    virtual ~MenuModel() = default;
    virtual void clear() = 0;
};

// How a page asks for a new window, as the engine reports it. Qt already folds the click's
// modifiers into the kind: shift-click is a window, ctrl/middle-click a background tab,
// ctrl+shift-click a foreground tab. Qt tells nothing else about the window before it has a
// page: neither its address, nor its frame name, nor its features.
enum class WindowKind { BrowserWindow = 0, BrowserTab = 1, Dialog = 2, BackgroundTab = 3 };

// What a page asks to use beyond showing itself. Other stands for whatever the engine asks
// about without a name here.
enum class Permission {
    Geolocation,
    Notifications,
    Microphone,
    Camera,
    CameraAndMicrophone,
    ScreenCapture,
    ScreenAndAudioCapture,
    PointerLock,
    StorageQuota,
    ProtocolHandler,
    Other,
};

// The engine's own windows that a page can open.
enum class NativeDialog {
    FileChooser,
    // Any other window the engine opens for a page, such as its colour picker.
    Window,
};

// A key pressed in a browser, in the toolkit's terms (Qt::Key, Qt::KeyboardModifiers).
struct KeyEvent {
    int key = 0;
    int modifiers = 0;
    bool autoRepeat = false;
};

// One engine browser: a view with a main frame.
class Browser {
public:
    virtual ~Browser() = default;
    // The browser's view; the control that holds the browser keeps it filling its area.
    virtual QWidget *view() = 0;
    virtual void loadUrl(const QString &url) = 0;
    virtual void stopLoad() = 0;
    // Loads the main frame's page again, as a browser's reload button does.
    virtual void reload() = 0;
    // Ends the page's own full screen, when it has one.
    virtual void exitFullscreen() = 0;
    // Whether pages may ask for their full screen at all. Off, as it starts, the engine turns
    // such requests down itself at once, without asking the client.
    virtual void setFullscreenSupported(bool supported) = 0;
    // Whether the page's media and Web Audio may play before the player clicked or pressed a key
    // in it. Off, as it starts, the engine's own rule holds, under which they wait for that.
    virtual void setAutoplay(bool allowed) = 0;
    // Asks the page whether it may close, as a browser's close button does: a page that guards
    // against being left gets the engine's leave-page question first. The client hears onClose
    // once the page may close, also when the page gave no answer within about two seconds
    // (a page that hangs cannot ask); it hears nothing when the player chose to stay.
    virtual void requestClose() = 0;
    // Discards the page of a browser that is no longer shown: its scripts stop for good and
    // its memory is freed. Done once the current event is over, since the page itself may be
    // the one calling, and, when another browser is loading the page the user waits for, once
    // that page has loaded (at most about two seconds later): with the whole engine in one
    // process, a page torn down while another loads holds that one up.
    virtual void discard(Browser *loading) = 0;
};

// What the engine asks of the application about one browser. Called on the UI thread; an
// implementation must not let a failure escape into the engine.
class BrowserClient {
public:
    virtual ~BrowserClient() = default;

    // context menu: the model holds the standard items; emptying it shows no menu.
    virtual void onBeforeContextMenu(Browser &browser, MenuModel &model) = 0;
    // JS dialogs: a frame of origin (empty for a sandboxed or data: frame) raises a dialog;
    // true takes it over and the engine shows nothing: it counts as dismissed.
    virtual bool onJsdialog(Browser &browser, const QUrl &origin, DialogType dialogType,
                            const QString &messageText, const QString &defaultPromptText) = 0;
    // life span: a page asks for a new window of this kind, on a click or key in it (the
    // engine's popup blocker turns down the rest); true cancels it, false lets the engine open
    // it in a window of its own.
    virtual bool onBeforePopup(Browser &browser, WindowKind kind) = 0;
    // drag: a drag that allows these actions enters the view; true refuses it.
    virtual bool onDragEnter(Browser &browser, Qt::DropActions actions) = 0;
    // native dialogs: the page is about to open one of the engine's own windows; true keeps it
    // from opening (a file chooser then chooses no files).
    virtual bool onNativeDialog(Browser &browser, NativeDialog dialog) = 0;
    // keyboard: every key press, before the page sees it; true keeps it from the page.
    virtual bool onPreKeyEvent(Browser &browser, const KeyEvent &event) = 0;
    // display: the page asks to enter its full screen (true) or has left it (false); true lets
    // it enter. Leaving is never refused.
    virtual bool onFullscreenModeChange(Browser &browser, bool fullscreen) = 0;
    // life span: the page may close, after requestClose.
    virtual void onClose(Browser &browser) = 0;
    // life span: after requestClose, the close waits on the player's answer to the page's
    // leave-page question (true: it is up, or the close brought it forward), or goes on once
    // they chose to leave (false). When they choose to stay, nothing follows.
    virtual void onCloseAwaitsPlayer(Browser &browser, bool awaits) = 0;
    // permissions: true grants what a page of securityOrigin asked for, false refuses it; the
    // page has its answer as soon as this returns.
    virtual bool onPermissionRequest(Browser &browser, const QUrl &securityOrigin,
                                     Permission permission) = 0;
};

// The module's entry points, looked up by these names.
using InitializeFn = void (*)(const Settings &settings);
using CreateBrowserFn = Browser *(*)(QWidget *parent, BrowserClient *client, const QString &url);
using ShutdownFn = void (*)();

inline constexpr char InitializeEntry[] = "parvex_engine_initialize";
inline constexpr char CreateBrowserEntry[] = "parvex_engine_create_browser";
inline constexpr char ShutdownEntry[] = "parvex_engine_shutdown";

struct EntryPoints {
    InitializeFn initialize = nullptr;
    CreateBrowserFn createBrowser = nullptr;
    ShutdownFn shutdown = nullptr;
};

}  // namespace parvex::engine
