#include "platform/closewatch.h"

#include "platform/xcbatom.h"

#include <QTimer>
#include <QX11Info>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <system_error>
#include <xcb/xcb.h>

namespace parvex::platform {
namespace {

// Often enough that a UI thread at work beats many times within the bound.
constexpr std::chrono::milliseconds kBeat{250};

// The reader thread may meet a close while the watch goes: it reaches the watch under this.
std::mutex armedMutex;
CloseWatch *armed = nullptr;
std::atomic<xcb_atom_t> wmProtocols{XCB_ATOM_NONE};
std::atomic<xcb_atom_t> wmDeleteWindow{XCB_ATOM_NONE};

bool isCloseRequest(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
    return message->format == 32 && message->type == wmProtocols &&
           message->type != XCB_ATOM_NONE && message->data.data32[0] == wmDeleteWindow;
}

xcb_generic_event_t *seen(xcb_generic_event_t *event)
{
    if (event && isCloseRequest(event)) {
        const std::lock_guard<std::mutex> lock(armedMutex);
        if (armed)
            armed->closeRequested(
                reinterpret_cast<const xcb_client_message_event_t *>(event)->window);
    }
    return event;
}

template <class Function>
Function *next(const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

}  // namespace

CloseWatch::CloseWatch(std::chrono::milliseconds bound, int exitCode,
                       std::function<std::uintptr_t()> endingWindow)
    : m_bound(bound),
      m_exitCode(exitCode),
      m_endingWindow(std::move(endingWindow)),
      m_window(m_endingWindow()),
      m_heartbeat(new QTimer(this))
{
    if (QX11Info::isPlatformX11()) {
        xcb_connection_t *connection = QX11Info::connection();
        wmProtocols = internAtom(connection, "WM_PROTOCOLS");
        wmDeleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    }
    try {
        m_watcher = std::thread([this] { watch(); });
    } catch (const std::system_error &) {
        return;  // no thread to be had: a stuck UI thread keeps the process, as it would have
    }
    connect(m_heartbeat, &QTimer::timeout, this, [this] { beat(); });
    m_heartbeat->start(kBeat);
    const std::lock_guard<std::mutex> lock(armedMutex);
    armed = this;
}

CloseWatch::~CloseWatch()
{
    {
        const std::lock_guard<std::mutex> lock(armedMutex);
        if (armed == this)
            armed = nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_over = true;
    }
    m_changed.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

void CloseWatch::closeRequested(std::uintptr_t window)
{
    // A popup's close, or a dialog's, ends nothing.
    if (window == 0 || window != m_window)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closePending = true;
        m_closeAt = Clock::now();
    }
    m_changed.notify_all();
}

void CloseWatch::closeAwaitsPlayer(bool awaits)
{
    const std::lock_guard<std::mutex> lock(armedMutex);
    if (armed)
        armed->awaitPlayer(awaits);
}

void CloseWatch::awaitPlayer(bool awaits)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closePending = !awaits;
        m_closeAt = Clock::now();
    }
    m_changed.notify_all();
}

void CloseWatch::beat()
{
    // Kept current for the moment the UI thread stops beating: the home window, then the game's.
    m_window = m_endingWindow();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lastBeat = Clock::now();
}

void CloseWatch::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_over || m_closePending; });
        if (m_over)
            return;
        // Until the program has ended, `bound` without a beat since the close or the last beat,
        // whichever came later, ends the process: a beat alone does not mean that the close was
        // read, nor that the page's answer to it will be.
        const auto stuckAt = [this] { return std::max(m_lastBeat, m_closeAt) + m_bound; };
        while (!m_over && m_closePending && Clock::now() < stuckAt())
            m_changed.wait_until(lock, stuckAt());
        if (m_over || !m_closePending)
            continue;
        // The UI thread is inside something it does not return from, holding whatever it holds:
        // nothing may run any more but the process's end (see ShutdownBound).
        std::_Exit(m_exitCode);
    }
}

}  // namespace parvex::platform

// The toolkit reads the X connection on a thread of its own through these three; the
// executable exports them (see app/CMakeLists.txt), so that each event they return is looked
// at, and passed on untouched.
extern "C" {

xcb_generic_event_t *xcb_wait_for_event(xcb_connection_t *connection)
{
    static auto *const real =
        parvex::platform::next<xcb_generic_event_t *(xcb_connection_t *)>("xcb_wait_for_event");
    return parvex::platform::seen(real(connection));
}

xcb_generic_event_t *xcb_poll_for_event(xcb_connection_t *connection)
{
    static auto *const real =
        parvex::platform::next<xcb_generic_event_t *(xcb_connection_t *)>("xcb_poll_for_event");
    return parvex::platform::seen(real(connection));
}

xcb_generic_event_t *xcb_poll_for_queued_event(xcb_connection_t *connection)
{
    static auto *const real = parvex::platform::next<xcb_generic_event_t *(xcb_connection_t *)>(
        "xcb_poll_for_queued_event");
    return parvex::platform::seen(real(connection));
}

}
