#pragma once
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace parvex::engine {

// A close asked of a page, until the page lets it go: it does when it closes in answer, or gives
// no answer within the bound. While its leave-page question is up the bound does not run, since
// the player takes their time over it; "leave" lets the close go on, "stay" ends the request.
// Whoever bounds the close from outside hears when it comes to wait on the player, and when it
// goes on again.
class CloseRequest : public QObject {
    Q_OBJECT

public:
    // allowed runs once for each request the page lets go; awaitsPlayer(true) when the request
    // comes to wait on the player's answer, awaitsPlayer(false) when they chose to leave.
    CloseRequest(std::chrono::milliseconds bound, std::function<void()> allowed,
                 std::function<void(bool)> awaitsPlayer);

    // A close is asked for.
    void start();
    // The page closes: in answer to a close asked for, or of its own accord (window.close()),
    // which is none of ours.
    void pageClosed();
    // The page's leave-page question is up, and the player's answer to it.
    void questionAsked();
    void questionAnswered(bool leave);

private:
    void allow();

    std::function<void()> m_allowed;
    std::function<void(bool)> m_awaitsPlayer;
    bool m_closing = false;
    QTimer m_bound;
};

}  // namespace parvex::engine
