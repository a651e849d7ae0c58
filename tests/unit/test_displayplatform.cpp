#include "platform/displayplatform.h"

#include <gtest/gtest.h>

namespace parvex::platform {
namespace {

TEST(DisplayPlatformTest, WaylandOrNothingGivesX11AndOtherPlatformsStay)
{
    const struct {
        const char *asked;
        const char *expected;
    } cases[] = {
        {"", "xcb"},
        {"  ", "xcb"},
        {"xcb", "xcb"},
        {"wayland", "xcb"},
        {"wayland-egl", "xcb"},
        {"Wayland", "xcb"},
        {"wayland;xcb", "xcb"},
        {"xcb;wayland", "xcb"},
        {"offscreen", "offscreen"},
        {"minimal", "minimal"},
        {"vnc:size=800x600", "vnc:size=800x600"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayPlatform(c.asked), QByteArray(c.expected)) << "asked: '" << c.asked << "'";
}

}  // namespace
}  // namespace parvex::platform
