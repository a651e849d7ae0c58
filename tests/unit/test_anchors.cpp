#include "platform/anchors.h"

#include <gtest/gtest.h>

namespace parvex::platform {
namespace {

struct AnchorCase {
    const char *name;
    QString anchors;
    QRect designed;
    QSize designedClient;
    QSize client;
    QRect expected;
};

class AnchoredGeometryTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredGeometryTest, KeepsDistancesToAnchoredEdges)
{
    const AnchorCase &c = GetParam();
    EXPECT_EQ(anchoredGeometry(c.designed, c.designedClient, c.client, Anchors::parse(c.anchors)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredGeometryTest,
    testing::Values(
        // The home browser: one pixel past the right edge, eight short of the bottom.
        AnchorCase{"all_sides_home", "left,top,right,bottom", {0, 0, 825, 433}, {824, 441},
                   {838, 455}, {0, 0, 839, 447}},
        // The game browser: eight pixels above the top, one past right and bottom.
        AnchorCase{"all_sides_game", "left,top,right,bottom", {0, -8, 1025, 609}, {1024, 600},
                   {1280, 700}, {0, -8, 1281, 709}},
        AnchorCase{"shrinks_too", "left,top,right,bottom", {0, -8, 1025, 609}, {1024, 600},
                   {400, 300}, {0, -8, 401, 309}},
        AnchorCase{"left_top_only_stays", "left,top", {10, 20, 100, 50}, {300, 200}, {500, 400},
                   {10, 20, 100, 50}},
        AnchorCase{"right_bottom_moves", "bottom,right", {10, 20, 100, 50}, {300, 200},
                   {500, 400}, {210, 220, 100, 50}},
        AnchorCase{"none_keeps_centre_offset", "", {100, 75, 100, 50}, {300, 200}, {500, 400},
                   {200, 175, 100, 50}}),
    [](const testing::TestParamInfo<AnchorCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex::platform
