#include "engine/rules/screenfit.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

struct Case {
    const char *what;
    QRect requested;
    QRect expected;
};

TEST(ScreenFitTest, OuterBoundsStayWithinTheAvailableArea)
{
    // A 1920 x 1080 screen whose panel takes the top 30 pixels, and a second screen to its right.
    const QRect first(0, 30, 1920, 1050);
    const QRect second(1920, 0, 1280, 1024);
    const Case cases[] = {
        {"fits as asked", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"larger than the screen", {0, 0, 20000, 20000}, {0, 30, 1920, 1050}},
        {"larger, from far off the screen", {-3000, -3000, 20000, 20000}, {0, 30, 1920, 1050}},
        {"past the right and bottom edges", {1500, 900, 800, 600}, {1120, 480, 800, 600}},
        {"under the panel", {10, 0, 400, 300}, {10, 30, 400, 300}},
        {"exactly the area", {0, 30, 1920, 1050}, {0, 30, 1920, 1050}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fittedInto(c.requested, first), c.expected) << c.what;
    EXPECT_EQ(fittedInto({1900, 100, 800, 600}, second), QRect(1920, 100, 800, 600));
    EXPECT_EQ(fittedInto({3000, 900, 800, 600}, second), QRect(2400, 424, 800, 600));
}

}  // namespace
}  // namespace parvex::engine
