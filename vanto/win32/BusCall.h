#pragma once
// Small holders of the D-Bus client library, shared by the system layer's bus calls. Private
// to the system layer: only its sources see the library's headers.

#include <dbus/dbus.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vanto::win32::bus {

struct ConnectionCloser {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};

// A dbus error freed when it goes.
class CBusError {
public:
    CBusError() { dbus_error_init(&m_error); }
    ~CBusError() { dbus_error_free(&m_error); }
    CBusError(const CBusError&) = delete;
    CBusError& operator=(const CBusError&) = delete;
    DBusError* get() { return &m_error; }
    bool isSet() const { return dbus_error_is_set(&m_error); }

private:
    DBusError m_error;
};

// A string argument must be valid UTF-8 without zero characters, or libdbus aborts.
inline bool isValidArgument(const std::string& text) {
    return text.find('\0') == std::string::npos && dbus_validate_utf8(text.c_str(), nullptr);
}

// A private connection to the bus (the program's other users of the bus keep their own), or
// null with the error set. The address is read from DBUS_SESSION_BUS_ADDRESS or
// DBUS_SYSTEM_BUS_ADDRESS at every call (the library reads them only once per process); without
// it the library's default address of the bus is used.
inline std::unique_ptr<DBusConnection, ConnectionCloser> connect(DBusBusType type,
                                                                 CBusError& error) {
    const char* variable =
        type == DBUS_BUS_SYSTEM ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS";
    const char* address = std::getenv(variable);
    std::unique_ptr<DBusConnection, ConnectionCloser> connection;
    if (address != nullptr && *address != 0) {
        connection.reset(dbus_connection_open_private(address, error.get()));
        if (connection && !dbus_bus_register(connection.get(), error.get())) {
            connection.reset();
        }
    } else {
        connection.reset(dbus_bus_get_private(type, error.get()));
    }
    if (connection) {
        dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    }
    return connection;
}

}  // namespace vanto::win32::bus
