#pragma once

namespace parvex {

// The primary screen.
class TScreen {
public:
    int Width() const;
    int Height() const;
};

extern const TScreen *const Screen;

}  // namespace parvex
