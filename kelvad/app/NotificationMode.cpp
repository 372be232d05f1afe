/*
 * Recognizes a start that only shows a notification file, hands that file to the shower and tells
 * the caller whether to go on to the GUI. handleNotificationStart asks isNotificationStart first;
 * showNotificationFile has the signature of a shower.
 */
#include "kelvad/app/NotificationMode.h"

#include <filesystem>

#include "kelvad/app/Win10Notification.h"
#include "vanto/core/String.h"

namespace {

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

}  // namespace

void showNotificationFile(const SNotificationApp& app, const std::string& notificationFile) {
    // Showing a file needs none of the places the writers use.
    CWin10Notification notification(CTWNotify::SPlaces{});
    notification.SetAppValues(utf16(app.exePath), utf16(app.shortcutName),
                              utf16(app.appUserModelId));
    const std::u16string path = utf16(notificationFile);
    notification.ShowFile(path);
    notification.ForgetNextLogonStart(path);
}

bool isNotificationStart(const SNotificationRequest& request, bool featureOn) {
    if (request.requestKind != 0 || request.requestedProjectType != kNotifyProjectType ||
        request.path.empty() || !featureOn) {
        return false;
    }
    // Only the last part of the path is tested, so a folder named "twnotify_x" does not make a
    // notification start.
    const std::string name = std::filesystem::path(request.path).filename().string();
    return name.starts_with(kNotifyFilePrefix);
}

bool handleNotificationStart(const SNotificationRequest& request, bool featureOn,
                             const SNotificationApp& app, const NotificationShower& shower) {
    if (!isNotificationStart(request, featureOn)) {
        return true;
    }
    if (shower) {
        shower(app, request.path);
    }
    // The start ends here even without a shower.
    return false;
}
