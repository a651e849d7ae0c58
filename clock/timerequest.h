#pragma once
#include <QString>

#include <atomic>
#include <future>
#include <memory>

namespace parvex::clock {

// The world-time service's request, run on a thread of its own from the moment it is started, so
// that it overlaps the engine's start; that thread then opens the system bus connection the clock
// step goes on to use, and touches nothing else, nothing of the UI least of all. The answer is
// handed over once, to the clock step it is given to, on the thread that started it. A start
// that ends without taking the answer breaks the request off: nothing waits for a service that
// is slow to answer.
class TimeRequest {
public:
    // Starts the request to the service at `url`; null where no thread can be had, and the clock
    // step then asks the service itself.
    static std::unique_ptr<TimeRequest> start(const QString &url);

    // When the answer was never taken, breaks the request off and waits the moment that takes
    // (about a second at most).
    ~TimeRequest();
    TimeRequest(const TimeRequest &) = delete;
    TimeRequest &operator=(const TimeRequest &) = delete;

    // Waits for the request to end and hands its answer over (Curl's result: the body, or the
    // empty text when no attempt succeeded). Once only.
    QString takeAnswer();

private:
    // Throws std::system_error when no thread can be had.
    explicit TimeRequest(const QString &url);

    // Declared before the answer, whose destructor waits for the request: the flag must outlive it.
    std::atomic_bool m_stop{false};
    std::future<QString> m_answer;
};

}  // namespace parvex::clock
