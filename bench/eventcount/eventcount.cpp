// Preloaded into a Qt peer of the benchmark: counts the wake-ups the browser engine asks of the
// UI thread. Qt WebEngine's message pump posts a QTimerEvent through QCoreApplication::postEvent
// each time the engine has a task for that thread; the count goes into the 8-byte file that
// PARVEX_BENCH_EVENTS names, which the benchmark reads while the peer runs.
#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t> *sharedCounter()
{
    static std::atomic<std::uint64_t> *const counter = []() -> std::atomic<std::uint64_t> * {
        const char *path = std::getenv("PARVEX_BENCH_EVENTS");
        if (!path)
            return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return nullptr;
        void *mapped = MAP_FAILED;
        if (ftruncate(fd, sizeof(std::uint64_t)) == 0)
            mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                          0);
        close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t> *>(mapped);
    }();
    return counter;
}

}  // namespace

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    using PostEvent = void (*)(QObject *, QEvent *, int);
    static const auto real = reinterpret_cast<PostEvent>(
        dlsym(RTLD_NEXT, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi"));
    if (event && event->type() == QEvent::Timer)
        if (std::atomic<std::uint64_t> *counter = sharedCounter())
            counter->fetch_add(1, std::memory_order_relaxed);
    real(receiver, event, priority);
}
