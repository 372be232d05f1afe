/*
 * Copies known keys of a tag map into a file tag. Keys with a single source go through a table of
 * setters; artist and date are handled apart because each has a second key to fall back on.
 */
#include "kelvad/audio/TagMapWriter.h"

#include <cstdio>

namespace {

// The pointer leads into the map itself and holds only while that entry stays in place.
const std::u16string* find(const CTagMap& map, const char16_t* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

vanto::String text(const std::u16string& value) {
    return vanto::String(value.c_str(), static_cast<std::int32_t>(value.size()));
}

// A year of up to four digits becomes four digits ("%04d"); other dates stay as they are.
std::u16string dateText(const std::u16string& value) {
    // These checks also protect the conversion below: stoi throws on empty text, and four digits
    // fit both int and the buffer. "85" becomes "0085", while "2004-05-01" is returned unchanged.
    if (value.empty() || value.size() > 4 ||
        value.find_first_not_of(u"0123456789") != std::u16string::npos) {
        return value;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d",
                  std::stoi(std::string(value.begin(), value.end())));
    return std::u16string(digits, digits + 4);
}

}  // namespace

void writeTagMapToFileTag(const CTagMap& tagMap, filetag::IFileTag& tag) {
    using Setter = void (filetag::IFileTag::*)(const vanto::String&);
    const std::pair<const char16_t*, Setter> fields[] = {
        {u"albumtitle", &filetag::IFileTag::setAlbumTitle},
        {u"albumartist", &filetag::IFileTag::setAlbumArtist},
        {u"title", &filetag::IFileTag::setTitle},
        {u"description", &filetag::IFileTag::setDescription},
        {u"tracknumber", &filetag::IFileTag::setTrackNumber},
        {u"genre", &filetag::IFileTag::setGenre},
    };
    for (const auto& [key, setter] : fields) {
        if (const std::u16string* value = find(tagMap, key)) {
            (tag.*setter)(text(*value));
        }
    }
    // Presence decides, not content: an empty "artist" still wins over "performer".
    const std::u16string* artist = find(tagMap, u"artist");
    if (!artist) {
        artist = find(tagMap, u"performer");
    }
    if (artist) {
        tag.setArtist(text(*artist));
    }
    const std::u16string* date = find(tagMap, u"date");
    if (!date) {
        date = find(tagMap, u"year");
    }
    if (date) {
        tag.setDate(text(dateText(*date)));
    }
}
