#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace parvex::system {

// Bounds the orderly shut-down that follows the last window: unless this is destroyed within
// `bound`, the process ends at once with `exitCode`, whatever still runs in it. A page that
// never yields (a loop, a request that hangs, a dialog it waits on) keeps the engine's own
// shut-down from returning; it must not keep the process alive once the player closed it.
class ShutdownBound {
public:
    ShutdownBound(std::chrono::milliseconds bound, int exitCode);
    // The orderly shut-down is over in time.
    ~ShutdownBound();
    ShutdownBound(const ShutdownBound &) = delete;
    ShutdownBound &operator=(const ShutdownBound &) = delete;

private:
    void watch(std::chrono::milliseconds bound, int exitCode);

    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::thread m_watcher;
};

}  // namespace parvex::system
