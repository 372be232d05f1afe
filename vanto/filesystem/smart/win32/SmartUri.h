#pragma once

#include <array>
#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::filesystem::smart::win32 {

// Media kinds of the smart file system, used as bits of a mask.
enum SmartFileType : std::int32_t {
    kSmartNone = 0,
    kSmartImages = 1,
    kSmartDocuments = 2,
    kSmartMovies = 4,
    kSmartMusic = 8,
};

// What a smart URI stands for, carried Base64-encoded in its fragment. Stored little-endian:
// type (int32), level (int32: 0 a volume root, 1 a smart folder, one more per step down), the
// real "file" URI as UTF-16 in 512 units, zero-terminated and zero-filled.
struct SmartUriData {
    static constexpr std::int32_t kPathUnits = 512;
    static constexpr std::int32_t kSize = 8 + 2 * kPathUnits;

    std::int32_t type = 0;
    std::int32_t level = 0;
    std::array<char16_t, kPathUnits> path{};

    // The real URI's text; empty for a volume root.
    String getPath() const;
    // False, and nothing set, for a text that does not fit with its terminator.
    bool setPath(const String& text);
};

// The record of a smart URI: the fragment decoded over an all-zero record; a URI without a
// fragment gives the all-zero record. CError "invalid smart uri record" for a fragment that
// decodes to more than a record holds.
SmartUriData parseSmartUri(const IURI& uri);
// "smart:" + the path + "#" + the Base64 record; path and fragment escaped.
P<IURI> makeSmartUri(const String& path, const SmartUriData& record);

// "SFT_IMAGES", "SFT_DOCUMENTS", "SFT_MOVIES", "SFT_MUSIC"; "SFT_NONE" for any other kind.
String getVolumeIdOfType(std::int32_t type);
// The kind of a volume id, case ignored; 0 for any other text.
std::int32_t getTypeOfVolumeId(const String& id);
// The localized name of the kind ("Image files", ...; "Unknown").
String getTypeDisplayName(std::int32_t type);
// The root URI of a kind's volume: path "/" + display name + "/", level 0, no real path.
P<IURI> makeSmartRootUri(std::int32_t type);

// The real URI of a smart URI; a copy of any other URI.
P<IURI> resolveSmartUri(const IURI& uri);

}  // namespace vanto::filesystem::smart::win32
