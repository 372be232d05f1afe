/*
 * Packs what a smart URI stands for into its Base64 fragment and reads it back. makeSmartUri and
 * parseSmartUri share one byte layout, so a change in one needs the same change in the other.
 * parseSmartUri looks at the fragment alone, not at the path, and resolveSmartUri takes the real
 * URI from the record it gives. One table links each kind with its volume id and its localized
 * name.
 */
#include "vanto/filesystem/smart/win32/SmartUri.h"

#include <cstring>

#include "vanto/core/Exception.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"

namespace vanto::filesystem::smart::win32 {

namespace {

struct TypeName {
    std::int32_t type;
    const char* id;
    const char* key;
    const char* english;
};

// The unknown kind must stay in the first row, because nameOfType falls back to it.
constexpr TypeName kTypeNames[] = {
    {kSmartNone, "SFT_NONE", "vanto.filesystem.smart.Unknown", "Unknown"},
    {kSmartImages, "SFT_IMAGES", "vanto.filesystem.smart.Images", "Image files"},
    {kSmartDocuments, "SFT_DOCUMENTS", "vanto.filesystem.smart.Documents", "Document files"},
    {kSmartMovies, "SFT_MOVIES", "vanto.filesystem.smart.Movies", "Movie files"},
    {kSmartMusic, "SFT_MUSIC", "vanto.filesystem.smart.Music", "Music files"},
};

// Needs one exact kind: a mask such as 3 matches no row and gives the unknown one.
const TypeName& nameOfType(std::int32_t type) {
    for (const TypeName& name : kTypeNames) {
        if (name.type == type) {
            return name;
        }
    }
    return kTypeNames[0];
}

// Writes the lowest byte first by shifting, so the layout does not depend on the machine: 258
// becomes 2, 1, 0, 0.
void putInt32(std::uint8_t* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t getInt32(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

String SmartUriData::getPath() const {
    std::int32_t length = 0;
    // The bound is tested first because a decoded record may fill all 512 units and have no
    // terminator.
    while (length < kPathUnits && path[static_cast<std::size_t>(length)] != 0) {
        ++length;
    }
    return String(path.data(), length);
}

bool SmartUriData::setPath(const String& text) {
    const std::u16string units = text.toStdU16String();
    if (units.size() >= static_cast<std::size_t>(kPathUnits)) {
        return false;
    }
    // Clears the tail of a longer earlier path, which would otherwise run on after the new text.
    path.fill(0);
    std::copy(units.begin(), units.end(), path.begin());
    return true;
}

SmartUriData parseSmartUri(const IURI& uri) {
    SmartUriData record;
    if (!uri.hasFragment()) {
        return record;
    }
    const std::u16string fragment = uri.getFragment().toStdU16String();
    const P<IMemoryBlock> decoded =
        base64Decode(fragment.data(), static_cast<std::int32_t>(fragment.size()));
    const std::int32_t size = decoded ? decoded->getSize() : 0;
    // Must come before the copy, which would otherwise run past the 1032 bytes of the buffer.
    if (size > SmartUriData::kSize) {
        throw CError(String("invalid smart uri record"));
    }
    // Bytes the fragment does not supply stay zero: 4 decoded bytes set the type and leave level 0
    // and an empty path.
    std::uint8_t bytes[SmartUriData::kSize] = {};
    if (size > 0) {
        std::memcpy(bytes, decoded->getData(), static_cast<std::size_t>(size));
    }
    record.type = getInt32(bytes);
    record.level = getInt32(bytes + 4);
    for (std::int32_t i = 0; i < SmartUriData::kPathUnits; ++i) {
        record.path[static_cast<std::size_t>(i)] =
            static_cast<char16_t>(bytes[8 + 2 * i] | (bytes[9 + 2 * i] << 8));
    }
    return record;
}

P<IURI> makeSmartUri(const String& path, const SmartUriData& record) {
    std::uint8_t bytes[SmartUriData::kSize];
    putInt32(bytes, record.type);
    putInt32(bytes + 4, record.level);
    // Unit 0 goes to bytes 8 and 9, unit 511 to bytes 1030 and 1031, the end of the record.
    for (std::int32_t i = 0; i < SmartUriData::kPathUnits; ++i) {
        const char16_t unit = record.path[static_cast<std::size_t>(i)];
        bytes[8 + 2 * i] = static_cast<std::uint8_t>(unit & 0xff);
        bytes[9 + 2 * i] = static_cast<std::uint8_t>(unit >> 8);
    }
    P<IURI> uri;
    return newURIFromParts(uri, String("smart"), path, String(null), String(null), String(null),
                           String(null), base64Encode(bytes, SmartUriData::kSize));
}

String getVolumeIdOfType(std::int32_t type) {
    return String(nameOfType(type).id);
}

std::int32_t getTypeOfVolumeId(const String& id) {
    if (id.isNull()) {
        return 0;
    }
    // "SFT_NONE" is found here too, so a result of 0 does not tell that id from an unknown text.
    for (const TypeName& name : kTypeNames) {
        if (id->equalsIgnoreCase(name.id, 0, -1)) {
            return name.type;
        }
    }
    return 0;
}

String getTypeDisplayName(std::int32_t type) {
    const TypeName& name = nameOfType(type);
    String text;
    localizeString(text, String(name.key), String(name.english));
    return text;
}

P<IURI> makeSmartRootUri(std::int32_t type) {
    SmartUriData record;
    record.type = type;
    // The name depends on the language, so the path of a root can vary; its kind is read from the
    // record.
    String path("/");
    path += getTypeDisplayName(type);
    path += "/";
    return makeSmartUri(path, record);
}

P<IURI> resolveSmartUri(const IURI& uri) {
    P<IURI> result;
    if (uri.isScheme(String("smart"))) {
        return newURIFromString(result, parseSmartUri(uri).getPath());
    }
    return newURICopy(result, uri);
}

}  // namespace vanto::filesystem::smart::win32
