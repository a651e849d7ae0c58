#include "system/shutdownbound.h"

#include <cstdlib>
#include <system_error>

namespace parvex::system {

ShutdownBound::ShutdownBound(std::chrono::milliseconds bound, int exitCode)
{
    try {
        m_watcher = std::thread([this, bound, exitCode] { watch(bound, exitCode); });
    } catch (const std::system_error &) {
        // No thread to be had: the shut-down goes unbounded, as it would have anyway.
    }
}

ShutdownBound::~ShutdownBound()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_over.notify_one();
    if (m_watcher.joinable())
        m_watcher.join();
}

void ShutdownBound::watch(std::chrono::milliseconds bound, int exitCode)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_over.wait_for(lock, bound, [this] { return m_done; }))
        return;
    // Whatever holds the shut-down up runs on some other thread, in the middle of anything,
    // perhaps holding a lock of the C library's: no destructor, exit handler or stream flush
    // may run any more, only the process's end.
    std::_Exit(exitCode);
}

}  // namespace parvex::system
