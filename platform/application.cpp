#include "platform/application.h"

#include "platform/displayplatform.h"
#include "platform/errorbox.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/modalclose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QIcon>

namespace parvex {

TApplication *Application = nullptr;

namespace {

// Catches at the one place every event passes, so that no failure unwinds through Qt.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = false;
        guarded(receiver, [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/parvex/icon/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

TApplication::TApplication(int &argc, char **argv) : m_argc(argc), m_argv(argv)
{
    Application = this;
}

TApplication::~TApplication()
{
    destroyForms();
    if (m_modalClose)
        m_app->removeNativeEventFilter(m_modalClose.get());
    m_app.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // The client places its windows itself and sizes them with their frames, both of which
    // Wayland leaves to the compositor: it runs on X11 (XWayland in a Wayland session).
    qputenv("QT_QPA_PLATFORM", platform::displayPlatform(qgetenv("QT_QPA_PLATFORM")));
    // The engine lives in a library loaded later; it needs contexts shared from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Layouts are designed at 96 dpi; Qt scales them to the monitor's density.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    m_app = std::make_unique<GuardedApplication>(m_argc, m_argv);
    // Windows end the program through their own close handling, not through Qt's.
    m_app->setQuitOnLastWindowClosed(false);
    m_app->setWindowIcon(applicationIcon());
    m_modalClose = platform::closeThroughModalDialogs();
    if (m_modalClose)
        m_app->installNativeEventFilter(m_modalClose.get());
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    if (!m_mainForm) {
        m_mainForm = form.get();
        // Closing the main window ends the program.
        QObject::connect(m_mainForm, &TForm::closed, m_app.get(), [this] { Terminate(); });
    }
    m_forms.push_back(std::move(form));
}

void TApplication::runCreateEvent(TForm &form)
{
    if (form.OnCreate)
        guarded(&form, [&form] { form.OnCreate(&form); });
}

void TApplication::Run()
{
    if (m_terminated || !m_mainForm)
        return;
    m_mainForm->Show();
    if (!m_terminated)
        m_app->exec();
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::handleException(QObject *Sender, const std::exception &E)
{
    if (!OnException) {
        showException(E);
        return;
    }
    try {
        OnException(Sender, E);
    } catch (...) {
        // The policy itself failed: nothing sensible is left but ending the program.
        Terminate();
    }
}

void TApplication::showException(const std::exception &E) const
{
    platform::showErrorBox(Title, platform::errorBoxMessage(E));
}

void TApplication::showTaskbarEntry(TForm &form)
{
    // Each window carries its own taskbar entry here; making it the active window is what
    // brings that entry forward.
    form.raise();
    form.activateWindow();
}

TForm *TApplication::currentForm() const
{
    for (auto form = m_forms.rbegin(); form != m_forms.rend(); ++form)
        if ((*form)->isVisible())
            return form->get();
    return nullptr;
}

void TApplication::hideWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
}

void TApplication::destroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    m_mainForm = nullptr;
}

}  // namespace parvex
