#pragma once
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class QTimer;

namespace parvex::platform {

// Ends the process when the window manager closes the window whose close ends the program (the
// X window `endingWindow` gives, asked on the UI thread) and the UI thread does not
// come back to its event loop within `bound`: a page whose frame the GL driver holds (a shader
// that loops for seconds, on a software rasteriser) keeps the UI thread inside the driver, and
// the close then waits unread in the toolkit's queue. The close is seen on the toolkit's own
// reader of the X connection, which goes on reading while the UI thread is stuck. A UI thread
// that comes back handles the close itself, the orderly way (until it has, a close stays
// pending: a UI thread that beats once and is held again before it reaches the close is still
// stuck): a question a page asks keeps its
// answer, and the shut-down's own bound follows the last window. Lives on the UI thread, for
// the message loop's run.
class CloseWatch : public QObject {
public:
    CloseWatch(std::chrono::milliseconds bound, int exitCode,
               std::function<std::uintptr_t()> endingWindow);
    ~CloseWatch() override;
    CloseWatch(const CloseWatch &) = delete;
    CloseWatch &operator=(const CloseWatch &) = delete;

    // Called on the X reader thread for each close the window manager sends, with its window.
    void closeRequested(std::uintptr_t window);
    // Called on the UI thread once it has handled the close: the window's close event.
    void closeHandled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void beat();

    const std::chrono::milliseconds m_bound;
    const int m_exitCode;
    const std::function<std::uintptr_t()> m_endingWindow;
    std::atomic<std::uintptr_t> m_window{0};
    QTimer *m_heartbeat;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_lastBeat = Clock::now();
    Clock::time_point m_closeAt;
    bool m_closeRequested = false;
    bool m_over = false;
    std::thread m_watcher;
};

}  // namespace parvex::platform
