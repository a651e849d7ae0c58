#pragma once
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace parvex {

namespace platform {

// A control with work to do once its window is built from its layout: a browser control makes
// its browser then.
class LayoutControl {
public:
    virtual ~LayoutControl() = default;
    virtual void layoutLoaded() = 0;
};

// An event handler that calls `method` on `object` with the event's own arguments, so that a
// window binds its handlers the way it names them: OnCreate = handler(this, &TMain::FormCreate).
// The compiler checks that the method takes exactly what the event passes.
template <class Object, class... Args>
auto handler(Object *object, void (Object::*method)(Args...))
{
    return [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
}

}  // namespace platform

// Where a window of `size` starts so as to stand centred in `screen`: the odd pixel, if any,
// goes to the right or bottom, and the division truncates toward zero as integers do.
constexpr int centredStart(int screen, int size)
{
    return (screen - size) / 2;
}

// Where a window of outer size `outer` starts so as to stand centred on a screen whose geometry
// on the desktop is `screen`.
inline QPoint centredOrigin(const QRect &screen, const QSize &outer)
{
    return screen.topLeft() + QPoint(centredStart(screen.width(), outer.width()),
                                     centredStart(screen.height(), outer.height()));
}

// A window built from a stored layout. Left, Top, Width and Height are its outer bounds, frame
// included; the size limits of the layout hold the outer size too. The frame is the window
// manager's: it is asked for before the window is first shown, and where the window manager
// does not answer, the bounds are laid again with the real frame once the window is mapped.
class TForm : public QWidget {
    Q_OBJECT

public:
    TForm();
    ~TForm() override;

    int Left() const { return outerBounds().left(); }
    int Top() const { return outerBounds().top(); }
    int Width() const { return outerBounds().width(); }
    int Height() const { return outerBounds().height(); }
    void setLeft(int left);
    void setTop(int top);

    // Centres the window on the primary screen, wherever that stands on the desktop, by its
    // outer size.
    void centreOnScreen();

    void setCaption(const QString &caption) { setWindowTitle(caption); }

    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }

    // Runs once the window is built from its layout.
    std::function<void(QObject *Sender)> OnCreate;
    // Runs each time the window becomes visible.
    std::function<void(QObject *Sender)> OnShow;
    // Runs when the window is asked to close; clearing CanClose refuses the close.
    std::function<void(QObject *Sender, bool &CanClose)> OnCloseQuery;

signals:
    // The window was closed: asked, and not refused.
    void closed();

protected:
    // Builds the window from its generated layout, then lays out its controls and tells those
    // that wait for it (the browsers are made then).
    template <class Ui>
    void loadLayout(Ui &ui)
    {
        ui.setupUi(this);
        layoutLoaded();
    }

    // Qt events
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct AnchoredControl {
        QWidget *control;
        QRect designed;
    };

    void layoutLoaded();
    void readBorderIcons();
    void readSizeLimits();
    void readAnchors();
    void learnFrame();
    void adoptFrame(const QMargins &frame);
    void tellLayoutControls();
    QSize clampOuter(QSize outer) const;
    QRect outerBounds() const;
    void setBounds(QRect bounds);
    void applyBounds();
    void followFrame();

    QRect m_bounds;
    QSize m_designedClient;
    QSize m_minOuter;
    QSize m_maxOuter;
    QMargins m_frame;
    bool m_frameKnown = false;
    std::vector<AnchoredControl> m_anchored;
};

}  // namespace parvex
