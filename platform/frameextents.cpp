#include "platform/frameextents.h"

#include <QDeadlineTimer>
#include <QWidget>
#include <QX11Info>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

// Last: its macros would clash with Qt's names.
#include <X11/Xlib.h>

namespace parvex::platform {

namespace {

// A window manager that supports the request answers within a few round trips; one that does
// not never will, so the wait is short.
constexpr int kAnswerWaitMs = 250;

struct ConnectionDeleter {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

struct EventDeleter {
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventDeleter>;

// A connection of its own to the toolkit's display, and its default screen: the events the
// request waits for are its own, and none is taken from the toolkit.
struct OwnDisplay {
    Connection connection;
    int screen = 0;
};

std::optional<OwnDisplay> connectToDisplay()
{
    Display *display = QX11Info::display();
    OwnDisplay own;
    own.connection.reset(xcb_connect(display ? DisplayString(display) : nullptr, &own.screen));
    if (xcb_connection_has_error(own.connection.get()))
        return std::nullopt;
    return own;
}

// The window manager's atoms on one connection, interned in one round trip.
class Ewmh {
public:
    explicit Ewmh(xcb_connection_t *c)
    {
        if (xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(c, &m_ewmh))
            m_interned = xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr);
    }
    ~Ewmh()
    {
        // A failed interning has already let go of what it held.
        if (m_interned)
            xcb_ewmh_connection_wipe(&m_ewmh);
    }
    Ewmh(const Ewmh &) = delete;
    Ewmh &operator=(const Ewmh &) = delete;

    bool hasScreen(int screen) const
    {
        return m_interned && screen >= 0 && screen < m_ewmh.nb_screens;
    }
    xcb_ewmh_connection_t *get() { return &m_ewmh; }

private:
    xcb_ewmh_connection_t m_ewmh{};
    bool m_interned = false;
};

std::optional<QMargins> readExtents(Ewmh &ewmh, xcb_window_t window)
{
    xcb_ewmh_get_extents_reply_t extents{};
    if (!xcb_ewmh_get_frame_extents_reply(
            ewmh.get(), xcb_ewmh_get_frame_extents(ewmh.get(), window), &extents, nullptr))
        return std::nullopt;
    return QMargins(int(extents.left), int(extents.top), int(extents.right), int(extents.bottom));
}

void selectEvents(xcb_connection_t *c, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

// Blocks until the window's frame property changes; false once the deadline has passed.
bool waitForChange(Ewmh &ewmh, xcb_window_t window, const QDeadlineTimer &deadline)
{
    xcb_connection_t *c = ewmh.get()->connection;
    for (;;) {
        while (const Event event{xcb_poll_for_event(c)}) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (notify->window == window && notify->atom == ewmh.get()->_NET_FRAME_EXTENTS)
                return true;
        }
        if (xcb_connection_has_error(c) || deadline.hasExpired())
            return false;
        pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
        const int ready = poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The frame in device pixels, once the window manager has set it on the window.
std::optional<QMargins> frameInDevicePixels(xcb_window_t window)
{
    std::optional<OwnDisplay> display = connectToDisplay();
    if (!display)
        return std::nullopt;
    xcb_connection_t *c = display->connection.get();
    Ewmh ewmh(c);
    if (!ewmh.hasScreen(display->screen))
        return std::nullopt;
    // Watched before it is asked for, so that the answer cannot slip in between.
    selectEvents(c, window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_ewmh_request_frame_extents(ewmh.get(), display->screen, window);
    xcb_flush(c);
    const QDeadlineTimer deadline(kAnswerWaitMs);
    std::optional<QMargins> frame = readExtents(ewmh, window);
    while (!frame && waitForChange(ewmh, window, deadline))
        frame = readExtents(ewmh, window);
    return frame;
}

}  // namespace

QMargins requestFrameExtents(QWidget &window)
{
    if (!QX11Info::isPlatformX11())
        return {};
    const auto frame = frameInDevicePixels(static_cast<xcb_window_t>(window.winId()));
    if (!frame)
        return {};
    // The window manager speaks in device pixels; Qt's geometry is scaled.
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio),
                    qRound(frame->right() / ratio), qRound(frame->bottom() / ratio));
}

}  // namespace parvex::platform
