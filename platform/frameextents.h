#pragma once
#include <QMargins>

#include <memory>

class QWidget;

namespace parvex::platform {

// What the window manager says about the frames of this process's windows. It is asked ahead
// of time (_NET_REQUEST_FRAME_EXTENTS) for a top-level window that is not mapped yet, so that
// outer bounds can be exact before the window is first shown; the last frame seen stands in
// for a window it does not answer for.
class FrameExtents {
public:
    FrameExtents();
    ~FrameExtents();
    FrameExtents(const FrameExtents &) = delete;
    FrameExtents &operator=(const FrameExtents &) = delete;

    // The frame the window manager will give `window`, in Qt's scaled pixels: asks for it and
    // waits until the window manager sets it, at most a quarter of a second. Null margins when
    // there is no X11 window manager that answers in time.
    QMargins request(QWidget &window);

    // The frame last seen on a window of this process, null before any.
    QMargins last() const { return m_last; }
    // Keeps a frame a window was seen with.
    void seen(const QMargins &frame);

private:
    class Watcher;

    // A connection of its own to the display, opened on the first request: the events it waits
    // for are its own, and none is taken from the toolkit's.
    std::unique_ptr<Watcher> m_watcher;
    QMargins m_last;
};

// The frames every window of the process uses: the application object keeps them and installs
// them here for as long as it lives. Null without an application.
FrameExtents *installedFrameExtents();
void installFrameExtents(FrameExtents *frames);

}  // namespace parvex::platform
