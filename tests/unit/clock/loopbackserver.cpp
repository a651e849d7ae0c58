#include "loopbackserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace parvex::clock::test {
namespace {

// Long enough for any client under test, short enough that a stuck test still ends.
constexpr int kReadTimeoutMs = 10000;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::size_t contentLength(const std::string &head)
{
    const std::string lower = lowerCase(head);
    const std::string name = "\r\ncontent-length:";
    const std::size_t at = lower.find(name);
    return at == std::string::npos ? 0 : std::stoul(lower.substr(at + name.size()));
}

void sendAll(int fd, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The client may give up half-way (that is what some tests want): no SIGPIPE then.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer(Script script) : m_script(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || m_stop < 0
        || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread(&LoopbackServer::serve, this);
}

LoopbackServer::~LoopbackServer()
{
    const std::uint64_t one = 1;
    if (::write(m_stop, &one, sizeof one) < 0) {
        // Nothing to do: the thread then ends at its next read time-out.
    }
    m_thread.join();
    for (int fd : m_held)
        ::close(fd);
    ::close(m_listener);
    ::close(m_stop);
}

std::string LoopbackServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::waitReadable(int fd) const
{
    pollfd fds[] = {{fd, POLLIN, 0}, {m_stop, POLLIN, 0}};
    return ::poll(fds, 2, kReadTimeoutMs) > 0 && (fds[0].revents & (POLLIN | POLLHUP))
           && !(fds[1].revents & POLLIN);
}

void LoopbackServer::serve()
{
    for (;;) {
        if (!waitReadable(m_listener)) {
            pollfd stop{m_stop, POLLIN, 0};
            if (::poll(&stop, 1, 0) > 0)
                return;
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection, m_accepted++);
    }
}

void LoopbackServer::answer(int connection, int index)
{
    Request request;
    if (readRequest(connection, request)) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    const Answer reply = m_script(index);
    sendAll(connection, reply.bytes);
    if (reply.hold) {
        m_held.push_back(connection);
        return;
    }
    ::close(connection);
}

bool LoopbackServer::readRequest(int connection, Request &request) const
{
    std::string received;
    char chunk[4096];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!waitReadable(connection))
            return false;
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        received.append(chunk, static_cast<std::size_t>(n));
    }
    request.head = received.substr(0, headEnd);
    const std::size_t wanted = contentLength(request.head);
    request.body = received.substr(headEnd + 4);
    while (request.body.size() < wanted) {
        if (!waitReadable(connection))
            return false;
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        request.body.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::string httpResponse(int status, const std::string &reason, const std::string &body,
                         const std::string &extraHeaders)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders
           + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n"
           + body;
}

}  // namespace parvex::clock::test
