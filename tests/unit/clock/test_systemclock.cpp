/*
 * Tests the code that sets the system clock and time zone against a private system bus that
 * records the calls made to it. The fixtures share one PrivateSystemBus started once per process.
 * Each test clears the recorded calls in SetUp, then checks them with expectSetTime or
 * waitForCalls. Time requests go to LoopbackServer instances, and a loopback proxy catches the
 * request the clock step makes by itself. Further tests cover SystemBus::connect against a socket
 * that never answers and a path where nothing listens, and a death test runs the setters with no
 * bus at all.
 */
#include "base/failure.h"
#include "clock/clockfromanswer.h"
#include "clock/clockstep.h"
#include "clock/timerequest.h"
#include "loopbackserver.h"
#include "privatesystembus.h"
#include "settings.h"
#include "system/systembus.h"
#include "system/systemclock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace parvex::clock::test {
namespace {

// Nothing in this binary may reach the machine's own system bus: until the private one is up,
// the system bus is one that does not exist.
[[maybe_unused]] const bool kNoRealSystemBus =
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/parvex-test/system_bus_socket");

// A single QCoreApplication, made on the first call and kept for the process. argc and argv are
// static because QCoreApplication keeps references to them for its whole life.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_clock";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// One private bus for the whole process: QtDBus keeps its first system-bus connection.
PrivateSystemBus *sharedBus(std::string &error)
{
    // These are static, so only the first caller tries to start the bus. Later callers get the
    // same pointer, or null with the same error text, and the start is never retried.
    static std::unique_ptr<PrivateSystemBus> bus;
    static std::string startError;
    static bool started = false;
    if (!started) {
        started = true;
        // Makes sure the application object exists before the private bus is constructed.
        application();
        try {
            bus = std::make_unique<PrivateSystemBus>();
        } catch (const std::exception &e) {
            // A failed start is kept as text rather than propagated, so every fixture's SetUp can
            // report it through its assertion.
            startError = e.what();
        }
    }
    error = startError;
    return bus.get();
}

// Fixture for tests that use the private bus. SetUp fails the test with the start error when there
// is no bus, and clears the recorded calls so each test sees only its own.
class OnPrivateSystemBus : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        m_bus = sharedBus(error);
        ASSERT_NE(m_bus, nullptr) << error;
        m_bus->clearCalls();
    }

    PrivateSystemBus *m_bus = nullptr;
};

// Passes only for exactly one recorded SetTime call carrying a LongLong microsecond count with
// relative false and interactive true. The type check makes a call with the right value but
// another integer type fail. For example, 2147483648 seconds must arrive as 2147483648000000.
void expectSetTime(const std::vector<PrivateSystemBus::Call> &calls, std::int64_t microseconds)
{
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, QStringLiteral("SetTime"));
    const QVariantList &arguments = calls[0].arguments;
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[0].userType(), QMetaType::LongLong);
    EXPECT_EQ(arguments[0].toLongLong(), microseconds);
    EXPECT_EQ(arguments[1], QVariant(false)) << "relative";
    EXPECT_EQ(arguments[2], QVariant(true)) << "interactive";
}

// --- the clock --------------------------------------------------------------------------------

class SetSystemTimeOnBus : public OnPrivateSystemBus,
                           public testing::WithParamInterface<std::int64_t> {};

// The seconds handed to setSystemTime must reach the bus multiplied by 1000000.
TEST_P(SetSystemTimeOnBus, SendsTheInstantInMicrosecondsAbsoluteAndInteractive)
{
    const std::int64_t seconds = GetParam();

    system::setSystemTime(UnixSeconds{std::chrono::seconds{seconds}});

    expectSetTime(m_bus->calls(), seconds * 1000000);
}

// 9223372036854 and its negative are the largest magnitudes whose microseconds fit a signed 64-bit
// integer. 9223372036854000000 lies below 9223372036854775807, while one more second would go past
// it.
INSTANTIATE_TEST_SUITE_P(Instants, SetSystemTimeOnBus,
                         testing::Values(0, 1790000000, 2147483648, -1, 9223372036854,
                                         -9223372036854));

using ClockFromAnswer = OnPrivateSystemBus;

// The answer's other members are ignored, and unixtime alone sets the instant.
TEST_F(ClockFromAnswer, SetsTheClockToTheAnswersInstant)
{
    setClockFromAnswer(QStringLiteral(R"({"abbreviation":"+07","unixtime":2147483648})"));

    expectSetTime(m_bus->calls(), 2147483648000000);
}

// A null QString answer makes no call on the bus.
TEST_F(ClockFromAnswer, LeavesTheClockAloneWithoutAnAnswer)
{
    setClockFromAnswer(QString());

    EXPECT_TRUE(m_bus->calls().empty());
}

