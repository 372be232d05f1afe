#include "portal/PortalSettings.h"

#include "vanto/win32/RegistryValueStore.h"

namespace portal {

const char16_t* const kPortalSettingsKey = u"Software\\Tarnwell\\Portals";

namespace {

vanto::P<vanto::win32::CRegistryValueStore> store(std::int32_t mode) {
    return vanto::newObject<vanto::win32::CRegistryValueStore>(
        vanto::win32::registryRootKey(vanto::String("HKEY_CURRENT_USER")),
        vanto::String(kPortalSettingsKey), mode);
}

}  // namespace

vanto::String readPortalSetting(const char16_t* name) {
    return store(vanto::kValueStoreRead)->getString(vanto::String(name), vanto::String(u""));
}

void writePortalSetting(const char16_t* name, const vanto::String& value) {
    store(vanto::kValueStoreReadWrite)->setString(vanto::String(name), value);
}

bool isServiceUri(const vanto::String& scheme, const vanto::String& host,
                  const vanto::String& serviceHost) {
    const vanto::String lowered = scheme.toLowerCase();
    return !serviceHost.isEmpty() &&
           (lowered == vanto::String(u"http") || lowered == vanto::String(u"https")) &&
           host.toLowerCase() == serviceHost.toLowerCase();
}

}  // namespace portal
