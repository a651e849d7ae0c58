// The benchmark's eye and hand on a virtual screen: it reads Xvfb's framebuffer straight from the
// file `Xvfb -fbdir DIR` maps it into, and presses keys and clicks through XTest, with its own
// stamps on CLOCK_REALTIME, the clock a page reads as performance.timeOrigin + performance.now().
//
//   bench-screenprobe FRAMEBUFFER_FILE     (DISPLAY names the X server)
//
// It reads one command a line on stdin and answers one line on stdout:
//   locate RRGGBB        -> "box X0 Y0 X1 Y1" of the pixels of that colour, or "none"
//   press X Y KEYSYM     -> "press T0 T1": T0 just before the key goes down, T1 when the pixel
//                           at (X, Y) first differs from what it was before (-1 after 1 s)
//   key KEYSYM           -> "ok" once the key went down and up
//   click X Y            -> "ok" once button 1 went down and up at (X, Y)
//   move X Y             -> "ok" once the pointer is there
//   watch X Y SECONDS    -> "changes T..." every moment the pixel at (X, Y) changed
// Times are nanoseconds of CLOCK_REALTIME. It polls the screen every 0.1 ms, and runs at a
// real-time priority where it may, so that a busy machine delays its reading as little as can be.
#include <X11/XWDFile.h>
#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// libXtst's four calls used here, declared as its header does (only its run-time library is
// needed, no development package).
extern "C" {
Bool XTestQueryExtension(Display *, int *, int *, int *, int *);
int XTestFakeKeyEvent(Display *, unsigned int, Bool, unsigned long);
int XTestFakeButtonEvent(Display *, unsigned int, Bool, unsigned long);
int XTestFakeMotionEvent(Display *, int, int, int, unsigned long);
}

namespace {

constexpr long PollNanoseconds = 100'000;
constexpr std::int64_t PressTimeout = 1'000'000'000;

std::int64_t realtimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sleeps until the next poll on the monotonic clock, so that a late wake-up does not shift the
// polls after it.
class Poller {
public:
    Poller() { clock_gettime(CLOCK_MONOTONIC, &m_next); }

    void wait()
    {
        m_next.tv_nsec += PollNanoseconds;
        if (m_next.tv_nsec >= 1'000'000'000) {
            m_next.tv_nsec -= 1'000'000'000;
            ++m_next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &m_next, nullptr);
    }

private:
    timespec m_next{};
};

// The screen as Xvfb keeps it: an XWD file whose header (big-endian) says where the pixels are.
class Framebuffer {
public:
    explicit Framebuffer(const std::string &path)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("cannot open " + path);
        struct stat status{};
        if (fstat(fd, &status) == 0)
            m_size = std::size_t(status.st_size);
        void *mapped = m_size ? mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        close(fd);
        if (mapped == MAP_FAILED)
            throw std::runtime_error("cannot map " + path);
        m_base = static_cast<const unsigned char *>(mapped);
        readHeader();
    }
    ~Framebuffer() { munmap(const_cast<unsigned char *>(m_base), m_size); }
    Framebuffer(const Framebuffer &) = delete;
    Framebuffer &operator=(const Framebuffer &) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    std::uint32_t pixel(int x, int y) const
    {
        const auto *at = reinterpret_cast<const volatile std::uint32_t *>(
            m_pixels + std::size_t(y) * m_bytesPerLine + std::size_t(x) * 4);
        return *at & m_colourMask;
    }

    std::uint32_t colour(unsigned rgb) const
    {
        return place((rgb >> 16) & 0xff, m_redMask) | place((rgb >> 8) & 0xff, m_greenMask) |
               place(rgb & 0xff, m_blueMask);
    }

private:
    static std::uint32_t place(std::uint32_t value, std::uint32_t mask)
    {
        int shift = 0;
        while (mask && !((mask >> shift) & 1))
            ++shift;
        return (value << shift) & mask;
    }

    void readHeader()
    {
        XWDFileHeader header{};
        if (m_size < sizeof header)
            throw std::runtime_error("framebuffer file too short");
        std::copy(m_base, m_base + sizeof header, reinterpret_cast<unsigned char *>(&header));
        auto field = [](CARD32 value) { return ntohl(value); };
        if (field(header.bits_per_pixel) != 32)
            throw std::runtime_error("framebuffer is not 32 bits a pixel");
        m_width = int(field(header.pixmap_width));
        m_height = int(field(header.pixmap_height));
        m_bytesPerLine = field(header.bytes_per_line);
        m_redMask = field(header.red_mask);
        m_greenMask = field(header.green_mask);
        m_blueMask = field(header.blue_mask);
        m_colourMask = m_redMask | m_greenMask | m_blueMask;
        const std::size_t offset = field(header.header_size) + field(header.ncolors) * sz_XWDColor;
        if (offset + std::size_t(m_height) * m_bytesPerLine > m_size)
            throw std::runtime_error("framebuffer file smaller than its header says");
        m_pixels = m_base + offset;
    }

