#include "platform/form.h"

#include "base/failure.h"
#include "platform/frameextents.h"
#include "platform/guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace parvex {

namespace {

constexpr int QWidgetSizeMax = (1 << 24) - 1;

QSize frameExtent(const QMargins &m)
{
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

}  // namespace

TForm::TForm() : QWidget(nullptr) {}

TForm::~TForm() = default;

void TForm::layoutLoaded()
{
    m_designedClient = size();
    readBorderIcons();
    readSizeLimits();
    readAnchors();
    setBounds(QRect(pos(), clampOuter(m_designedClient + frameExtent(m_frame))));
    learnFrame();
    tellLayoutControls();
}

void TForm::readBorderIcons()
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

void TForm::readSizeLimits()
{
    // A layout's limits hold the outer size; Qt's own apply to the client area, so they are
    // kept apart and handed to Qt net of the frame.
    const QVariant minimum = property("outerMinimumSize");
    const QVariant maximum = property("outerMaximumSize");
    m_minOuter = minimum.isValid() ? minimum.toSize() : QSize(0, 0);
    m_maxOuter = maximum.isValid() ? maximum.toSize() : QSize(QWidgetSizeMax, QWidgetSizeMax);
}

void TForm::readAnchors()
{
    // Anchoring in a layout means all four sides: the control keeps its distances to the
    // window's edges. No layout asks for any other kind, so no other kind is built.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = control->property("anchors");
        if (!anchors.isValid())
            continue;
        if (anchors.toString() != QLatin1String("left,top,right,bottom"))
            throw Failure("Control " + control->objectName().toStdString() +
                          " is anchored to other than all four sides");
        m_anchored.push_back({control, control->geometry()});
    }
}

void TForm::tellLayoutControls()
{
    for (QWidget *child : findChildren<QWidget *>())
        if (auto *control = dynamic_cast<platform::LayoutControl *>(child))
            control->layoutLoaded();
}

QSize TForm::clampOuter(QSize outer) const
{
    return outer.expandedTo(m_minOuter).boundedTo(m_maxOuter);
}

void TForm::learnFrame()
{
    // Asked once the size hints are set, since they decide whether the frame has resize
    // handles.
    const QMargins frame = platform::requestFrameExtents(*this);
    if (!frame.isNull())
        adoptFrame(frame);
}

void TForm::adoptFrame(const QMargins &frame)
{
    // The designed client area is kept unless the size limits hold the outer size.
    if (frame == m_frame)
        return;
    const QSize client = m_bounds.size() - frameExtent(m_frame);
    m_frame = frame;
    setBounds(QRect(m_bounds.topLeft(), clampOuter(client + frameExtent(frame))));
}

QRect TForm::outerBounds() const
{
    // Once the window is up with its real frame, where it stands is what counts: the user may
    // have moved or resized it.
    return isVisible() && m_frameKnown ? frameGeometry() : m_bounds;
}

void TForm::setLeft(int left)
{
    const QRect b = outerBounds();
    setBounds(QRect(left, b.top(), b.width(), b.height()));
}

void TForm::setTop(int top)
{
    const QRect b = outerBounds();
    setBounds(QRect(b.left(), top, b.width(), b.height()));
}

void TForm::setBounds(QRect bounds)
{
    m_bounds = bounds;
    applyBounds();
}

void TForm::applyBounds()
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

void TForm::followFrame()
{
    if (!isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    if (!m_frameKnown) {
        // The first frame seen on the mapped window: the one asked for ahead, unless the window
        // manager did not answer.
        m_frameKnown = true;
        adoptFrame(frame);
        return;
    }
    if (frame == m_frame)
        return;
    m_bounds = frameGeometry();
    m_frame = frame;
    applyBounds();
}

void TForm::centreOnScreen()
{
    // The primary screen need not start at the desktop's origin when there are several.
    const QPoint origin =
        centredOrigin(QGuiApplication::primaryScreen()->geometry(), QSize(Width(), Height()));
    setLeft(origin.x());
    setTop(origin.y());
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
        followFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && OnShow)
        guarded(this, [this] { OnShow(this); });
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
    // A close query that fails refuses the close, as one that says no does.
    if (OnCloseQuery && !guarded(this, [&] { OnCloseQuery(this, canClose); }))
        canClose = false;
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize growth = size() - m_designedClient;
    for (const AnchoredControl &a : m_anchored)
        a.control->setGeometry(a.designed.adjusted(0, 0, growth.width(), growth.height()));
}

}  // namespace parvex
