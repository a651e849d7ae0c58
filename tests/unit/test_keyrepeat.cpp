#include "engine/rules/keyrepeat.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

constexpr quint32 kKeyF5 = 71;
constexpr quint32 kKeyR = 27;

struct RepeatCase {
    const char *name;
    bool autoRepeat;
    quint32 scanCode;
    ulong pressedAt;
    bool repeat;
};

class KeyRepeatTest : public testing::TestWithParam<RepeatCase> {};

TEST_P(KeyRepeatTest, TellsTheServersRepeatFromAPress)
{
    // F5 was last released at 1000, R at 900.
    const KeyReleases released{{kKeyF5, 1000}, {kKeyR, 900}};
    const RepeatCase &c = GetParam();
    EXPECT_EQ(isKeyRepeat(c.autoRepeat, c.scanCode, c.pressedAt, released), c.repeat);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRepeatTest,
    testing::Values(RepeatCase{"marked_by_qt", true, kKeyF5, 5000, true},
                    RepeatCase{"marked_never_released", true, 99, 5000, true},
                    RepeatCase{"pressed_when_last_released", false, kKeyF5, 1000, true},
                    RepeatCase{"pressed_later", false, kKeyF5, 1001, false},
                    RepeatCase{"pressed_before_the_release_seen", false, kKeyF5, 999, false},
                    RepeatCase{"another_key_released_then", false, kKeyR, 1000, false},
                    RepeatCase{"never_released", false, 99, 1000, false}),
    [](const testing::TestParamInfo<RepeatCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex::engine
