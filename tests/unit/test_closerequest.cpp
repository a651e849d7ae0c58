#include "engine/rules/closerequest.h"
#include "offscreenapplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <memory>

namespace parvex::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto kBound = 100ms;

// A close asked of a page, with a short bound, and what the page and the player do about it.
class CloseRequestTest : public testing::Test {
protected:
    static void SetUpTestSuite() { application = test::offscreenApplication(); }
    static void TearDownTestSuite() { application.reset(); }

    // Runs the event loop until well past the bound. Timers fire in the order they fall due, so
    // a bound that was running has fired by then, however busy the machine.
    static void pastTheBound()
    {
        QObject context;
        bool passed = false;
        QTimer::singleShot(3 * kBound, &context, [&passed] { passed = true; });
        while (!passed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    static inline std::unique_ptr<TApplication> application;
    int allowed = 0;
    CloseRequest close{kBound, [this] { ++allowed; }};
};

TEST_F(CloseRequestTest, APageThatLetsGoClosesAtOnceAndOnlyOnce)
{
    close.start();
    close.pageClosed();
    EXPECT_EQ(allowed, 1);
    pastTheBound();
    close.pageClosed();
    EXPECT_EQ(allowed, 1);
}

TEST_F(CloseRequestTest, APageThatGivesNoAnswerClosesOnceTheBoundHasPassed)
{
    close.start();
    EXPECT_EQ(allowed, 0);
    pastTheBound();
    EXPECT_EQ(allowed, 1);
}

TEST_F(CloseRequestTest, LeaveAtTheQuestionClosesHoweverLongThePlayerTookOverIt)
{
    close.start();
    close.questionAsked();
    pastTheBound();
    EXPECT_EQ(allowed, 0);
    close.questionAnswered(true);
    EXPECT_EQ(allowed, 0);
    // The page closes on its answer; one that hangs in its unload closes all the same.
    pastTheBound();
    EXPECT_EQ(allowed, 1);
}

TEST_F(CloseRequestTest, StayEndsTheRequestAndThePageClosingItselfLaterIsNoAnswer)
{
    close.start();
    close.questionAsked();
    close.questionAnswered(false);
    pastTheBound();
    close.pageClosed();
    EXPECT_EQ(allowed, 0);
    // The next close is asked afresh.
    close.start();
    pastTheBound();
    EXPECT_EQ(allowed, 1);
}

TEST_F(CloseRequestTest, APageClosingItselfUnaskedIsNoAnswer)
{
    close.pageClosed();
    close.questionAnswered(true);
    pastTheBound();
    EXPECT_EQ(allowed, 0);
}

}  // namespace
}  // namespace parvex::engine
