#include "platform/tchromium.h"

#include "engine/host/enginehost.h"
#include "platform/closewatch.h"
#include "platform/guard.h"

#include <QEvent>
#include <QResizeEvent>

namespace parvex {

namespace {

// Qt's four kinds of new window, by the dispositions they stand for.
constexpr int dispositionFor(engine::WindowKind kind)
{
    switch (kind) {
    case engine::WindowKind::BrowserTab:
        return WOD_NEW_FOREGROUND_TAB;
    case engine::WindowKind::BackgroundTab:
        return WOD_NEW_BACKGROUND_TAB;
    case engine::WindowKind::Dialog:
        return WOD_NEW_POPUP;
    case engine::WindowKind::BrowserWindow:
        return WOD_NEW_WINDOW;
    default:
        return WOD_UNKNOWN;
    }
}

int dragMask(Qt::DropActions actions)
{
    int mask = 0;
    if (actions & Qt::CopyAction)
        mask |= DragCopy;
    if (actions & Qt::LinkAction)
        mask |= DragLink;
    if (actions & Qt::MoveAction)
        mask |= DragMove;
    return mask;
}

}  // namespace

// Every engine event reaches the window's handler through notify or ask, so that no failure
// of the handler reaches the engine, whichever event it is.
template <class Handler, class... Args>
void TChromium::notify(const Handler &handler, Args &&...args)
{
    if (handler)
        guarded(this, [&] { handler(this, args...); });
}

template <class Handler, class... Args>
bool TChromium::ask(const Handler &handler, Args &&...args)
{
    bool result = false;
    notify(handler, args..., result);
    return result;
}

TChromium::TChromium(QWidget *parent) : QWidget(parent) {}

TChromium::~TChromium()
{
    if (m_browser)
        m_browser->stopLoad();
}

void TChromium::layoutLoaded()
{
    if (!m_browser)
        createBrowser();
}

void TChromium::createBrowser()
{
    const engine::EntryPoints &engine = engine::EngineHost::current().load();
    m_browser.reset(engine.createBrowser(this, this, DefaultUrl));
    window()->installEventFilter(this);
    if (m_autoplay)
        m_browser->setAutoplay(true);
    layOutView();
    m_browser->view()->show();
    if (isVisible())
        supportFullScreen();
}

void TChromium::layOutView()
{
    if (!m_browser)
        return;
    // In full screen the browser covers the whole window, wherever the layout put the control.
    m_browser->view()->setGeometry(
        windowFullScreen() ? QRect(mapFrom(window(), QPoint(0, 0)), window()->size()) : rect());
}

void TChromium::Load(const QString &url)
{
    if (!m_browser)
        createBrowser();
    m_browser->loadUrl(url);
}

void TChromium::CloseBrowser()
{
    if (m_browser)
        m_browser->requestClose();
    else
        closeAllowed();
}

void TChromium::onClose(engine::Browser &)
{
    closeAllowed();
}

void TChromium::onCloseAwaitsPlayer(engine::Browser &, bool awaits)
{
    // The window's close is the program's end under way, which the close watch bounds: never
    // while the player makes up their mind.
    platform::CloseWatch::closeAwaitsPlayer(awaits);
}

void TChromium::closeAllowed()
{
    notify(OnClose);
}

void TChromium::discard(TChromium *loading)
{
    if (m_browser)
        m_browser->discard(loading ? loading->Browser() : nullptr);
}

bool TChromium::singleProcess()
{
    return engine::EngineHost::current().singleProcess();
}

bool TChromium::windowFullScreen() const
{
    return window()->isFullScreen();
}

void TChromium::setFullScreen(bool on)
{
    if (!on) {
        m_fullScreenBeforePage = false;
        exitPageFullScreen();
    }
    setWindowFullScreen(on);
}

bool TChromium::exitPageFullScreen()
{
    if (!m_pageFullScreen || !m_browser)
        return false;
    m_browser->exitFullscreen();
    return true;
}

void TChromium::setAutoplay(bool allowed)
{
    m_autoplay = allowed;
    if (m_browser)
        m_browser->setAutoplay(allowed);
}

void TChromium::setWindowFullScreen(bool on)
{
    QWidget *form = window();
    const Qt::WindowStates state = form->windowState();
    form->setWindowState(on ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
}

void TChromium::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    supportFullScreen();
}

void TChromium::supportFullScreen()
{
    // A page can ask for anything only once it is seen, and by then the window has bound its
    // handlers.
    if (m_browser)
        m_browser->setFullscreenSupported(static_cast<bool>(OnFullscreenRequest));
}

void TChromium::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutView();
}

bool TChromium::eventFilter(QObject *watched, QEvent *event)
{
    // The view is laid out again when the window manager has resized the window, not when the
    // state changes: a view resized in between, still at the old size, leaves the engine's page
    // at its full-screen size for good now and then.
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        // A page's full screen never outlives its window's, however the window left it.
        if (!windowFullScreen() && m_pageFullScreen) {
            m_fullScreenBeforePage = false;
            exitPageFullScreen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TChromium::onBeforeContextMenu(engine::Browser &browser, engine::MenuModel &model)
{
    const ContextMenuParams params{};
    notify(OnBeforeContextMenu, browser, params, model);
}

bool TChromium::onJsdialog(engine::Browser &browser, const QUrl &origin,
                           engine::DialogType dialogType, const QString &messageText,
                           const QString &defaultPromptText)
{
    // The engine does not say which languages the page accepts, nor hand out a way to answer
    // the dialog later.
    const QString originUrl = origin.toString();
    const QString acceptLang;
    DialogCallback callback;
    bool suppressMessage = false;
    const bool takenOver = ask(OnJsdialog, browser, originUrl, acceptLang, dialogType,
                               messageText, defaultPromptText, callback, suppressMessage);
    return takenOver || suppressMessage;
}

bool TChromium::onBeforePopup(engine::Browser &browser, engine::WindowKind kind)
{
    // Asked before the new window has a page, and only on a click or key in the page.
    const QString targetUrl;
    return ask(OnBeforePopup, browser, targetUrl, dispositionFor(kind), true);
}

bool TChromium::onDragEnter(engine::Browser &browser, Qt::DropActions actions)
{
    const DragData dragData{};
    return ask(OnDragEnter, browser, dragData, dragMask(actions));
}

bool TChromium::onNativeDialog(engine::Browser &browser, engine::NativeDialog dialog)
{
    return ask(OnNativeDialog, browser, dialog);
}

bool TChromium::onPreKeyEvent(engine::Browser &browser, const engine::KeyEvent &event)
{
    return ask(OnPreKeyEvent, browser, event);
}

bool TChromium::onFullscreenModeChange(engine::Browser &browser, bool fullscreen)
{
    if (!fullscreen) {
        const bool wasPageFullScreen = m_pageFullScreen;
        m_pageFullScreen = false;
        if (wasPageFullScreen && !m_fullScreenBeforePage)
            setWindowFullScreen(false);
        return true;
    }
    if (!ask(OnFullscreenRequest, browser))
        return false;
    if (!m_pageFullScreen)
        m_fullScreenBeforePage = windowFullScreen();
    m_pageFullScreen = true;
    setWindowFullScreen(true);
    return true;
}

bool TChromium::onPermissionRequest(engine::Browser &browser, const QUrl &securityOrigin,
                                    engine::Permission permission)
{
    return ask(OnPermissionRequest, browser, securityOrigin.toString(), permission);
}

}  // namespace parvex
