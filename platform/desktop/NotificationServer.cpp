#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/desktop/GlibHandles.h"
#include "platform/desktop/Notification.h"

namespace platform::desktop {

namespace {

constexpr int kCallTimeoutMs = 5000;

std::optional<SNotificationServer> failed(GError* raw, std::string* error) {
    const std::unique_ptr<GError, SErrorFree> failure(raw);
    if (error != nullptr) {
        *error = failure ? failure->message : "the notification service gave no answer";
    }
    return std::nullopt;
}

// Whether the session has a bus of its own: one named by the environment, or the user's bus
// in the runtime folder. Without one glib would start a bus for the display just to be asked.
bool hasSessionBus() {
    const char* const address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime != nullptr && *runtime == '/' &&
           ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

std::optional<SNotificationServer> queryNotificationServer(std::string* error) {
    if (!hasSessionBus()) {
        if (error != nullptr) {
            *error = "the session has no message bus";
        }
        return std::nullopt;
    }
    GError* raw = nullptr;
    const BusConnection bus = connectToBus(G_BUS_TYPE_SESSION, &raw);
    if (!bus) {
        return failed(raw, error);
    }
    const std::unique_ptr<GVariant, SVariantUnref> answer(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw));
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!answer) {
        return failed(raw, error);
    }
    const gchar* name = nullptr;
    const gchar* vendor = nullptr;
    const gchar* version = nullptr;
    const gchar* specVersion = nullptr;
    g_variant_get(answer.get(), "(&s&s&s&s)", &name, &vendor, &version, &specVersion);
    return SNotificationServer{name, vendor, version, specVersion};
}

}  // namespace platform::desktop
