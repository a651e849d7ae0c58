#pragma once
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTimer;

namespace parvex::platform {

// Ends the process when the window manager closes one of its windows and the UI thread does not
// come back to its event loop within `bound`: a page whose frame the GL driver holds (a shader
// that loops for seconds, on a software rasteriser) keeps the UI thread inside the driver, and
// the close then waits unread in the toolkit's queue. The close is seen on the toolkit's own
// reader of the X connection, which goes on reading while the UI thread is stuck. A UI thread
// that comes back handles the close itself, the orderly way: a question a page asks keeps its
// answer, and the shut-down's own bound follows the last window. Lives on the UI thread, for
// the message loop's run.
class CloseWatch : public QObject {
public:
    CloseWatch(std::chrono::milliseconds bound, int exitCode);
    ~CloseWatch() override;
    CloseWatch(const CloseWatch &) = delete;
    CloseWatch &operator=(const CloseWatch &) = delete;

    // Called on the X reader thread for each close the window manager sends.
    void closeRequested();

private:
    void watch();
    void beat();

    const std::chrono::milliseconds m_bound;
    const int m_exitCode;
    QTimer *m_heartbeat;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned long m_beats = 0;
    bool m_closeRequested = false;
    bool m_over = false;
    std::thread m_watcher;
};

}  // namespace parvex::platform
