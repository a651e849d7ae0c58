#include "engine/rules/closerequest.h"
#include "offscreenapplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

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
    std::vector<bool> awaitsPlayer;  // each time the close came to wait on the player, or went on
    CloseRequest close{kBound, [this] { ++allowed; },
                       [this](bool awaits) { awaitsPlayer.push_back(awaits); }};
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
    EXPECT_EQ(awaitsPlayer, std::vector<bool>{true});
    pastTheBound();
    EXPECT_EQ(allowed, 0);
    close.questionAnswered(true);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(awaitsPlayer, (std::vector<bool>{true, false}));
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
    EXPECT_EQ(awaitsPlayer, std::vector<bool>{true});
    // The next close is asked afresh.
    close.start();
    pastTheBound();
    EXPECT_EQ(allowed, 1);
}

TEST_F(CloseRequestTest, APageClosingItselfOrAskingItsQuestionUnaskedIsNoAnswer)
{
    close.pageClosed();
    // The question a reload raises: no close waits on it.
    close.questionAsked();
    close.questionAnswered(true);
    pastTheBound();
    EXPECT_EQ(allowed, 0);
    EXPECT_TRUE(awaitsPlayer.empty());
}

}  // namespace
}  // namespace parvex::engine
