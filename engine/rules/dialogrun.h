#pragma once

namespace parvex::engine {

// The dialogs one page has raised since it last navigated, and whether the player stopped it
// raising more, as browsers let them once a page raises a second one.
class DialogRun {
public:
    // Whether the player stopped this page's dialogs: they then return at once, unseen.
    bool stopped() const;
    // A dialog is about to be shown; whether it offers the player to stop the ones after it.
    bool show();
    // The player chose to see no more dialogs from this page.
    void stop();
    // The page went to another document: its run starts again.
    void navigated();

private:
    int m_shown = 0;
    bool m_stopped = false;
};

}  // namespace parvex::engine
