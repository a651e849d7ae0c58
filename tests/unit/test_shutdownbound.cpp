#include "system/shutdownbound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace parvex::system {
namespace {

using namespace std::chrono_literals;

TEST(ShutdownBound, EndsAShutDownThatHangsWithTheGivenExitCode)
{
    EXPECT_EXIT(
        {
            const ShutdownBound bound(100ms, 7);
            std::this_thread::sleep_for(30s);  // a shut-down that never returns
        },
        testing::ExitedWithCode(7), "");
}

TEST(ShutdownBound, LeavesAShutDownThatEndsInTimeAlone)
{
    EXPECT_EXIT(
        {
            { const ShutdownBound bound(500ms, 7); }
            std::this_thread::sleep_for(800ms);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace parvex::system
