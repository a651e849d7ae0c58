#include "base/failure.h"
#include "engine/host/enginehost.h"
#include "fakeengine/fakebrowser.h"
#include "game/tplaygameveltrion.h"
#include "home/tmain.h"
#include "offscreenapplication.h"
#include "pages/portal.h"
#include "platform/application.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

namespace parvex {
namespace {

using engine::test::FakeBrowser;

// The windows on Qt's offscreen platform, over the fake engine module: the test makes the calls
// the engine would and looks at the windows and at what their browsers were asked.
class WindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        application = test::offscreenApplication();
        host = std::make_unique<engine::EngineHost>(QStringLiteral(PARVEX_FAKE_ENGINE_DIR));
    }

    static void TearDownTestSuite()
    {
        host.reset();
        application.reset();
    }

    void TearDown() override { Application->destroyForms(); }

    static FakeBrowser *browserOf(TChromium *control)
    {
        return static_cast<FakeBrowser *>(control->Browser());
    }

    // Whether the program was asked to end: the message loop then does not even start.
    static bool ended()
    {
        QObject context;
        bool looped = false;
        QTimer::singleShot(0, &context, [&looped] {
            looped = true;
            QCoreApplication::quit();
        });
        Application->Run();
        return !looped;
    }

    static inline std::unique_ptr<TApplication> application;
    static inline std::unique_ptr<engine::EngineHost> host;
};

class GameWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        Application->CreateForm(PlayGameVeltrion);
        window = PlayGameVeltrion;
        window->Show();
        browser = browserOf(window->Chrome_Game);
        ASSERT_NE(browser, nullptr);
    }

    bool fullScreen() const { return window->isFullScreen(); }

    TPlayGameVeltrion *window = nullptr;
    FakeBrowser *browser = nullptr;
};

TEST_F(GameWindowTest, ThePagesFullScreenFillsTheWindowsAndEndsWithIt)
{
    ASSERT_TRUE(browser->fullscreenSupported);
    ASSERT_TRUE(browser->requestFullscreen());
    EXPECT_TRUE(fullScreen());
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->view()->size(), window->size());
    browser->leaveFullscreen();
    EXPECT_FALSE(fullScreen());
}

TEST_F(GameWindowTest, AWindowInFullScreenBeforeThePageStaysThereWhenThePageLeaves)
{
    EXPECT_TRUE(browser->press(Qt::Key_F11));
    ASSERT_TRUE(fullScreen());
    ASSERT_TRUE(browser->requestFullscreen());
    browser->leaveFullscreen();
    EXPECT_TRUE(fullScreen());
    // F11 then leaves both, and the page's full screen is not entered again by the window's.
    ASSERT_TRUE(browser->requestFullscreen());
    EXPECT_TRUE(browser->press(Qt::Key_F11));
    EXPECT_FALSE(fullScreen());
    EXPECT_FALSE(browser->pageFullScreen);
}

TEST_F(GameWindowTest, EscapeEndsOnlyThePagesFullScreenAndOtherwiseGoesToThePage)
{
    EXPECT_FALSE(browser->press(Qt::Key_Escape));
    EXPECT_EQ(browser->exits, 0);
    ASSERT_TRUE(browser->requestFullscreen());
    EXPECT_TRUE(browser->press(Qt::Key_Escape));
    EXPECT_EQ(browser->exits, 1);
    EXPECT_FALSE(fullScreen());
}

TEST_F(GameWindowTest, AWindowThatLeavesFullScreenAnyOtherWayEndsThePagesToo)
{
    ASSERT_TRUE(browser->requestFullscreen());
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    EXPECT_FALSE(browser->pageFullScreen);
    EXPECT_FALSE(fullScreen());
    // With the window back, a new request and its end leave the window as it was.
    ASSERT_TRUE(browser->requestFullscreen());
    browser->leaveFullscreen();
    EXPECT_FALSE(fullScreen());
}

