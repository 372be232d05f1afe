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

bool isServiceUri(const vanto::IURI& uri, const vanto::String& serviceHost) {
    const vanto::String scheme = uri.getScheme().toLowerCase();
    if (serviceHost.isEmpty() ||
        (scheme != vanto::String(u"http") && scheme != vanto::String(u"https"))) {
        return false;
    }
    vanto::String host = uri.getHost().isNull() ? vanto::String(u"") : uri.getHost();
    if (serviceHost.toStdU16String().find(u':') != std::u16string::npos && uri.getPort() >= 0) {
        host = host + u":" + vanto::String::fromInt(uri.getPort());
    }
    return host.toLowerCase() == serviceHost.toLowerCase();
}

}  // namespace portal
