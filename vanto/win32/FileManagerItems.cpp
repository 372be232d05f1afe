/*
 * Sends one D-Bus call to the desktop's file manager and waits for the reply. The texts are
 * checked, the session bus is connected, the message is built and then sent; a failure at one of
 * these stages returns false, so the caller does not learn the cause.
 */
#include "vanto/win32/FileManagerItems.h"

#include "vanto/win32/BusCall.h"

namespace vanto::win32 {
namespace {

using bus::CBusError;
using bus::isValidArgument;
using bus::MessageUnref;

}  // namespace

bool showItemsInFileManager(const std::vector<std::string>& uris, const std::string& startupId,
                            int timeoutMs) {
    // libdbus demands valid UTF-8 in string arguments, so a refused text ends the call before the
    // bus is contacted.
    if (!isValidArgument(startupId)) {
        return false;
    }
    for (const std::string& uri : uris) {
        if (!isValidArgument(uri)) {
            return false;
        }
    }
    CBusError error;
    const auto connection = bus::connect(DBUS_BUS_SESSION, error);
    if (!connection || error.isSet()) {
        return false;
    }
    std::unique_ptr<DBusMessage, MessageUnref> call(dbus_message_new_method_call(
        "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems"));
    if (!call) {
        return false;
    }
    DBusMessageIter arguments;
    DBusMessageIter array;
    dbus_message_iter_init_append(call.get(), &arguments);
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING,
                                          &array)) {
        return false;
    }
    for (const std::string& uri : uris) {
        const char* text = uri.c_str();
        if (!dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &text)) {
            // An opened container has to be closed or abandoned before the message is released.
            dbus_message_iter_abandon_container(&arguments, &array);
            return false;
        }
    }
    const char* id = startupId.c_str();
    if (!dbus_message_iter_close_container(&arguments, &array) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &id)) {
        return false;
    }
    std::unique_ptr<DBusMessage, MessageUnref> reply(dbus_connection_send_with_reply_and_block(
        connection.get(), call.get(), timeoutMs, error.get()));
    // Success needs a reply; its content is not read.
    return reply != nullptr && !error.isSet();
}

}  // namespace vanto::win32
