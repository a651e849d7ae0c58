#include "clock/curl.h"
#include "loopbackserver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

namespace parvex::clock::test {
namespace {

constexpr int kAttempts = 11;
constexpr std::size_t kBodyCap = 1024 * 1024;

QString get(const LoopbackServer &server, const std::string &path = "/api/time")
{
    return Curl(QString::fromStdString(server.url(path)), QString(), QStringLiteral("GET"));
}

LoopbackServer::Answer ok(const std::string &body)
{
    return {httpResponse(200, "OK", body)};
}

// --- attempts ---------------------------------------------------------------------------------

struct RetryCase {
    const char *name;
    int dropsBeforeAnswer;  // connections closed without a word before the one that answers
    const char *expected;
    int expectedConnections;
};

class CurlRetries : public testing::TestWithParam<RetryCase> {};

TEST_P(CurlRetries, AnswersTheFirstCompletedTransferWithinElevenAttempts)
{
    const RetryCase &c = GetParam();
    LoopbackServer server([&c](int connection) {
        return connection < c.dropsBeforeAnswer ? LoopbackServer::Answer{} : ok("answer");
    });

    EXPECT_EQ(get(server), QString::fromLatin1(c.expected));
    EXPECT_EQ(server.acceptedConnections(), c.expectedConnections);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, CurlRetries,
    testing::Values(RetryCase{"FirstAttempt", 0, "answer", 1},
                    RetryCase{"AfterThreeDrops", 3, "answer", 4},
                    RetryCase{"OnTheLastAttempt", kAttempts - 1, "answer", kAttempts},
                    RetryCase{"NeverEmptyAfterElevenAttempts", INT_MAX, "", kAttempts}),
    [](const testing::TestParamInfo<RetryCase> &info) { return std::string(info.param.name); });

TEST(Curl, RefusedConnectionsGiveTheEmptyText)
{
    // Bound but not listening: the kernel refuses, and the port cannot be taken meanwhile.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/time").arg(ntohs(address.sin_port));

    EXPECT_EQ(Curl(url, QString(), QStringLiteral("GET")), QString());
    ::close(socket);
}

TEST(Curl, AFailedAttemptLeavesNothingInTheNextOnesBody)
{
    LoopbackServer server([](int connection) {
        // The first answer promises more than it sends and is cut off.
        return connection == 0
                   ? LoopbackServer::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nstale"}
                   : ok("fresh");
    });

    EXPECT_EQ(get(server), QStringLiteral("fresh"));
    EXPECT_EQ(server.acceptedConnections(), 2);
}

TEST(Curl, ASilentServerIsGivenUpAfterBoundedTimeOuts)
{
    LoopbackServer server([](int) { return LoopbackServer::Answer{{}, true}; });

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get(server), QString());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(90));
    EXPECT_EQ(server.acceptedConnections(), kAttempts);
}

// --- answers ----------------------------------------------------------------------------------

struct StatusCase {
    const char *name;
    std::string response;
    const char *expected;
};

class CurlStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(CurlStatus, AnyCompletedTransferIsTheAnswer)
{
    LoopbackServer server([](int) { return LoopbackServer::Answer{GetParam().response}; });

    EXPECT_EQ(get(server), QString::fromLatin1(GetParam().expected));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].head.rfind("GET /api/time ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, CurlStatus,
    testing::Values(
        StatusCase{"Ok", httpResponse(200, "OK", R"({"unixtime":1})"), R"({"unixtime":1})"},
        StatusCase{"NotFound", httpResponse(404, "Not Found", "no such zone"), "no such zone"},
        StatusCase{"ServerError", httpResponse(500, "Internal Server Error", "down"), "down"},
        StatusCase{"RedirectNotFollowed",
                   httpResponse(302, "Found", "moved", "Location: /elsewhere\r\n"), "moved"},
        StatusCase{"EmptyBody", httpResponse(200, "OK", ""), ""},
        StatusCase{"HeadersNotInTheBody", httpResponse(200, "OK", "body", "X-Extra: 1\r\n"),
                   "body"}),
    [](const testing::TestParamInfo<StatusCase> &info) { return std::string(info.param.name); });

struct CapCase {
    const char *name;
    std::size_t size;
    bool kept;
};

class CurlBodyCap : public testing::TestWithParam<CapCase> {};

TEST_P(CurlBodyCap, ABodyPastOneMebibyteFailsEveryAttempt)
{
    const std::string body(GetParam().size, 'a');
    LoopbackServer server([&body](int) { return ok(body); });

    const QString answer = get(server);

    EXPECT_EQ(answer.size(), GetParam().kept ? static_cast<int>(body.size()) : 0);
    EXPECT_EQ(server.acceptedConnections(), GetParam().kept ? 1 : kAttempts);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CurlBodyCap,
                         testing::Values(CapCase{"AtTheCap", kBodyCap, true},
                                         CapCase{"OneBytePast", kBodyCap + 1, false},
                                         CapCase{"FarPast", 4 * kBodyCap, false}),
                         [](const testing::TestParamInfo<CapCase> &info) {
                             return std::string(info.param.name);
                         });

// --- the request ------------------------------------------------------------------------------

TEST(Curl, SendsAnHttp11RequestWithTheJsonContentTypeAndNoBody)
{
    LoopbackServer server([](int) { return ok("answer"); });

    get(server);

    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackServer::Request request = server.requests()[0];
    EXPECT_EQ(request.head.substr(0, request.head.find("\r\n")), "GET /api/time HTTP/1.1");
    EXPECT_NE((request.head + "\r\n").find("\r\nContent-Type:application/json;charset=UTF-8\r\n"),
              std::string::npos)
        << request.head;
    EXPECT_EQ(request.body, "");
}

}  // namespace
}  // namespace parvex::clock::test
