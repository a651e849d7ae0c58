#pragma once
#include <QString>

#include <atomic>
#include <thread>

namespace parvex::clock {

// The world-time service's request, run on a thread of its own from the moment this is made, so
// that it overlaps the engine's start; that thread then opens the system bus connection the clock
// step goes on to use, and touches nothing else, nothing of the UI least of all. The answer is
// handed over once, to the clock step, on the thread that made this. While one lives with its
// answer not taken, the clock step takes that answer instead of asking the service itself (and
// asks itself when no thread could be started). A start that ends without taking the answer
// breaks the request off: nothing waits for a service that is slow to answer.
class TimeRequest {
public:
    TimeRequest();
    // When the answer was never taken, breaks the request off and waits the moment that takes
    // (about a second at most).
    ~TimeRequest();
    TimeRequest(const TimeRequest &) = delete;
    TimeRequest &operator=(const TimeRequest &) = delete;

    // Waits for the request to end and hands its answer over (Curl's result: the body, or the
    // empty text when no attempt succeeded).
    QString takeAnswer();

    // The request made at start whose answer has not been taken yet, or null.
    static TimeRequest *pending();

private:
    QString m_answer;
    std::atomic_bool m_stop{false};
    std::thread m_worker;
};

}  // namespace parvex::clock