TEST_F(GameWindowTest, ReloadKeysReloadOnceAndAreKeptFromThePage)
{
    struct Case {
        int key;
        int modifiers;
        bool autoRepeat;
        int reloads;
    };
    const Case cases[] = {
        {Qt::Key_F5, 0, false, 1},
        {Qt::Key_R, Qt::ControlModifier, false, 1},
        {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, false, 1},
        {Qt::Key_F5, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const int before = browser->reloads;
        EXPECT_TRUE(browser->press(c.key, c.modifiers, c.autoRepeat));
        EXPECT_EQ(browser->reloads - before, c.reloads);
    }
    EXPECT_FALSE(browser->press(Qt::Key_R));
    EXPECT_FALSE(fullScreen());
}

// The game window's close, on an application of each test's own, since the program's end is for
// good. The engine lets a close go on when the page lets go ("leave", or no guard) and when the
// page gives no answer within its bound; after "stay" it never does.
class GameWindowCloseTest : public GameWindowTest {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        WindowsTest::SetUpTestSuite();
        GameWindowTest::SetUp();
    }

    void TearDown() override
    {
        GameWindowTest::TearDown();
        WindowsTest::TearDownTestSuite();
    }
};

TEST_F(GameWindowCloseTest, AClosedWindowAsksThePageAndEndsTheProgramOnceTheEngineLetsItGo)
{
    window->close();
    EXPECT_EQ(browser->closeRequests, 1);
    EXPECT_TRUE(window->isVisible());
    browser->letClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(ended());
}

TEST_F(GameWindowCloseTest, AfterStayTheGameRunsOnAndTheNextCloseAsksAgain)
{
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(ended());
    window->close();
    EXPECT_EQ(browser->closeRequests, 2);
    browser->letClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(ended());
}

TEST_F(GameWindowTest, ThePageKeepsTheEnginesOwnWindowsAndPlaysItsSoundAtOnce)
{
    EXPECT_TRUE(browser->autoplay);
    EXPECT_FALSE(browser->openNativeDialog(engine::NativeDialog::FileChooser));
    EXPECT_FALSE(browser->openNativeDialog(engine::NativeDialog::Window));
}

// Qt's four kinds of new window, each of which a page can ask for.
constexpr engine::WindowKind windowKinds[] = {
    engine::WindowKind::BrowserWindow, engine::WindowKind::BrowserTab,
    engine::WindowKind::Dialog, engine::WindowKind::BackgroundTab};

TEST_F(GameWindowTest, ThePageOpensWindowsAndTakesDragsButShowsNoContextMenu)
{
    for (const engine::WindowKind kind : windowKinds) {
        SCOPED_TRACE(int(kind));
        EXPECT_FALSE(browser->openWindow(kind));
    }
    EXPECT_FALSE(browser->dragEnter(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction));
    EXPECT_FALSE(browser->showContextMenu());
}

// The home window, its clock and zone steps replaced by ones that only note when they ran.
class HomeWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        realClockStep = std::exchange(TMain::ClockStep, [this] { note("clock step"); });
        realTimeZoneStep = std::exchange(TMain::TimeZoneStep, [this] { note("zone step"); });
        Application->CreateForm(Main);
        Main->Show();
        browser = browserOf(Main->Chrome_Home);
        ASSERT_NE(browser, nullptr);
    }

    void TearDown() override
    {
        WindowsTest::TearDown();
        TMain::ClockStep = realClockStep;
        TMain::TimeZoneStep = realTimeZoneStep;
    }

    static QString portalOrigin()
    {
        return QUrl(QString::fromUtf8(settings::PortalBaseUrl))
            .adjusted(QUrl::RemovePath)
            .toString();
    }

    // Notes what happened, in order: the loads the home browser was asked for since the last
    // note, then what.
    void note(const QString &what = QString())
    {
        const QStringList loads = browserOf(Main->Chrome_Home)->loads;
        for (; loadsNoted < loads.size(); ++loadsNoted)
            happened << QStringLiteral("load ") + loads[loadsNoted];
        if (!what.isEmpty())
            happened << what;
    }

    QStringList happened;
    int loadsNoted = 0;
    FakeBrowser *browser = nullptr;
    std::function<void()> realClockStep;
    std::function<void()> realTimeZoneStep;
};

