#pragma once

namespace parvex {

// The primary screen: its size, and where it stands on the desktop (not always at 0, 0 when
// there are several monitors).
class TScreen {
public:
    int Width() const;
    int Height() const;
    int Left() const;
    int Top() const;
};

extern const TScreen *const Screen;

}  // namespace parvex
