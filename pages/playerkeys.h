#pragma once
#include "engine/api/engineapi.h"

namespace parvex {

// What a key press means to the player, as in every browser.
enum class PlayerKey {
    None,
    Reload,             // F5 or Ctrl+R, with or without Shift
    ToggleFullScreen,   // F11
    LeaveFullScreen,    // Escape
};

PlayerKey playerKeyOf(const engine::KeyEvent &event);

}  // namespace parvex
