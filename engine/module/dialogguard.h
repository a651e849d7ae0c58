#pragma once
#include "engine/api/engineapi.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace parvex::engine {

// Keeps the engine's own windows, such as its colour picker, from appearing over a view whose
// client refuses them. The engine makes them as dialogs of the view and opens them itself, so
// they are caught as they are made: each is given no native window of the platform, kept off
// the screen when it is shown, and turned down at once, as if the player had closed it.
class DialogGuard : public QObject {
    Q_OBJECT

public:
    // Watches view, as its child.
    DialogGuard(QWidget *view, Browser *browser, BrowserClient *client);
    ~DialogGuard() override;

    // Lets the dialogs made while it lives through: the engine's leave-page question.
    class Exemption {
    public:
        explicit Exemption(DialogGuard *guard);
        ~Exemption();
        Exemption(const Exemption &) = delete;
        Exemption &operator=(const Exemption &) = delete;

    private:
        // The guard goes with its view, which may close while the dialog is up.
        QPointer<DialogGuard> m_guard;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void catchDialog(QWidget *dialog);
    void turnDown(QWidget *dialog);
    void release(QObject *dialog);

    QWidget *m_view;
    Browser *m_browser;
    BrowserClient *m_client;
    int m_exemptions = 0;
    // Dialogs made but not yet shown; while there are any, Qt's platform dialogs are off.
    QSet<QObject *> m_caught;
    bool m_nativeDialogsWereOff = false;
};

}  // namespace parvex::engine
