#include "platform/modalclose.h"

#include "platform/form.h"
#include "platform/xcbatom.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QX11Info>

namespace parvex::platform {

namespace {

class CloseThroughModalDialogs : public QAbstractNativeEventFilter {
public:
    explicit CloseThroughModalDialogs(xcb_connection_t *c)
        : m_protocols(internAtom(c, "WM_PROTOCOLS")),
          m_deleteWindow(internAtom(c, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = static_cast<const xcb_client_message_event_t *>(message);
        if (request->format != 32 || request->type != m_protocols ||
            request->data.data32[0] != m_deleteWindow)
            return false;
        TForm *form = qobject_cast<TForm *>(QWidget::find(request->window));
        QWidget *modal = QApplication::activeModalWidget();
        if (!form || !modal || modal == form)
            return false;
        // After this event, not inside the toolkit's handling of it.
        QMetaObject::invokeMethod(form, [form] { form->close(); }, Qt::QueuedConnection);
        return true;
    }

private:
    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> closeThroughModalDialogs()
{
    if (!QX11Info::isPlatformX11() || !QX11Info::connection())
        return nullptr;
    return std::make_unique<CloseThroughModalDialogs>(QX11Info::connection());
}

}  // namespace parvex::platform
