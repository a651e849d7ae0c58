#pragma once
#include <chrono>
#include <memory>
#include <string>

struct DBusConnection;
struct DBusMessage;

namespace parvex::system {

struct DBusMessageUnref {
    void operator()(DBusMessage *message) const;
};
using DBusMessagePtr = std::unique_ptr<DBusMessage, DBusMessageUnref>;

// A private connection to the system bus on which every wait is bounded: a bus whose daemon is
// stopped or wedged takes connections and never answers them, and nothing of the client may
// wait on it longer than a person waits for a window.
class SystemBus {
public:
    // Connects to the bus at `address` and registers with it, or gives up after `bound`
    // (null: no bus answered, as when there is none).
    static std::unique_ptr<SystemBus> connect(const std::string &address,
                                              std::chrono::milliseconds bound);
    // Where the system bus is: DBUS_SYSTEM_BUS_ADDRESS, else the well-known socket.
    static std::string address();

    // Sends a method call and waits at most `bound` for its answer, which is not examined;
    // one that comes later is dropped.
    void call(DBusMessagePtr message, std::chrono::milliseconds bound) const;
    // Sends a method call that wants no answer.
    void send(DBusMessagePtr message) const;

private:
    struct Closer {
        void operator()(DBusConnection *connection) const;
    };
    using ConnectionPtr = std::unique_ptr<DBusConnection, Closer>;

    explicit SystemBus(ConnectionPtr connection);

    ConnectionPtr m_connection;
};

}  // namespace parvex::system