TEST_F(HomeWindowTest, OpensTheLoginPageAfterTheClockAndZoneSteps)
{
    note();
    EXPECT_EQ(happened, QStringList({"load about:blank", "clock step", "zone step",
                                     "load " + loginPageUrl()}));
    EXPECT_FALSE(browser->fullscreenSupported);
    EXPECT_FALSE(browser->press(Qt::Key_F11));
    EXPECT_FALSE(browser->press(Qt::Key_Escape));
    EXPECT_TRUE(browser->press(Qt::Key_F5));
    EXPECT_EQ(browser->reloads, 1);
}

TEST_F(HomeWindowTest, ThePageOpensNoneOfTheEnginesOwnWindowsAndKeepsItsRuleForSound)
{
    EXPECT_FALSE(browser->autoplay);
    EXPECT_TRUE(browser->openNativeDialog(engine::NativeDialog::FileChooser));
    EXPECT_TRUE(browser->openNativeDialog(engine::NativeDialog::Window));
}

TEST_F(HomeWindowTest, ThePageOpensNoWindowTakesNoDragAndShowsNoContextMenu)
{
    for (const engine::WindowKind kind : windowKinds) {
        SCOPED_TRACE(int(kind));
        EXPECT_TRUE(browser->openWindow(kind));
    }
    for (const Qt::DropActions actions : {Qt::DropActions(Qt::CopyAction),
                                          Qt::DropActions(Qt::MoveAction | Qt::LinkAction)}) {
        SCOPED_TRACE(int(actions));
        EXPECT_TRUE(browser->dragEnter(actions));
    }
    EXPECT_FALSE(browser->showContextMenu());
}

TEST_F(HomeWindowTest, APageCommandOfThePortalHandsOverToOneGameWindow)
{
    // Another origin's dialog is taken over and does nothing.
    EXPECT_TRUE(browser->raiseDialog(QStringLiteral("https://elsewhere.example"), "x|1|One"));
    EXPECT_EQ(PlayGameVeltrion, nullptr);

    EXPECT_TRUE(browser->raiseDialog(portalOrigin(), "x|42|Forty-two"));
    ASSERT_NE(PlayGameVeltrion, nullptr);
    TPlayGameVeltrion *game = PlayGameVeltrion;
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(game->windowTitle(), QStringLiteral("Forty-two"));
    // The game page is loaded once, over the browser's first page.
    EXPECT_EQ(browserOf(game->Chrome_Game)->loads,
              QStringList({"about:blank", gamePageUrl("42")}));
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(browser->stops, 1);
    EXPECT_TRUE(browser->discarded);
    EXPECT_EQ(browser->discardedAfter, game->Chrome_Game->Browser());

    // The home page is put away: what it raises later opens nothing.
    EXPECT_TRUE(browser->raiseDialog(portalOrigin(), "x|43|Forty-three"));
    EXPECT_EQ(PlayGameVeltrion, game);
}

TEST_F(HomeWindowTest, AFailingClockStepSkipsTheLoginPage)
{
    Application->destroyForms();
    TMain::ClockStep = [] { throw ConvertError("x"); };
    QString shown;
    Application->OnException = [&shown](QObject *, const std::exception &E) { shown = E.what(); };
    Application->CreateForm(Main);
    Application->OnException = nullptr;
    EXPECT_EQ(shown, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(browserOf(Main->Chrome_Home)->loads, QStringList({"about:blank"}));
}

}  // namespace
}  // namespace parvex
