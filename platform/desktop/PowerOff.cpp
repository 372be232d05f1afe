/*
 * Makes one blocking D-Bus call to logind and turns either outcome into a plain result.
 * requestPowerOff opens a connection, sends the call and closes the connection again; failed takes
 * ownership of the GError of whichever step broke and maps it to the result's numbers and text.
 */
#include "platform/desktop/PowerOff.h"

#include "platform/desktop/GlibHandles.h"

#include <memory>

namespace platform::desktop {

namespace {

constexpr int kCallTimeoutMs = 25000;

SPowerOffResult failed(GError* raw, int fallbackCode) {
    const std::unique_ptr<GError, SErrorFree> error(raw);
    SPowerOffResult result;
    // glib has errors numbered 0, such as G_IO_ERROR_FAILED. Passing that 0 on would make
    // accepted() true, so the fallback takes its place.
    result.code = error && error->code != 0 ? error->code : fallbackCode;
    result.text = error ? error->message : "no answer";
    result.systemCode = 1;
    if (error && g_dbus_error_is_remote_error(error.get())) {
        const std::unique_ptr<gchar, SFree> name(g_dbus_error_get_remote_error(error.get()));
        const std::string remote = name ? name.get() : "";
        if (remote == "org.freedesktop.DBus.Error.AccessDenied" ||
            remote == "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") {
            result.systemCode = 5;
        }
    }
    return result;
}

}  // namespace

SPowerOffResult requestPowerOff() {
    GError* error = nullptr;
    const BusConnection bus = connectToBus(G_BUS_TYPE_SYSTEM, &error);
    if (!bus) {
        return failed(error, -1);
    }
    const std::unique_ptr<GVariant, SVariantUnref> answer(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
        "org.freedesktop.login1.Manager", "PowerOff", g_variant_new("(b)", FALSE), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error));
    // Closing gets no error slot, so the error of the call itself is still intact for failed
    // below.
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!answer) {
        return failed(error, -1);
    }
    return {};
}

}  // namespace platform::desktop