// Both instants are rejected quietly: neither pass of the loop throws, since a throw would fail
// the test, and neither reaches the bus.
TEST_F(ClockFromAnswer, LeavesTheClockAloneAtAnImplausibleInstant)
{
    for (const char *answer : {R"({"unixtime":0})", R"({"unixtime":9223372036854})"})
        setClockFromAnswer(QString::fromUtf8(answer));

    EXPECT_TRUE(m_bus->calls().empty());
}

// A non-integer unixtime throws ConvertError and a top-level array throws InvalidCast. Both
// exceptions leave setClockFromAnswer before anything is sent.
TEST_F(ClockFromAnswer, LeavesTheClockAloneWhenTheAnswerCannotBeRead)
{
    EXPECT_THROW(setClockFromAnswer(QStringLiteral(R"({"unixtime":"soon"})")), ConvertError);
    EXPECT_THROW(setClockFromAnswer(QStringLiteral("[1790000000]")), InvalidCast);

    EXPECT_TRUE(m_bus->calls().empty());
}

// --- the zone ---------------------------------------------------------------------------------

using TimeZoneOnBus = OnPrivateSystemBus;

// Waits until one call has been recorded instead of reading the calls at once.
TEST_F(TimeZoneOnBus, TimeZoneStepAsksForBangkokInteractively)
{
    timeZoneStep();

    const auto calls = m_bus->waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, QStringLiteral("SetTimezone"));
    EXPECT_EQ(calls[0].arguments,
              (QVariantList{QStringLiteral("Asia/Bangkok"), QVariant(true)}));
}

// --- the clock step and the request started ahead --------------------------------------------

// The request's thread opens the time service's connection once its answer is in, for the whole
// process: these run on the private bus too, so that it is that bus the process keeps.
using TimeRequestOnBus = OnPrivateSystemBus;

// For example, 1790000000 gives a 200 response whose body is {"unixtime":1790000000}.
LoopbackServer::Answer timeAnswer(std::int64_t unixtime)
{
    return {httpResponse(200, "OK", R"({"unixtime":)" + std::to_string(unixtime) + "}")};
}

QString timeUrl(const LoopbackServer &server)
{
    return QString::fromStdString(server.url("/api/timezone/Asia/Bangkok"));
}

