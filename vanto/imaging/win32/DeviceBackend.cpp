#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::imaging::win32 {

std::vector<std::pair<std::string, ObjectFacts>> IDeviceConnection::listChildren(
    const std::string& parentId) {
    std::vector<std::pair<std::string, ObjectFacts>> children;
    for (const std::string& id : getChildren(parentId)) {
        children.emplace_back(id, getFacts(id));
    }
    return children;
}

void IDeviceBackend::unwatch(IDeviceEventSink*) {
    watch(nullptr);
}

}  // namespace vanto::imaging::win32
