#pragma once

#include <functional>
#include <string>

// The start that only shows a desktop notification: the program's own components write a
// notification file whose name begins with "twnotify_" and start the program with "-notify"
// and that file (the autostart entry of a notification after the next login). Such a start
// hands the file to the notification shower and ends before any window; every other start
// goes on to the GUI. Plain functions, GUI thread; raise what the shower raises.

// The project type of a start with a notification file; it never reaches a page flow.
inline constexpr int kNotifyProjectType = 36;
// The feature that allows notification starts.
inline constexpr int kNotifyFeature = 69;
// The prefix the program's notification writers give their files.
inline constexpr const char* kNotifyFilePrefix = "twnotify_";

// What the start request says about a notification start.
struct SNotificationRequest {
    int requestKind = 0;
    int requestedProjectType = -1;
    std::string path;
};

// Who shows the notification, as the shower needs it.
struct SNotificationApp {
    std::string exePath;
    std::string shortcutName;
    std::string appUserModelId;
};

// Shows the notification file; empty when this system has no notifications to show.
using NotificationShower =
    std::function<void(const SNotificationApp& app, const std::string& notificationFile)>;

// The program's shower: the desktop shows the file's message as the program of the given
// values sends it, the file goes when it says so, and the autostart entry that started the
// program with this file is removed (the start happens once).
void showNotificationFile(const SNotificationApp& app, const std::string& notificationFile);

// True when the request is a notification start that this build handles: the feature is on,
// the request kind is 0, the type is the notification type and the file name has the prefix.
bool isNotificationStart(const SNotificationRequest& request, bool featureOn);

// The pre-GUI step: false (end the start) for a notification start, after the shower (if any)
// had the file; true (start the GUI) for every other start.
bool handleNotificationStart(const SNotificationRequest& request, bool featureOn,
                             const SNotificationApp& app, const NotificationShower& shower);
