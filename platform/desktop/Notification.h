#pragma once
// Desktop notifications: a short message in the desktop's notification area, shown by the
// freedesktop notification service of the session bus (through libnotify).

#include <optional>
#include <string>

namespace platform::desktop {

// What one notification shows and who sends it.
struct SNotification {
    // The sending program's name as the desktop shows it.
    std::string appName;
    std::string summary;
    std::string body;
    // A picture file or an icon-theme name; empty for none.
    std::string icon;
    // The sender's desktop entry without ".desktop" (the desktop groups and themes by it);
    // empty for none.
    std::string desktopEntry;
};

// Shows the notification and returns at once; the service keeps it on screen as long as it
// likes. False with the reason in error (when given) when no service takes it. Any thread;
// calls take turns. Raises nothing.
bool showNotification(const SNotification& notification, std::string* error = nullptr);

// What the notification service of the session bus says of itself.
struct SNotificationServer {
    std::string name;
    std::string vendor;
    std::string version;
    // The version of the notification protocol it speaks, such as "1.2".
    std::string specVersion;
};

// Asks the session bus's notification service who it is (GetServerInformation), on a
// connection of its own, so that a bus that went away is never asked again; a service that the
// bus can start is started. Waits at most 5 s. None, with the reason in error (when given),
// when no service answers. Any thread; raises nothing.
std::optional<SNotificationServer> queryNotificationServer(std::string* error = nullptr);

}  // namespace platform::desktop
