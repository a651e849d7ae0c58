#include "platform/frameextents.h"

#include <QDeadlineTimer>
#include <QWidget>
#include <QX11Info>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

// Last: its macros would clash with Qt's names.
#include <X11/Xlib.h>

namespace parvex::platform {

namespace {

// A window manager that supports the request answers within a few round trips; one that does
// not never will, so the wait is short.
constexpr int kAnswerWaitMs = 250;

template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

struct ConnectionDeleter {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// A connection of its own to the toolkit's display: the events the request waits for are its
// own, and none is taken from the toolkit.
Connection connectToDisplay()
{
    Display *display = QX11Info::display();
    Connection c(xcb_connect(display ? DisplayString(display) : nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
        return nullptr;
    return c;
}

std::optional<xcb_atom_t> atom(xcb_connection_t *c, const char *name)
{
    auto reply = owned(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? std::optional(reply->atom) : std::nullopt;
}

std::optional<QMargins> readExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
}

void selectEvents(xcb_connection_t *c, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

void sendRequest(xcb_connection_t *c, xcb_window_t window, xcb_window_t root, xcb_atom_t request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

// Blocks until the window's frame property changes; false once the deadline has passed.
bool waitForChange(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents,
                   const QDeadlineTimer &deadline)
{
    for (;;) {
        while (auto event = owned(xcb_poll_for_event(c))) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (notify->window == window && notify->atom == extents)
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
std::optional<QMargins> frameInDevicePixels(xcb_window_t window, xcb_window_t root)
{
    const Connection connection = connectToDisplay();
    xcb_connection_t *c = connection.get();
    if (!c)
        return std::nullopt;
    const auto request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!request || !extents)
        return std::nullopt;
    // Watched before it is asked for, so that the answer cannot slip in between.
    selectEvents(c, window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    sendRequest(c, window, root, *request);
    const QDeadlineTimer deadline(kAnswerWaitMs);
    std::optional<QMargins> frame = readExtents(c, window, *extents);
    while (!frame && waitForChange(c, window, *extents, deadline))
        frame = readExtents(c, window, *extents);
    return frame;
}

}  // namespace

QMargins requestFrameExtents(QWidget &window)
{
    if (!QX11Info::isPlatformX11())
        return {};
    const auto frame = frameInDevicePixels(static_cast<xcb_window_t>(window.winId()),
                                           static_cast<xcb_window_t>(QX11Info::appRootWindow()));
    if (!frame)
        return {};
    // The window manager speaks in device pixels; Qt's geometry is scaled.
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio),
                    qRound(frame->right() / ratio), qRound(frame->bottom() / ratio));
}

}  // namespace parvex::platform
