#include "platform/frameextents.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QX11Info>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace parvex::platform {

namespace {

template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto reply = owned(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool readExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents, QMargins &out)
{
    auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
    return true;
}

}  // namespace

QMargins requestFrameExtents(QWidget &window)
{
    if (!QX11Info::isPlatformX11())
        return {};
    xcb_connection_t *c = QX11Info::connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, QX11Info::appRootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);

    // A window manager that supports the request answers within a few round trips; one that
    // does not never will, so the wait is short.
    QMargins margins;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 250) {
        if (readExtents(c, id, extents, margins)) {
            // The window manager speaks in device pixels; Qt's geometry is scaled.
            const qreal ratio = window.devicePixelRatioF();
            return QMargins(qRound(margins.left() / ratio), qRound(margins.top() / ratio),
                            qRound(margins.right() / ratio), qRound(margins.bottom() / ratio));
        }
        QThread::msleep(5);
    }
    return {};
}

}  // namespace parvex::platform
