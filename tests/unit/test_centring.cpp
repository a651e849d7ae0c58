#include "platform/form.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(CentredStartTest, EqualMarginsWithTheOddPixelAfter)
{
    EXPECT_EQ(centredStart(1920, 840), 540);
    EXPECT_EQ(centredStart(1080, 480), 300);
    // 1920 - 841 = 1079: 539 to the left, 540 to the right.
    EXPECT_EQ(centredStart(1920, 841), 539);
    EXPECT_EQ(centredStart(1080, 625), 227);
    // A window larger than the screen: -225 / 2 truncates toward zero.
    EXPECT_EQ(centredStart(800, 1025), -112);
    EXPECT_EQ(centredStart(600, 600), 0);
}

TEST(CentredOriginTest, CentresOnThePrimaryScreenWhereverItStands)
{
    struct Case {
        QRect screen;
        QSize window;
        QPoint origin;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {840, 480}, {540, 300}},
        // the primary monitor right of another one, and one left of and below another
        {{1920, 0, 1280, 1024}, {840, 480}, {2140, 272}},
        {{-1280, 120, 1280, 1024}, {1041, 639}, {-1161, 312}},
        // larger than its screen: it overhangs both edges alike
        {{2560, 0, 800, 600}, {1025, 625}, {2448, -12}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centredOrigin(c.screen, c.window), c.origin)
            << c.screen.x() << "," << c.screen.y() << " " << c.window.width() << "x"
            << c.window.height();
}

}  // namespace
}  // namespace parvex
