#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/ValueStore.h"

namespace freedb {

// The CD-database server of the cover editor's lookups. The host is empty until the user sets
// one: then nothing is sent and no titles change.
struct SFreeDBServerSetting {
    static constexpr std::int32_t kDefaultPort = 80;

    vanto::String host;
    std::int32_t port = kDefaultPort;
};

// Values "Host" (text) and "Port" (number) of the store; a port outside 1-65535 is 80.
SFreeDBServerSetting readFreeDBServerSetting(vanto::IValueStore& store);
// The cover editor's settings key in the user's registry: "Software\\Tarnwell\\Cover
// Editor\\CDDB" of HKEY_CURRENT_USER (defaults when the key is missing).
SFreeDBServerSetting readFreeDBServerSetting();
extern const char16_t* const kFreeDBSettingsKey;

// The servers a lookup asks, in order: "http://host:port/" of the setting, none when the
// host is empty.
std::vector<vanto::P<vanto::IURI>> freedbServerList(const SFreeDBServerSetting& setting);

}  // namespace freedb
