#include "platform/popupdisposition.h"

#include <QWebEnginePage>

namespace parvex::platform {
namespace {

// The engine library casts Qt's window type straight into WindowKind.
static_assert(int(WindowKind::BrowserWindow) == QWebEnginePage::WebBrowserWindow);
static_assert(int(WindowKind::BrowserTab) == QWebEnginePage::WebBrowserTab);
static_assert(int(WindowKind::Dialog) == QWebEnginePage::WebDialog);
static_assert(int(WindowKind::BackgroundTab) == QWebEnginePage::WebBrowserBackgroundTab);
// What each kind of new window then does in the home page is seen from outside: the lockdown
// end-to-end test opens every kind and sees none of them open.

}  // namespace
}  // namespace parvex::platform
