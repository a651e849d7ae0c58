#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <vector>

namespace parvex::clock::test {

// A system bus of the test's own (dbus-daemon with its own config and socket) carrying the
// timedated mock, so that nothing reaches the machine's clock or zone. Points
// DBUS_SYSTEM_BUS_ADDRESS at it; create it before anything in the process uses the system bus.
// Throws std::runtime_error when either process does not come up.
class PrivateSystemBus {
public:
    struct Call {
        QString method;
        QVariantList arguments;
    };

    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    // The calls the mock recorded, oldest first.
    std::vector<Call> calls() const;
    // Waits until the mock recorded at least count calls (calls sent without waiting for a
    // reply arrive a little later); returns what it has then.
    std::vector<Call> waitForCalls(std::size_t count) const;
    void clearCalls() const;

private:
    void startDaemon();
    void startMock();

    QTemporaryDir m_directory;
    QProcess m_daemon;
    QProcess m_mock;
};

}  // namespace parvex::clock::test
