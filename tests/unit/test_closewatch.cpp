#include "platform/closewatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace parvex::platform {
namespace {

using namespace std::chrono_literals;

// Runs the UI thread's event loop for `duration`, as a UI thread at work does.
void runEventLoopFor(std::chrono::milliseconds duration)
{
    QTimer::singleShot(duration, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

constexpr std::uintptr_t kGameWindow = 0x2a00007;
const auto gameWindow = [] { return kGameWindow; };

int argc = 1;
char name[] = "test_core";
char *argv[] = {name, nullptr};

TEST(CloseWatch, EndsTheProcessWhenTheUiThreadDoesNotComeBackAfterAClose)
{
    EXPECT_EXIT(
        {
            QCoreApplication application(argc, argv);
            CloseWatch watch(200ms, 7, gameWindow);
            runEventLoopFor(500ms);
            watch.closeRequested(kGameWindow);
            std::this_thread::sleep_for(30s);  // held inside a driver: no event loop
        },
        testing::ExitedWithCode(7), "");
}

TEST(CloseWatch, LeavesTheCloseToAUiThreadThatComesBack)
{
    const std::pair<const char *, std::chrono::milliseconds> cases[] = {
        {"the loop goes on", 0ms},
        {"a moment's wait first", 100ms},
    };
    for (const auto &[what, stall] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EXIT(
            {
                QCoreApplication application(argc, argv);
                CloseWatch watch(500ms, 7, gameWindow);
                watch.closeRequested(kGameWindow);
                std::this_thread::sleep_for(stall);
                runEventLoopFor(1500ms);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(CloseWatch, AUiThreadThatBeatsAndIsHeldAgainBeforeTheProgramEndsIsStillStuck)
{
    // Between two heavy frames the UI thread may read the close and ask the page, and then be
    // held again before the page's answer ends the program.
    EXPECT_EXIT(
        {
            QCoreApplication application(argc, argv);
            CloseWatch watch(500ms, 7, gameWindow);
            watch.closeRequested(kGameWindow);
            runEventLoopFor(700ms);               // beats between two heavy frames
            std::this_thread::sleep_for(30s);     // and is held again
        },
        testing::ExitedWithCode(7), "");
}

TEST(CloseWatch, AStuckUiThreadEndsNothingWhileTheCloseAwaitsThePlayer)
{
    // (what the player does at the page's leave-page question, how the process ends)
    const std::pair<const char *, int> cases[] = {
        {"still thinking, or chose to stay", 0},
        {"chose to leave", 7},
    };
    for (const auto &[what, exitCode] : cases) {
        SCOPED_TRACE(what);
        const bool leaves = exitCode != 0;
        EXPECT_EXIT(
            {
                QCoreApplication application(argc, argv);
                {
                    CloseWatch watch(200ms, 7, gameWindow);
                    watch.closeRequested(kGameWindow);
                    CloseWatch::closeAwaitsPlayer(true);
                    if (leaves)
                        CloseWatch::closeAwaitsPlayer(false);
                    std::this_thread::sleep_for(1s);  // a heavy frame after the answer
                }
                std::exit(0);
            },
            testing::ExitedWithCode(exitCode), "");
    }
}

TEST(CloseWatch, APopupsCloseEndsNothingWhileTheUiThreadIsStuck)
{
    EXPECT_EXIT(
        {
            QCoreApplication application(argc, argv);
            {
                CloseWatch watch(100ms, 7, gameWindow);
                watch.closeRequested(kGameWindow + 1);
                watch.closeRequested(0);
                std::this_thread::sleep_for(600ms);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CloseWatch, WithoutACloseAStuckUiThreadIsLeftAlone)
{
    EXPECT_EXIT(
        {
            QCoreApplication application(argc, argv);
            { const CloseWatch watch(100ms, 7, gameWindow); std::this_thread::sleep_for(600ms); }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace parvex::platform
