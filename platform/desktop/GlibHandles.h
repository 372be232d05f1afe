#pragma once
// Owners of glib's objects for the desktop's bus calls, and a connection of the caller's own
// to a message bus: glib's shared one would keep a bus that has gone away. For this folder's
// sources only, so that glib's headers stay out of the users' compilations.

#include <gio/gio.h>

#include <memory>

namespace platform::desktop {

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

using BusConnection = std::unique_ptr<GDBusConnection, SObjectUnref>;

// A new connection to the bus of that kind (its address from the environment, else the
// standard one); null with the reason in error when there is none.
inline BusConnection connectToBus(GBusType kind, GError** error) {
    const std::unique_ptr<gchar, SFree> address(
        g_dbus_address_get_for_bus_sync(kind, nullptr, error));
    if (!address) {
        return nullptr;
    }
    return BusConnection(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error));
}

}  // namespace platform::desktop
