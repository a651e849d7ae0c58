#include "platform/startupnotification.h"

#include <QX11Info>

#include <memory>

// The library's interface is declared unstable; the calls used here have not changed in years.
#define SN_API_NOT_YET_FROZEN
// Last: it brings Xlib, whose macros would clash with Qt's names.
#include <libsn/sn-launchee.h>

namespace parvex::platform {

namespace {

struct DisplayRelease {
    void operator()(SnDisplay *display) const { sn_display_unref(display); }
};
using StartupDisplay = std::unique_ptr<SnDisplay, DisplayRelease>;

struct LauncheeRelease {
    void operator()(SnLauncheeContext *launchee) const { sn_launchee_context_unref(launchee); }
};
using Launchee = std::unique_ptr<SnLauncheeContext, LauncheeRelease>;

}  // namespace

void completeStartup(const QByteArray &startupId)
{
    // No error traps: the library only interns atoms, sends to the root window and makes and
    // destroys a window of its own, none of which can fail for want of another client's window.
    const StartupDisplay display(sn_xcb_display_new(QX11Info::connection(), nullptr, nullptr));
    const Launchee launchee(
        sn_launchee_context_new(display.get(), QX11Info::appScreen(), startupId.constData()));
    sn_launchee_context_complete(launchee.get());
}

}  // namespace parvex::platform