    const unsigned char *m_base = nullptr;
    const unsigned char *m_pixels = nullptr;
    std::size_t m_size = 0;
    int m_width = 0;
    int m_height = 0;
    std::size_t m_bytesPerLine = 0;
    std::uint32_t m_redMask = 0, m_greenMask = 0, m_blueMask = 0, m_colourMask = 0;
};

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

class Probe {
public:
    Probe(Framebuffer &screen, Display *display) : m_screen(screen), m_display(display) {}

    std::string run(const std::string &line)
    {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "locate") {
            std::string rgb;
            in >> rgb;
            return locate(std::stoul(rgb, nullptr, 16));
        }
        if (verb == "press") {
            int x = 0, y = 0;
            std::string key;
            in >> x >> y >> key;
            return press(x, y, key);
        }
        if (verb == "key") {
            std::string key;
            in >> key;
            tap(keycode(key));
            return "ok";
        }
        if (verb == "click" || verb == "move") {
            int x = 0, y = 0;
            in >> x >> y;
            XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
            if (verb == "click") {
                XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
                XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
            }
            XSync(m_display, False);
            return "ok";
        }
        if (verb == "watch") {
            int x = 0, y = 0;
            double seconds = 0;
            in >> x >> y >> seconds;
            return watch(x, y, seconds);
        }
        throw std::runtime_error("unknown command: " + line);
    }

private:
    void checkPoint(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_screen.width() || y >= m_screen.height())
            throw std::runtime_error("point off the screen");
    }

    unsigned keycode(const std::string &name) const
    {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
        if (!code)
            throw std::runtime_error("no key for " + name);
        return code;
    }

    void tap(unsigned code)
    {
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }

    std::string locate(unsigned rgb) const
    {
        const std::uint32_t wanted = m_screen.colour(rgb);
        int x0 = m_screen.width(), y0 = m_screen.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < m_screen.height(); ++y)
            for (int x = 0; x < m_screen.width(); ++x)
                if (m_screen.pixel(x, y) == wanted) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0)
            return "none";
        return "box " + std::to_string(x0) + ' ' + std::to_string(y0) + ' ' +
               std::to_string(x1) + ' ' + std::to_string(y1);
    }

    std::string press(int x, int y, const std::string &key)
    {
        checkPoint(x, y);
        const unsigned code = keycode(key);
        const std::uint32_t before = m_screen.pixel(x, y);
        Poller poller;
        const std::int64_t pressed = realtimeNow();
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XFlush(m_display);
        std::int64_t seen = -1;
        while (realtimeNow() - pressed < PressTimeout) {
            if (m_screen.pixel(x, y) != before) {
                seen = realtimeNow();
                break;
            }
            poller.wait();
        }
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
        return "press " + std::to_string(pressed) + ' ' + std::to_string(seen);
    }

    std::string watch(int x, int y, double seconds) const
    {
        checkPoint(x, y);
        std::string changes = "changes";
        std::uint32_t last = m_screen.pixel(x, y);
        const std::int64_t until = realtimeNow() + std::int64_t(seconds * 1e9);
        Poller poller;
        for (std::int64_t now = realtimeNow(); now < until; now = realtimeNow()) {
            const std::uint32_t current = m_screen.pixel(x, y);
            if (current != last) {
                changes += ' ' + std::to_string(now);
                last = current;
            }
            poller.wait();
        }
        return changes;
    }

    Framebuffer &m_screen;
    Display *m_display;
};

void takeRealTimePriority()
{
    sched_param priority{};
    priority.sched_priority = 50;
    if (sched_setscheduler(0, SCHED_FIFO, &priority) != 0)
        std::cerr << "screenprobe: no real-time priority, polling at the normal one\n";
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: bench-screenprobe FRAMEBUFFER_FILE\n";
        return 2;
    }
    try {
        Framebuffer screen(argv[1]);
        DisplayHandle display(XOpenDisplay(nullptr));
        int event = 0, error = 0, major = 0, minor = 0;
        if (!display || !XTestQueryExtension(display.get(), &event, &error, &major, &minor))
            throw std::runtime_error("no X display with XTest");
        takeRealTimePriority();
        Probe probe(screen, display.get());
        std::cout << "ready " << screen.width() << ' ' << screen.height() << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            if (line.empty())
                continue;
            try {
                std::cout << probe.run(line) << std::endl;
            } catch (const std::exception &failure) {
                std::cout << "error " << failure.what() << std::endl;
            }
        }
    } catch (const std::exception &failure) {
        std::cerr << "screenprobe: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
