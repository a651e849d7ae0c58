#pragma once
#include "platform/frameextents.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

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
        Adopt(std::move(form));
        RunCreateEvent(*variable);
    }

    // Shows the main window and runs the message loop until Terminate or the main window closes.
    void Run();
    // Asks the message loop to end; the calling handler runs to its end.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Handles a failure that reached the message loop, a window or a browser event: the
    // framework's silent abort is dropped; otherwise OnException, or the standard error box.
    void HandleException(QObject *Sender, const std::exception &E);
    // The standard error box for a failure, captioned Title.
    void ShowException(const std::exception &E) const;

    // Makes sure the application's taskbar entry is shown for a window being shown.
    void ShowTaskbarEntry(TForm &form);

    TForm *MainForm() const { return m_mainForm; }
    // What the window manager said about the frames of this program's windows.
    platform::FrameExtents &Frames() { return m_frames; }
    // Destroys every window, newest first; each browser is stopped and closed.
    void DestroyForms();

    // Caption of the application's error boxes. Each window's own taskbar entry shows that
    // window's caption here, so neither this nor MainFormOnTaskBar changes an entry.
    QString Title;
    bool MainFormOnTaskBar = true;
    std::function<void(QObject *Sender, const std::exception &E)> OnException;

private:
    void Adopt(std::unique_ptr<TForm> form);
    void RunCreateEvent(TForm &form);

    int &m_argc;
    char **m_argv;
    std::unique_ptr<QApplication> m_app;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    bool m_terminated = false;
    platform::FrameExtents m_frames;
};

extern TApplication *Application;

// Runs a handler so that no failure escapes into the toolkit or the engine.
template <class Handler>
void Guarded(QObject *sender, Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        Application->HandleException(sender, e);
    } catch (...) {
        Application->HandleException(sender, std::runtime_error("Unknown failure"));
    }
}

}  // namespace parvex
