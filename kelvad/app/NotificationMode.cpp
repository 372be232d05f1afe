#include "kelvad/app/NotificationMode.h"

#include <filesystem>

bool isNotificationStart(const SNotificationRequest& request, bool featureOn) {
    if (request.requestKind != 0 || request.requestedProjectType != kNotifyProjectType ||
        request.path.empty() || !featureOn) {
        return false;
    }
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
    return false;
}
