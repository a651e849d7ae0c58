#pragma once
#include <QMargins>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

namespace parvex::engine {

// Keeps a window a page opened for itself within the available area of its screen, frame
// included: where the page asks it to stand and how large, and again whenever the window
// manager's frame around it becomes known or changes, since a frame that arrives after the
// window was fitted would push it past the screen's edges.
class PopupPlacement : public QObject {
    Q_OBJECT

public:
    explicit PopupPlacement(QWidget *popup);

    // The page asks for these outer bounds (frame included).
    void place(const QRect &requested);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMargins frame() const;
    void fit(const QRect &requested);
    void refitForFrame();

    QWidget *m_popup;
    std::optional<QRect> m_requested;
    QMargins m_fittedFrame;
};

}  // namespace parvex::engine
