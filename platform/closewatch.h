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
// X window `endingWindow` gives, asked on the UI thread) and the UI thread then stops coming
// back to its event loop for `bound` before the program has ended: a page whose frame the GL
// driver holds (a shader that loops for seconds, on a software rasteriser) keeps the UI thread
// inside the driver, and the close then waits unread in the toolkit's queue, or, once read,
// waits on a page's answer that the held UI thread cannot take in. The close is seen on the
// toolkit's own reader of the X connection, which goes on reading while the UI thread is stuck.
// A UI thread that keeps coming back ends the program itself, the orderly way: a question a
// page asks keeps its answer, and the shut-down's own bound follows the last window. The close
// counts until the program ends (the watch goes with the message loop's run), or until it
// waits on the player (see closeAwaitsPlayer). Lives on the UI thread, for the message loop's
// run.
class CloseWatch : public QObject {
public:
    CloseWatch(std::chrono::milliseconds bound, int exitCode,
               std::function<std::uintptr_t()> endingWindow);
    ~CloseWatch() override;
    CloseWatch(const CloseWatch &) = delete;
    CloseWatch &operator=(const CloseWatch &) = delete;

    // Called on the X reader thread for each close the window manager sends, with its window.
    void closeRequested(std::uintptr_t window);
    // Called on the UI thread, for the watch there is: the close now waits on the player's
    // answer to the page's leave-page question (true), for as long as they take over it and
    // after they chose to stay; or goes on once they chose to leave (false), counted from then.
    static void closeAwaitsPlayer(bool awaits);

private:
    void awaitPlayer(bool awaits);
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
    bool m_closePending = false;
    bool m_over = false;
    std::thread m_watcher;
};

}  // namespace parvex::platform
