#pragma once
#include <QMargins>

class QWidget;

namespace parvex::platform {

// The frame the window manager will give `window`, a top-level window not mapped yet, in Qt's
// scaled pixels: asks for it ahead of time (_NET_REQUEST_FRAME_EXTENTS) and waits until the
// window manager sets it, at most a quarter of a second, so that outer bounds can be exact
// before the window is first shown. Null margins when no X11 window manager answers in time.
QMargins requestFrameExtents(QWidget &window);

}  // namespace parvex::platform
