#include "system/systembus.h"

#include <QByteArray>

#include <algorithm>

#include <dbus/dbus.h>

namespace parvex::system {
namespace {

// The socket libdbus and the daemon agree on when the environment names none.
constexpr char kWellKnownAddress[] = "unix:path=/var/run/dbus/system_bus_socket";

class Error {
public:
    Error() { dbus_error_init(&m_error); }
    ~Error() { dbus_error_free(&m_error); }
    Error(const Error &) = delete;
    Error &operator=(const Error &) = delete;

    DBusError *get() { return &m_error; }

private:
    DBusError m_error;
};

using Clock = std::chrono::steady_clock;

int milliseconds(std::chrono::milliseconds bound)
{
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(bound.count(), 0));
}

int millisecondsUntil(Clock::time_point deadline)
{
    return milliseconds(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
}

// libdbus bounds a call's wait for its answer, not the handshake before it, which a daemon
// that does not run never answers: that is driven here, against the deadline.
bool authenticated(DBusConnection *connection, Clock::time_point deadline)
{
    while (!dbus_connection_get_is_authenticated(connection)) {
        const int left = millisecondsUntil(deadline);
        if (left == 0 || !dbus_connection_read_write(connection, left))
            return false;
    }
    return true;
}

}  // namespace

void DBusMessageUnref::operator()(DBusMessage *message) const
{
    dbus_message_unref(message);
}

void SystemBus::Closer::operator()(DBusConnection *connection) const
{
    // A private connection is closed by its owner before its last reference goes.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

SystemBus::SystemBus(ConnectionPtr connection) : m_connection(std::move(connection)) {}

std::string SystemBus::address()
{
    // Read through Qt, whose lock keeps this safe beside the toolkit's own changes to the
    // environment on other threads.
    const QByteArray given = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return given.isEmpty() ? std::string(kWellKnownAddress) : given.toStdString();
}

std::unique_ptr<SystemBus> SystemBus::connect(const std::string &address,
                                              std::chrono::milliseconds bound)
{
    const Clock::time_point deadline = Clock::now() + bound;
    Error error;
    // Opening only connects the socket; the handshake and the registration follow.
    ConnectionPtr connection(dbus_connection_open_private(address.c_str(), error.get()));
    if (!connection)
        return nullptr;
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    if (!authenticated(connection.get(), deadline))
        return nullptr;
    const DBusMessagePtr hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                            DBUS_INTERFACE_DBUS, "Hello"));
    if (!hello)
        return nullptr;
    const DBusMessagePtr registered(dbus_connection_send_with_reply_and_block(
        connection.get(), hello.get(), std::max(millisecondsUntil(deadline), 1), error.get()));
    if (!registered)
        return nullptr;
    return std::unique_ptr<SystemBus>(new SystemBus(std::move(connection)));
}

void SystemBus::call(DBusMessagePtr message, std::chrono::milliseconds bound) const
{
    Error error;
    const DBusMessagePtr answer(dbus_connection_send_with_reply_and_block(
        m_connection.get(), message.get(), milliseconds(bound), error.get()));
}

void SystemBus::send(DBusMessagePtr message) const
{
    dbus_message_set_no_reply(message.get(), TRUE);
    dbus_connection_send(m_connection.get(), message.get(), nullptr);
    // Nothing else reads or writes this connection: the call leaves now or not at all.
    dbus_connection_flush(m_connection.get());
}

}  // namespace parvex::system
