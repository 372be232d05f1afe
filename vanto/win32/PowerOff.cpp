#include "vanto/win32/PowerOff.h"

#include <cstring>

#include "vanto/win32/BusCall.h"

namespace vanto::win32 {
namespace {

// Refusals that mean the user lacks the right to switch the machine off.
bool isAccessDenied(const char* name) {
    return name != nullptr &&
           (std::strcmp(name, DBUS_ERROR_ACCESS_DENIED) == 0 ||
            std::strcmp(name, DBUS_ERROR_AUTH_FAILED) == 0 ||
            std::strcmp(name, "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") == 0);
}

SPowerOffResult failure(bus::CBusError& error) {
    SPowerOffResult result;
    result.code = isAccessDenied(error.get()->name) ? 5 : 1;
    if (error.isSet()) {
        result.detail = std::string(error.get()->name) + ": " +
                        (error.get()->message != nullptr ? error.get()->message : "");
    }
    return result;
}

}  // namespace

SPowerOffResult powerOffMachine(int timeoutMs) {
    bus::CBusError error;
    const auto connection = bus::connect(DBUS_BUS_SYSTEM, error);
    if (!connection || error.isSet()) {
        return failure(error);
    }
    std::unique_ptr<DBusMessage, bus::MessageUnref> call(
        dbus_message_new_method_call("org.freedesktop.login1", "/org/freedesktop/login1",
                                     "org.freedesktop.login1.Manager", "PowerOff"));
    dbus_bool_t interactive = FALSE;
    if (!call ||
        !dbus_message_append_args(call.get(), DBUS_TYPE_BOOLEAN, &interactive, DBUS_TYPE_INVALID)) {
        return failure(error);
    }
    std::unique_ptr<DBusMessage, bus::MessageUnref> reply(dbus_connection_send_with_reply_and_block(
        connection.get(), call.get(), timeoutMs, error.get()));
    if (!reply || error.isSet()) {
        return failure(error);
    }
    SPowerOffResult result;
    result.accepted = true;
    return result;
}

}  // namespace vanto::win32
