#pragma once
#include <memory>

class QAbstractNativeEventFilter;

namespace parvex::platform {

// While a modal dialog is up (a page's alert, a file chooser, a colour picker, each with an
// event loop of its own), the toolkit drops the window manager's close of every window the
// dialog blocks. A window of the client's is closed all the same, as its close button asks: its
// close handling runs, and ending the program ends the dialog's loop too. Null where the display
// is no X11 one.
std::unique_ptr<QAbstractNativeEventFilter> closeThroughModalDialogs();

}  // namespace parvex::platform
