#include "platform/desktop/Notification.h"

#include <libnotify/notify.h>

#include <memory>
#include <mutex>

namespace platform::desktop {

namespace {

struct SObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// libnotify keeps one process-wide state: one notification at a time.
std::mutex& notifyLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

bool showNotification(const SNotification& notification, std::string* error) {
    const std::lock_guard lock(notifyLock());
    // The service is looked up for every notification, so a desktop that came up (or went
    // away) after the first one is seen.
    if (!notify_init(notification.appName.c_str())) {
        if (error != nullptr) {
            *error = "the notification library cannot start";
        }
        return false;
    }
    std::unique_ptr<NotifyNotification, SObjectUnref> shown(
        notify_notification_new(notification.summary.c_str(), notification.body.c_str(),
                                notification.icon.empty() ? nullptr : notification.icon.c_str()));
    if (!notification.desktopEntry.empty()) {
        notify_notification_set_hint_string(shown.get(), "desktop-entry",
                                            notification.desktopEntry.c_str());
    }
    GError* raw = nullptr;
    const bool ok = notify_notification_show(shown.get(), &raw) != FALSE;
    const std::unique_ptr<GError, SErrorFree> failure(raw);
    if (!ok && error != nullptr) {
        *error = failure ? failure->message : "the notification service refused";
    }
    // The notification goes before the library's state it is connected to.
    shown.reset();
    notify_uninit();
    return ok;
}

}  // namespace platform::desktop
