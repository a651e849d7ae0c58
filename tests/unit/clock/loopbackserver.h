#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace parvex::clock::test {

// A plain-HTTP server on 127.0.0.1 that serves one connection at a time on its own thread and
// answers each as its script says. It records the requests it read and stops when destroyed.
class LoopbackServer {
public:
    struct Request {
        std::string head;  // request line and header lines, CRLF-separated
        std::string body;
    };
    struct Answer {
        std::string bytes;  // sent as they are, after the request was read
        bool hold = false;  // keep the connection open and silent until the server stops
    };
    // What the connection with this index (the first accepted is 0) is answered with.
    using Script = std::function<Answer(int connection)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    std::string url(const std::string &path) const;
    int acceptedConnections() const { return m_accepted; }
    std::vector<Request> requests() const;

private:
    void serve();
    void answer(int connection, int index);
    bool readRequest(int connection, Request &request) const;
    bool waitReadable(int fd) const;

    Script m_script;
    int m_listener = -1;
    int m_stop = -1;
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<int> m_held;
    std::thread m_thread;
};

// A complete HTTP/1.1 response with a Content-Length and "Connection: close".
std::string httpResponse(int status, const std::string &reason, const std::string &body,
                         const std::string &extraHeaders = {});

}  // namespace parvex::clock::test
