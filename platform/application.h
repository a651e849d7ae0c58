#pragma once
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractNativeEventFilter;
class QApplication;
class QObject;

namespace parvex {

class TForm;

// The application object: owns every window from its creation to exit, runs the message loop
// and decides what a failure that reaches it means.
class TApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Sets the toolkit up; nothing can be shown before.
    void Initialize();

    // Makes a window: the variable is set, the window is built from its stored layout and its
    // creation event runs. When building fails the variable is emptied and the failure passes
    // on; a failure of the creation event is handled here and creation completes.
    template <class Form>
    void CreateForm(Form *&variable)
    {
        variable = nullptr;
        auto form = std::make_unique<Form>();
        variable = form.get();
        adopt(std::move(form));
        runCreateEvent(*variable);
    }

    // Shows the main window and runs the message loop until Terminate or the main window closes.
    void Run();
    // Asks the message loop to end; the calling handler runs to its end.
    void Terminate();

    // Handles a failure that reached the message loop, a window or a browser event: OnException,
    // or the standard error box.
    void handleException(QObject *Sender, const std::exception &E);
    // The standard error box for a failure, captioned Title.
    void showException(const std::exception &E) const;

    // Makes sure the application's taskbar entry is shown for a window being shown.
    void showTaskbarEntry(TForm &form);

    // The window the player has in front of them: the newest one shown (minimized or not), or
    // null before any is.
    TForm *currentForm() const;
    // Takes every window of the process off the screen at once, the engine's own included.
    void hideWindows();
    // Destroys every window, newest first; each browser is stopped and closed.
    void destroyForms();

    // Caption of the application's error boxes. Each window's own taskbar entry shows that
    // window's caption here, so neither this nor MainFormOnTaskBar changes an entry.
    QString Title;
    bool MainFormOnTaskBar = true;
    std::function<void(QObject *Sender, const std::exception &E)> OnException;

private:
    void adopt(std::unique_ptr<TForm> form);
    void runCreateEvent(TForm &form);

    int &m_argc;
    char **m_argv;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QAbstractNativeEventFilter> m_modalClose;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    bool m_terminated = false;
};

extern TApplication *Application;

}  // namespace parvex
