#include "platform/form.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(CentredStartTest, EqualMarginsWithTheOddPixelAfter)
{
    EXPECT_EQ(CentredStart(1920, 840), 540);
    EXPECT_EQ(CentredStart(1080, 480), 300);
    // 1920 - 841 = 1079: 539 to the left, 540 to the right.
    EXPECT_EQ(CentredStart(1920, 841), 539);
    EXPECT_EQ(CentredStart(1080, 625), 227);
    // A window larger than the screen: -225 / 2 truncates toward zero.
    EXPECT_EQ(CentredStart(800, 1025), -112);
    EXPECT_EQ(CentredStart(600, 600), 0);
}

}  // namespace
}  // namespace parvex
