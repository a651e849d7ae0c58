#include "platform/form.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(CentredOriginTest, CentresOnThePrimaryScreenWhereverItStands)
{
    struct Case {
        QRect screen;
        QSize window;
        QPoint origin;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {840, 480}, {540, 300}},
        // an odd margin: 1920 - 841 = 1079, 539 to the left and 540 to the right
        {{0, 0, 1920, 1080}, {841, 625}, {539, 227}},
        {{0, 0, 600, 600}, {600, 600}, {0, 0}},
        // the primary monitor right of another one, and one left of and below another
        {{1920, 0, 1280, 1024}, {840, 480}, {2140, 272}},
        {{-1280, 120, 1280, 1024}, {1041, 639}, {-1161, 312}},
        // larger than its screen: it overhangs both edges alike, -225 / 2 truncating toward zero
        {{2560, 0, 800, 600}, {1025, 625}, {2448, -12}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centredOrigin(c.screen, c.window), c.origin)
            << c.screen.x() << "," << c.screen.y() << " " << c.window.width() << "x"
            << c.window.height();
}

}  // namespace
}  // namespace parvex
