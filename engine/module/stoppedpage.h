#pragma once
#include <QWidget>

class QWebEngineView;

namespace parvex::engine {

// What a view shows once its page's renderer process has crashed or been killed, as a browser
// does: a short page in its place that says so and what the player can do about it. It takes
// the keyboard while it is up, as the view's child, so the view's key watcher still sees F5;
// the reload brings a renderer back and the page takes its place again.
class StoppedPage : public QWidget {
    Q_OBJECT

public:
    // What brings the player on, which the notice names: F5 in a window with the player's
    // keys, closing the window in one a page opened, which has none.
    enum class Remedy { Reload, CloseWindow };

    StoppedPage(QWebEngineView *view, Remedy remedy);

protected:
    // Follows the view's size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOverPage();
    void giveWayToPage();

    QWebEngineView *m_view;
};

}  // namespace parvex::engine
