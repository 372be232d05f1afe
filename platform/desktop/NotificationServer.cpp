/*
 * Opens a private session bus connection, makes one blocking GetServerInformation call and copies
 * the reply into strings. Each failing step returns through one helper that hands on glib's
 * message.
 */
#include <gio/gio.h>

#include <memory>

#include "platform/desktop/Notification.h"

namespace platform::desktop {

namespace {

constexpr int kCallTimeoutMs = 5000;

struct SObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SVariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct SErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct SFree {
    void operator()(gchar* text) const { g_free(text); }
};

// Takes ownership of raw, which may be null; a fixed text then stands in for the message.
std::optional<SNotificationServer> failed(GError* raw, std::string* error) {
    const std::unique_ptr<GError, SErrorFree> failure(raw);
    if (error != nullptr) {
        *error = failure ? failure->message : "the notification service gave no answer";
    }
    return std::nullopt;
}

}  // namespace

std::optional<SNotificationServer> queryNotificationServer(std::string* error) {
    // Shared by the three calls below. glib wants it null on entry, which holds because every
    // failure returns at once.
    GError* raw = nullptr;
    const std::unique_ptr<gchar, SFree> address(
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    if (!address) {
        return failed(raw, error);
    }
    const std::unique_ptr<GDBusConnection, SObjectUnref> bus(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    if (!bus) {
        return failed(raw, error);
    }
    // A reply that isn't four strings comes back as an error, so the unpacking below can rely on
    // the type.
    const std::unique_ptr<GVariant, SVariantUnref> answer(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw));
    // Closed before the answer is tested, so success and failure both end the connection.
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!answer) {
        return failed(raw, error);
    }
    const gchar* name = nullptr;
    const gchar* vendor = nullptr;
    const gchar* version = nullptr;
    const gchar* specVersion = nullptr;
    // The & formats lend pointers into answer; the return statement copies the texts before answer
    // is released.
    g_variant_get(answer.get(), "(&s&s&s&s)", &name, &vendor, &version, &specVersion);
    return SNotificationServer{name, vendor, version, specVersion};
}

}  // namespace platform::desktop