// Polls every 10 ms until a connection has been accepted or the bound has passed. The check after
// the loop also counts a connection that came in right at the deadline.
bool acceptedWithin(const LoopbackServer &server, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (server.acceptedConnections() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    return server.acceptedConnections() > 0;
}

// Sets an environment variable, or unsets it given null, for as long as it lives.
class ScopedVariable {
public:
    // The old value is read before the new one is set, so the destructor can restore it, unsetting
    // the variable again if it was unset.
    ScopedVariable(const char *name, const char *value) : m_name(name), m_was(read(name))
    {
        set(value ? std::optional<QByteArray>(value) : std::nullopt);
    }
    ~ScopedVariable() { set(m_was); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // qgetenv cannot tell an unset variable from an empty one, so qEnvironmentVariableIsSet
    // decides first.
    static std::optional<QByteArray> read(const char *name)
    {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }

    void set(const std::optional<QByteArray> &value) const
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    // Only the pointer is kept, so the name must outlive this object.
    const char *m_name;
    std::optional<QByteArray> m_was;
};

// Both requests are live in each pass, and only the one handed over may decide the SetTime. For
// example, handed 1 must give 1800000000000000 microseconds.
TEST_F(TimeRequestOnBus, TheClockStepTakesTheAnswerOfTheRequestItIsHandedNotAnothers)
{
    const std::int64_t instants[] = {1790000000, 1800000000};
    LoopbackServer first([&instants](int) { return timeAnswer(instants[0]); });
    LoopbackServer second([&instants](int) { return timeAnswer(instants[1]); });
    for (const int handed : {0, 1}) {
        SCOPED_TRACE(handed);
        // The fixture clears the calls only once per test, so each pass clears them again.
        m_bus->clearCalls();
        const std::unique_ptr<TimeRequest> requests[] = {TimeRequest::start(timeUrl(first)),
                                                         TimeRequest::start(timeUrl(second))};
        ASSERT_TRUE(requests[0] && requests[1]);

        clockStep(requests[handed].get());

        expectSetTime(m_bus->calls(), instants[handed] * 1000000);
    }
}

// libcurl takes its proxy from the environment: through one on loopback that refuses every
// tunnel, the request the step makes itself shows where it goes and reaches no network.
TEST_F(TimeRequestOnBus, TheClockStepGivenNoRequestAsksTheServiceItself)
{
    // Every request is refused with 403, so the proxy records the CONNECT line but no tunnel ever
    // opens.
    LoopbackServer proxy(
        [](int) { return LoopbackServer::Answer{httpResponse(403, "Forbidden", "")}; });
    const ScopedVariable throughProxy("https_proxy", proxy.url("").c_str());
    // Both spellings are cleared so that no host bypasses the proxy. The old values come back when
    // the test ends.
    const ScopedVariable noBypass("no_proxy", nullptr);
    const ScopedVariable noBypassEither("NO_PROXY", nullptr);
    const QUrl service(QString::fromLatin1(settings::TimeServiceUrl));

    clockStep(nullptr);

    const auto requests = proxy.requests();
    ASSERT_FALSE(requests.empty());
    // The port defaults to 443 when the URL gives none. The trailing space keeps a longer port
    // from matching as a prefix.
    const std::string tunnel = "CONNECT " + service.host().toStdString() + ":" +
                               std::to_string(service.port(443)) + " ";
    EXPECT_EQ(requests[0].head.rfind(tunnel, 0), 0u) << requests[0].head;
    // The refused tunnel brings no answer, so no time is set.
    EXPECT_TRUE(m_bus->calls().empty());
}

// The connection must arrive before takeAnswer is called. The answer is then the response body
// unchanged, sent as a single GET for the path from timeUrl.
TEST_F(TimeRequestOnBus, AsksTheServiceAtOnceNotWhenItsAnswerIsTaken)
{
    LoopbackServer server([](int) { return timeAnswer(1790000000); });

    const std::unique_ptr<TimeRequest> request = TimeRequest::start(timeUrl(server));

    ASSERT_TRUE(request);
    EXPECT_TRUE(acceptedWithin(server, std::chrono::seconds{5}));
    EXPECT_EQ(request->takeAnswer(), QStringLiteral(R"({"unixtime":1790000000})"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].head.rfind("GET /api/timezone/Asia/Bangkok HTTP/1.1\r\n", 0), 0u)
        << server.requests()[0].head;
}

// Once the connection is accepted and nothing comes back, destroying the request must return
// within 1.5 seconds without any second connection being made.
TEST_F(TimeRequestOnBus, ARequestWhoseAnswerIsNeverTakenIsBrokenOffWhenItGoes)
{
    LoopbackServer silent([](int) { return LoopbackServer::Answer{{}, true}; });
    std::unique_ptr<TimeRequest> request = TimeRequest::start(timeUrl(silent));
    ASSERT_TRUE(request);
    ASSERT_TRUE(acceptedWithin(silent, std::chrono::seconds{5}));
    const auto started = std::chrono::steady_clock::now();

    request.reset();

    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds{1500});
    EXPECT_EQ(silent.acceptedConnections(), 1);
}

// --- a bus that does not answer --------------------------------------------------------------

// A listening socket that takes connections and never says a word, as a stopped daemon's does.
class SilentSocket {
public:
    // Binds a Unix stream socket inside a fresh temporary directory and listens, but never accepts
    // or writes anything. snprintf cuts a path that is too long for sun_path, and the short /tmp
    // template avoids that.
    SilentSocket()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray path = m_directory.filePath(QStringLiteral("bus")).toLocal8Bit();
        std::snprintf(where.sun_path, sizeof where.sun_path, "%s", path.constData());
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 ||
            ::listen(m_fd, 16) != 0)
            throw std::runtime_error("no listening socket");
        m_address = "unix:path=" + path.toStdString();
    }
    ~SilentSocket() { ::close(m_fd); }
    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

    const std::string &address() const { return m_address; }

private:
    // Initialised in place before the constructor body runs, so the directory already exists when
    // the socket is bound inside it.
    QTemporaryDir m_directory{QStringLiteral("/tmp/parvex-silent-XXXXXX")};
    int m_fd = -1;
    std::string m_address;
};

// connect must return null on its own 300 ms bound; the 2-second check leaves room for slow
// machines.
TEST(SystemBusConnect, GivesUpOnASilentBusWithinItsBound)
{
    const SilentSocket silent;
    const auto started = std::chrono::steady_clock::now();

    const auto bus = system::SystemBus::connect(silent.address(), std::chrono::milliseconds{300});

    EXPECT_EQ(bus, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds{2});
}

TEST(SystemBusConnect, GivesUpAtOnceWhereNothingListens)
{
    EXPECT_EQ(system::SystemBus::connect("unix:path=/nonexistent/parvex-test/no_bus",
                                           std::chrono::seconds{30}),
              nullptr);
}

TEST_F(OnPrivateSystemBus, SystemBusConnectsToARunningDaemon)
{
    EXPECT_NE(system::SystemBus::connect(system::SystemBus::address(), std::chrono::seconds{5}),
              nullptr);
}

// --- without a bus ----------------------------------------------------------------------------

TEST(SystemClockWithoutBus, DoesNothingAndRaisesNothing)
{
    // The threadsafe style runs the child as a fresh run of the binary, so it has no earlier
    // connection to the private bus. Both setters must return without throwing or crashing so that
    // the child reaches exit code 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a process of its own, so that no connection to the private bus is already made.
    EXPECT_EXIT(
        {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/parvex-test/no_bus");
            application();
            system::setSystemTime(UnixSeconds{std::chrono::seconds{1790000000}});
            system::setTimeZone(QStringLiteral("Asia/Bangkok"));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace parvex::clock::test
