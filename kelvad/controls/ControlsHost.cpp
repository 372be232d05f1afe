/*
 * Keeps the one registered host in a plain pointer it never frees, and derives a skin's own folder
 * from its images folder: "skins/blue/images/" gives "skins/blue/".
 */
#include "kelvad/controls/ControlsHost.h"

namespace {

IControlsHost* g_host = nullptr;

}  // namespace

std::u16string IControlsHost::GetSkinFolder() {
    std::u16string folder = GetSkinImagesFolder();
    while (!folder.empty() && folder.back() == u'/') {
        folder.pop_back();
    }
    const std::size_t slash = folder.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
}

IControlsHost* getControlsHost() {
    return g_host;
}

void setControlsHost(IControlsHost* host) {
    g_host = host;
}
