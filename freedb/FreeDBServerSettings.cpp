/*
 * Reads the server's host and port from a value store, which is the current user's registry unless
 * the caller passes another, and makes the list of servers from them, holding one address or none.
 */
#include "freedb/FreeDBServerSettings.h"

#include "vanto/win32/RegistryValueStore.h"

namespace freedb {

const char16_t* const kFreeDBSettingsKey = u"Software\\Tarnwell\\Cover Editor\\CDDB";

SFreeDBServerSetting readFreeDBServerSetting(vanto::IValueStore& store) {
    SFreeDBServerSetting setting;
    setting.host = store.getString(vanto::String("Host"), vanto::String(""));
    const std::int32_t port =
        store.getInt(vanto::String("Port"), SFreeDBServerSetting::kDefaultPort);
    // A stored 0, -1 or 70000 becomes 80, so the address below is built with a port in range.
    setting.port = port >= 1 && port <= 65535 ? port : SFreeDBServerSetting::kDefaultPort;
    return setting;
}

SFreeDBServerSetting readFreeDBServerSetting() {
    vanto::win32::CRegistryValueStore store(
        vanto::win32::registryRootKey(vanto::String("HKEY_CURRENT_USER")),
        vanto::String(kFreeDBSettingsKey), vanto::kValueStoreRead);
    return readFreeDBServerSetting(store);
}

std::vector<vanto::P<vanto::IURI>> freedbServerList(const SFreeDBServerSetting& setting) {
    std::vector<vanto::P<vanto::IURI>> servers;
    if (!setting.host.isEmpty()) {
        servers.push_back(vanto::newObject<vanto::CURI>(
            vanto::String("http"), vanto::String("/"), setting.host,
            vanto::String::fromInt(setting.port), vanto::String(vanto::null),
            vanto::String(vanto::null), vanto::String(vanto::null)));
    }
    return servers;
}

}  // namespace freedb
