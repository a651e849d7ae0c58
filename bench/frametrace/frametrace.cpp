// Preloaded into a Qt peer of the benchmark (bench/run --trace): stamps each step of a frame's way
// from the engine to the X server on CLOCK_REALTIME, the clock the screen probe and the pages
// stamp with, into the file PARVEX_BENCH_TRACE names, which the benchmark reads while the peer
// runs. Only calls from one Qt library into another can be caught so (Qt links its own calls
// within a library directly), and these are such calls:
//   update     QQuickItem::update() from Qt WebEngine's view: the engine has a frame for it;
//   sync       QQuickRenderControl::sync() from QQuickWidget: the scene graph takes the frame;
//   render     QQuickRenderControl::render() from QQuickWidget, at its start and at its end;
//   flush      QBackingStore::flush() from Qt Widgets: the window's backing store goes out;
//   put        xcb_shm_put_image() from Qt's X platform: the image is sent to the X server;
//   swap       glXSwapBuffers(), where a window is drawn with OpenGL instead.
//
// The file: a 64-bit count of the entries written, then entries of 16 bytes (nanoseconds, kind),
// a ring of Capacity entries.
#include <QBackingStore>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

enum Kind : std::uint64_t { Update = 1, Sync, RenderStart, RenderEnd, Flush, Put, Swap };

constexpr std::uint64_t Capacity = 1 << 16;
constexpr const char *QtQuick = "libQt5Quick.so.5";

struct Entry {
    std::uint64_t nanoseconds;
    std::uint64_t kind;
};

struct Trace {
    std::atomic<std::uint64_t> count;
    Entry entries[Capacity];
};

Trace *sharedTrace()
{
    static Trace *const trace = []() -> Trace * {
        const char *path = std::getenv("PARVEX_BENCH_TRACE");
        if (!path)
            return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return nullptr;
        void *mapped = MAP_FAILED;
        if (ftruncate(fd, sizeof(Trace)) == 0)
            mapped = mmap(nullptr, sizeof(Trace), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<Trace *>(mapped);
    }();
    return trace;
}

void stamp(Kind kind)
{
    Trace *trace = sharedTrace();
    if (!trace)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t at = trace->count.fetch_add(1, std::memory_order_acq_rel);
    trace->entries[at % Capacity] = {std::uint64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec,
                                     kind};
}

// The library's own definition. Where the program does not link the library itself but loads it
// later (the client's engine module brings Qt Quick and the X platform plugin), it is not among
// those searched after this one, and is asked by its name, loaded by the time of the first call.
template<typename Function>
Function real(const char *library, const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        if (void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            found = dlsym(handle, symbol);
    if (!found)
        std::abort();
    return reinterpret_cast<Function>(found);
}

}  // namespace

void QQuickItem::update()
{
    static const auto original =
        real<void (*)(QQuickItem *)>(QtQuick, "_ZN10QQuickItem6updateEv");
    stamp(Update);
    original(this);
}

bool QQuickRenderControl::sync()
{
    static const auto original =
        real<bool (*)(QQuickRenderControl *)>(QtQuick, "_ZN19QQuickRenderControl4syncEv");
    stamp(Sync);
    return original(this);
}

void QQuickRenderControl::render()
{
    static const auto original =
        real<void (*)(QQuickRenderControl *)>(QtQuick,
                                              "_ZN19QQuickRenderControl6renderEv");
    stamp(RenderStart);
    original(this);
    stamp(RenderEnd);
}

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    static const auto original =
        real<void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &)>(
            "libQt5Gui.so.5", "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
    stamp(Flush);
    original(this, region, window, offset);
}

extern "C" {

// As libxcb-shm declares it; only its run-time library is there.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *connection, xcb_drawable_t drawable,
                                    xcb_gcontext_t gc, uint16_t totalWidth, uint16_t totalHeight,
                                    uint16_t sourceX, uint16_t sourceY, uint16_t sourceWidth,
                                    uint16_t sourceHeight, int16_t destinationX,
                                    int16_t destinationY, uint8_t depth, uint8_t format,
                                    uint8_t sendEvent, uint32_t segment, uint32_t offset)
{
    using PutImage = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t,
                                           uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                                           uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t,
                                           uint32_t, uint32_t);
    static const auto original = real<PutImage>("libxcb-shm.so.0", "xcb_shm_put_image");
    stamp(Put);
    return original(connection, drawable, gc, totalWidth, totalHeight, sourceX, sourceY,
                    sourceWidth, sourceHeight, destinationX, destinationY, depth, format,
                    sendEvent, segment, offset);
}

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static const auto original =
        real<void (*)(void *, unsigned long)>("libGLX.so.0", "glXSwapBuffers");
    stamp(Swap);
    original(display, drawable);
}
}
