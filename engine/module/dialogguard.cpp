#include "engine/module/dialogguard.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace parvex::engine {

DialogGuard::DialogGuard(QWidget *view, Browser *browser, BrowserClient *client)
    : QObject(view), m_view(view), m_browser(browser), m_client(client)
{
    view->installEventFilter(this);
}

DialogGuard::~DialogGuard()
{
    const QSet<QObject *> caught = m_caught;
    for (QObject *dialog : caught)
        release(dialog);
}

DialogGuard::Exemption::Exemption(DialogGuard *guard) : m_guard(guard)
{
    if (m_guard)
        ++m_guard->m_exemptions;
}

DialogGuard::Exemption::~Exemption()
{
    if (m_guard)
        --m_guard->m_exemptions;
}

bool DialogGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        // The child is only being made: its own class is not known yet, but its window flags
        // are, and the dialog decides on a platform dialog while it is made.
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && m_exemptions == 0) {
                auto *widget = static_cast<QWidget *>(child);
                if (widget->windowType() == Qt::Dialog && m_client &&
                    m_client->onNativeDialog(*m_browser, NativeDialog::Window))
                    catchDialog(widget);
            }
        }
        return false;
    }
    if (event->type() == QEvent::Show && m_caught.contains(watched)) {
        // Sent before the window is mapped: kept off the screen, it never appears.
        turnDown(static_cast<QWidget *>(watched));
    }
    return false;
}

void DialogGuard::catchDialog(QWidget *dialog)
{
    if (m_caught.isEmpty()) {
        m_nativeDialogsWereOff = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    }
    m_caught.insert(dialog);
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &DialogGuard::release);
}

void DialogGuard::turnDown(QWidget *dialog)
{
    // Not modal either: a window kept off the screen would block the others for good, since
    // Qt lifts a window's modality only when it hides a window it really showed.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    release(dialog);
    // Once its opener is done with it, as a player's "Cancel" would.
    QTimer::singleShot(0, dialog, [dialog] {
        if (auto *asDialog = qobject_cast<QDialog *>(dialog))
            asDialog->reject();
        else
            dialog->close();
    });
}

void DialogGuard::release(QObject *dialog)
{
    if (!m_caught.remove(dialog))
        return;
    dialog->removeEventFilter(this);
    if (m_caught.isEmpty())
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, m_nativeDialogsWereOff);
}

}  // namespace parvex::engine
