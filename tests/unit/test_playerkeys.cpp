#include "pages/playerkeys.h"

#include <Qt>
#include <gtest/gtest.h>

namespace parvex {
namespace {

struct KeyCase {
    const char *name;
    int key;
    int modifiers;
    PlayerKey meaning;
};

class PlayerKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(PlayerKeyTest, Means)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(playerKeyOf(engine::KeyEvent{c.key, c.modifiers, false}), c.meaning);
    // Held down, a key means the same; the window decides whether to act on repeats.
    EXPECT_EQ(playerKeyOf(engine::KeyEvent{c.key, c.modifiers, true}), c.meaning);
}

constexpr int Ctrl = Qt::ControlModifier;
constexpr int Shift = Qt::ShiftModifier;
constexpr int Alt = Qt::AltModifier;
constexpr int Meta = Qt::MetaModifier;
constexpr int Keypad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerKeyTest,
    testing::Values(
        KeyCase{"f5", Qt::Key_F5, 0, PlayerKey::Reload},
        KeyCase{"ctrl_f5", Qt::Key_F5, Ctrl, PlayerKey::Reload},
        KeyCase{"shift_f5", Qt::Key_F5, Shift, PlayerKey::Reload},
        KeyCase{"ctrl_r", Qt::Key_R, Ctrl, PlayerKey::Reload},
        KeyCase{"ctrl_shift_r", Qt::Key_R, Ctrl | Shift, PlayerKey::Reload},
        KeyCase{"r_alone_is_typing", Qt::Key_R, 0, PlayerKey::None},
        KeyCase{"shift_r_is_typing", Qt::Key_R, Shift, PlayerKey::None},
        KeyCase{"alt_r", Qt::Key_R, Alt, PlayerKey::None},
        KeyCase{"ctrl_alt_r", Qt::Key_R, Ctrl | Alt, PlayerKey::None},
        KeyCase{"meta_r", Qt::Key_R, Meta, PlayerKey::None},
        KeyCase{"alt_f5", Qt::Key_F5, Alt, PlayerKey::None},
        KeyCase{"f11", Qt::Key_F11, 0, PlayerKey::ToggleFullScreen},
        KeyCase{"shift_f11", Qt::Key_F11, Shift, PlayerKey::ToggleFullScreen},
        KeyCase{"ctrl_f11", Qt::Key_F11, Ctrl, PlayerKey::None},
        KeyCase{"escape", Qt::Key_Escape, 0, PlayerKey::LeaveFullScreen},
        KeyCase{"escape_with_keypad_flag", Qt::Key_Escape, Keypad, PlayerKey::LeaveFullScreen},
        KeyCase{"ctrl_escape", Qt::Key_Escape, Ctrl, PlayerKey::None},
        KeyCase{"alt_f4_is_the_window_manager_s", Qt::Key_F4, Alt, PlayerKey::None},
        KeyCase{"space", Qt::Key_Space, 0, PlayerKey::None}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex
