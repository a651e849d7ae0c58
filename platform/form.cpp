#include "platform/form.h"

#include "platform/application.h"
#include "platform/screen.h"
#include "platform/tchromium.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

namespace parvex {

namespace {

constexpr int QWidgetSizeMax = (1 << 24) - 1;

QSize frameExtent(const QMargins &m)
{
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

}  // namespace

TForm::TForm() : QWidget(nullptr), m_frame(Application->Frames().Last()) {}

TForm::~TForm() = default;

void TForm::Loaded()
{
    m_designedClient = size();
    ReadBorderIcons();
    ReadSizeLimits();
    ReadAnchors();
    SetBounds(QRect(pos(), ClampOuter(m_designedClient + frameExtent(m_frame))));
    LearnFrame();
    CreateBrowsers();
}

void TForm::ReadBorderIcons()
{
    const QVariant icons = property("borderIcons");
    if (!icons.isValid())
        return;
    const QStringList names = icons.toString().split(',', Qt::SkipEmptyParts);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint;
    if (names.contains("systemMenu"))
        flags |= Qt::WindowSystemMenuHint;
    if (names.contains("minimize"))
        flags |= Qt::WindowMinimizeButtonHint;
    if (names.contains("maximize"))
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void TForm::ReadSizeLimits()
{
    // A layout's limits hold the outer size; Qt's own apply to the client area, so they are
    // kept apart and handed to Qt net of the frame.
    const QVariant minimum = property("outerMinimumSize");
    const QVariant maximum = property("outerMaximumSize");
    m_minOuter = minimum.isValid() ? minimum.toSize() : QSize(0, 0);
    m_maxOuter = maximum.isValid() ? maximum.toSize() : QSize(QWidgetSizeMax, QWidgetSizeMax);
}

void TForm::ReadAnchors()
{
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = control->property("anchors");
        if (anchors.isValid())
            m_anchored.push_back(
                {control, control->geometry(), platform::Anchors::Parse(anchors.toString())});
    }
}

void TForm::CreateBrowsers()
{
    for (TChromium *browser : findChildren<TChromium *>())
        browser->Loaded();
}

QSize TForm::ClampOuter(QSize outer) const
{
    return outer.expandedTo(m_minOuter).boundedTo(m_maxOuter);
}

void TForm::LearnFrame()
{
    // Asked once the size hints are set, since they decide whether the frame has resize
    // handles. The designed client area is kept unless the size limits hold the outer size.
    const QMargins frame = Application->Frames().Request(*this);
    if (frame.isNull() || frame == m_frame)
        return;
    const QSize client = m_bounds.size() - frameExtent(m_frame);
    m_frame = frame;
    Application->Frames().Seen(frame);
    SetBounds(QRect(m_bounds.topLeft(), ClampOuter(client + frameExtent(frame))));
}

QRect TForm::Bounds() const
{
    // Once the window is up with its real frame, where it stands is what counts: the user may
    // have moved or resized it.
    return isVisible() && m_frameKnown ? frameGeometry() : m_bounds;
}

void TForm::SetLeft(int left)
{
    const QRect b = Bounds();
    SetBounds(QRect(left, b.top(), b.width(), b.height()));
}

void TForm::SetTop(int top)
{
    const QRect b = Bounds();
    SetBounds(QRect(b.left(), top, b.width(), b.height()));
}

void TForm::SetWidth(int width)
{
    const QRect b = Bounds();
    SetBounds(QRect(b.topLeft(), ClampOuter(QSize(width, b.height()))));
}

void TForm::SetHeight(int height)
{
    const QRect b = Bounds();
    SetBounds(QRect(b.topLeft(), ClampOuter(QSize(b.width(), height))));
}

void TForm::SetBounds(QRect bounds)
{
    m_bounds = bounds;
    ApplyBounds();
}

void TForm::ApplyBounds()
{
    const QSize frame = frameExtent(m_frame);
    const QSize client = m_bounds.size() - frame;
    setMinimumSize(m_minOuter.isEmpty() ? QSize(0, 0) : (m_minOuter - frame).expandedTo({0, 0}));
    setMaximumSize(m_maxOuter.width() >= QWidgetSizeMax
                       ? QSize(QWidgetSizeMax, QWidgetSizeMax)
                       : (m_maxOuter - frame).expandedTo({0, 0}));
    // setGeometry places the client area itself, so the frame lands on the outer bounds.
    setGeometry(QRect(m_bounds.topLeft() + QPoint(m_frame.left(), m_frame.top()), client));
}

void TForm::FollowFrame()
{
    if (!isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull() || frame == m_frame) {
        m_frameKnown = m_frameKnown || !frame.isNull();
        return;
    }
    if (m_frameKnown)
        m_bounds = frameGeometry();
    m_frame = frame;
    m_frameKnown = true;
    Application->Frames().Seen(frame);
    ApplyBounds();
}

void TForm::CentreOnScreen()
{
    SetLeft(CentredStart(Screen->Width(), Width()));
    SetTop(CentredStart(Screen->Height(), Height()));
}

void TForm::Show()
{
    show();
}

void TForm::Hide()
{
    hide();
}

bool TForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        FollowFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame arrives some time after the window is mapped, not always with an event of
    // its own: look again shortly.
    for (int delay : {50, 200, 500})
        QTimer::singleShot(delay, this, [this] { FollowFrame(); });
    if (!event->spontaneous() && OnShow)
        OnShow(this);
}

void TForm::hideEvent(QHideEvent *event)
{
    if (m_frameKnown && !event->spontaneous())
        m_bounds = frameGeometry();
    QWidget::hideEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const AnchoredControl &a : m_anchored)
        a.control->setGeometry(
            platform::AnchoredGeometry(a.designed, m_designedClient, size(), a.anchors));
}

}  // namespace parvex
