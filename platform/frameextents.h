#pragma once
#include <QMargins>

class QWidget;

namespace parvex::platform {

// The frame the window manager will give a top-level window that is not mapped yet, asked for
// ahead of time (_NET_REQUEST_FRAME_EXTENTS) so that outer bounds can be exact before the
// window is first shown. Null margins when there is no X11 window manager that answers.
QMargins requestFrameExtents(QWidget &window);

}  // namespace parvex::platform
