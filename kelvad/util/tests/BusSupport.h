#pragma once
// A private D-Bus bus for a test and a fake service on it that answers one method call, so
// that the system layer's bus calls reach nothing but the test.

#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace utiltest {

// A dbus-daemon of the test's own, listening in the folder, whose policy lets the test own
// any name; stopped at the end of the scope.
class CPrivateBus {
public:
    explicit CPrivateBus(const std::filesystem::path& folder) {
        const std::filesystem::path config = folder / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\"><busconfig>"
               "<type>session</type><auth>EXTERNAL</auth><listen>unix:dir="
            << folder.string()
            << "</listen><policy context=\"default\"><allow send_destination=\"*\" "
               "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
               "</busconfig>";
        const std::string command = "dbus-daemon --config-file='" + config.string() +
                                    "' --fork --print-address=1 --print-pid=1";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char line[512];
            if (std::fgets(line, sizeof line, pipe) != nullptr) {
                m_address = line;
                while (!m_address.empty() && m_address.back() == '\n') {
                    m_address.pop_back();
                }
            }
            if (std::fgets(line, sizeof line, pipe) != nullptr) {
                m_pid = std::atoi(line);
            }
            ::pclose(pipe);
        }
    }
    ~CPrivateBus() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
        }
    }
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    pid_t m_pid = 0;
};

// Owns a well-known name on the bus and answers the first call of one method: with an empty
// return, or with the error name given. Records the call's signature and its string
// arguments (also those inside an array) and boolean arguments.
class CFakeBusService {
public:
    CFakeBusService(const std::string& address, const char* name, const char* interface,
                    const char* method)
        : m_interface(interface), m_method(method) {
        DBusError error;
        dbus_error_init(&error);
        m_connection = dbus_connection_open_private(address.c_str(), &error);
        if (m_connection != nullptr && dbus_bus_register(m_connection, &error)) {
            m_owned = dbus_bus_request_name(m_connection, name, DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                            &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        }
        dbus_error_free(&error);
    }
    ~CFakeBusService() {
        if (m_connection != nullptr) {
            dbus_connection_close(m_connection);
            dbus_connection_unref(m_connection);
        }
    }
    CFakeBusService(const CFakeBusService&) = delete;
    CFakeBusService& operator=(const CFakeBusService&) = delete;
    bool owned() const { return m_owned; }

    // Waits up to 5 s for the call and answers it; false when none came.
    bool answerOneCall(const char* errorName = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            dbus_connection_read_write(m_connection, 100);
            DBusMessage* message = dbus_connection_pop_message(m_connection);
            if (message == nullptr) {
                continue;
            }
            const bool wanted = dbus_message_is_method_call(message, m_interface, m_method);
            if (wanted) {
                signature = dbus_message_get_signature(message);
                DBusMessageIter arguments;
                if (dbus_message_iter_init(message, &arguments)) {
                    collect(arguments);
                }
                DBusMessage* reply = errorName != nullptr
                                         ? dbus_message_new_error(message, errorName, "refused")
                                         : dbus_message_new_method_return(message);
                dbus_connection_send(m_connection, reply, nullptr);
                dbus_connection_flush(m_connection);
                dbus_message_unref(reply);
            }
            dbus_message_unref(message);
            if (wanted) {
                return true;
            }
        }
        return false;
    }

    std::string signature;
    std::vector<std::string> strings;
    std::vector<bool> booleans;

private:
    void collect(DBusMessageIter& iter) {
        do {
            const int type = dbus_message_iter_get_arg_type(&iter);
            if (type == DBUS_TYPE_STRING) {
                const char* text = nullptr;
                dbus_message_iter_get_basic(&iter, &text);
                strings.emplace_back(text);
            } else if (type == DBUS_TYPE_BOOLEAN) {
                dbus_bool_t value = FALSE;
                dbus_message_iter_get_basic(&iter, &value);
                booleans.push_back(value != FALSE);
            } else if (type == DBUS_TYPE_ARRAY) {
                DBusMessageIter inner;
                dbus_message_iter_recurse(&iter, &inner);
                if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID) {
                    collect(inner);
                }
            }
        } while (dbus_message_iter_next(&iter));
    }

    const char* m_interface;
    const char* m_method;
    DBusConnection* m_connection = nullptr;
    bool m_owned = false;
};

}  // namespace utiltest
