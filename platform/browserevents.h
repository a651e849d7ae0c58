#pragma once
// What the browser control's events pass to the windows' handlers beyond what the engine tells
// it: the control makes these up in its forwarders, so that each handler keeps its event's
// argument list whatever the engine knows.

namespace parvex {

// How a new window opens, as the popup event names it. Of these, only new foreground tab, new
// background tab, popup and new window ever come: the engine knows those four kinds alone.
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

// The handle a handler that took a dialog over would answer it by. The engine gives none: a
// dialog taken over counts as dismissed, so no handler answers one.
struct DialogCallback {};

// Where a context menu was asked for, and what a drag carries: the engine tells neither, and no
// window looks.
struct ContextMenuParams {};
struct DragData {};

// What a drag allows, as the bits of the drag event's mask.
enum DragOperation : int { DragCopy = 1, DragLink = 2, DragMove = 16 };

}  // namespace parvex
