#pragma once

namespace parvex::engine {

// How a page asks for a new window, as the engine reports it. Qt already folds the click's
// modifiers into the kind: shift-click is a window, ctrl/middle-click a background tab,
// ctrl+shift-click a foreground tab.
enum class WindowKind { BrowserWindow = 0, BrowserTab = 1, Dialog = 2, BackgroundTab = 3 };

enum WindowOpenDisposition : int {
    WOD_UNKNOWN = 0,
    WOD_SUPPRESS_OPEN = 1,
    WOD_CURRENT_TAB = 2,
    WOD_SINGLETON_TAB = 3,
    WOD_NEW_FOREGROUND_TAB = 4,
    WOD_NEW_BACKGROUND_TAB = 5,
    WOD_NEW_POPUP = 6,
    WOD_NEW_WINDOW = 7,
    WOD_SAVE_TO_DISK = 8,
    WOD_OFF_THE_RECORD = 9,
    WOD_IGNORE_ACTION = 10,
};

constexpr int dispositionFor(WindowKind kind)
{
    switch (kind) {
    case WindowKind::BrowserTab:
        return WOD_NEW_FOREGROUND_TAB;
    case WindowKind::BackgroundTab:
        return WOD_NEW_BACKGROUND_TAB;
    case WindowKind::Dialog:
        return WOD_NEW_POPUP;
    case WindowKind::BrowserWindow:
        return WOD_NEW_WINDOW;
    default:
        return WOD_UNKNOWN;
    }
}

}  // namespace parvex::engine
