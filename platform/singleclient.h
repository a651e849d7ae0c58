#pragma once
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QThread;
class QWidget;

namespace parvex::platform {

class HandOverServer;

// One client per user and X display. A start while a client runs hands over to it, and that one
// brings its current window forward; the start then ends. The running client listens on a local
// socket in the user's runtime directory, named for the user and the display, on a thread of its
// own, so that it answers while its UI thread is still busy starting up. Its runtime directory
// is $XDG_RUNTIME_DIR or, where that is missing or not the user's alone, a private one of theirs
// (see socketDirectory).
class SingleClient {
public:
    SingleClient();
    ~SingleClient();
    SingleClient(const SingleClient &) = delete;
    SingleClient &operator=(const SingleClient &) = delete;

    // Asks a running client to come forward, handing it this start's startup-notification id
    // (or, without one, the X server's time now) so that the window manager lets it take the
    // focus. True when one did; otherwise this start becomes the client later starts hand
    // over to, each of them bringing the window `currentWindow` names forward (none: nothing
    // happens, the window is still to come).
    bool handOverOrListen(std::function<QWidget *()> currentWindow);
    // Takes no more hand-overs, from the moment the windows are gone: a start then runs as a
    // first start, also one that asked while the last window was closing.
    void stopListening();

private:
    // The socket's name for this user and display, the same however $DISPLAY spells it.
    static QString socketName();
    bool handOver(const QString &path);
    void listen(const QString &path, std::function<QWidget *()> currentWindow);

    std::unique_ptr<QThread> m_thread;
    HandOverServer *m_server = nullptr;  // lives on m_thread
    std::unique_ptr<QObject> m_closeWatch;
};

}  // namespace parvex::platform
