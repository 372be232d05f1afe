/*
 * Converts between a file tag's fields and a flat text map, in both directions. The kFields table
 * ties each supported-field bit to a map key and to the tag's setter and getter, so reading and
 * writing share one order and one mask test. Pictures take a second path, open only when the tag
 * reports the picture bit and also implements the picture interface; each becomes three entries
 * built on its type name, with the bytes in Base64. The date is copied unchanged on reading and
 * cut down to a year on writing.
 */
#include "kelvad/trackmeta/TrackMetadata.h"

#include <array>
#include <cstdio>

#include "kelvad/util/TextConversions.h"
#include "vanto/core/Cast.h"
#include "vanto/core/HexBase64.h"
#include "vanto/data/MimeType.h"

namespace {

// The position in this list is the picture-type code, so the order must not change. A list shorter
// than kCoverArtTypeCount would still compile and leave null pointers at its end, which
// coverArtTypeFromText would then compare with.
constexpr std::array<const char*, kCoverArtTypeCount> kCoverArtTypeNames = {
    "COVERARTTYPE_FRONTCOVER",
    "COVERARTTYPE_BACKCOVER",
    "COVERARTTYPE_OTHER",
    "COVERARTTYPE_FILEICON",
    "COVERARTTYPE_OTHERFILEICON",
    "COVERARTTYPE_LEAFLETPAGE",
    "COVERARTTYPE_MEDIA",
    "COVERARTTYPE_LEADARTIST",
    "COVERARTTYPE_ARTIST",
    "COVERARTTYPE_CONDUCTOR",
    "COVERARTTYPE_BAND",
    "COVERARTTYPE_COMPOSER",
    "COVERARTTYPE_LYRICIST",
    "COVERARTTYPE_RECORDINGLOCATION",
    "COVERARTTYPE_DURINGRECORDING",
    "COVERARTTYPE_DURINGPERFORMANCE",
    "COVERARTTYPE_MOVIESCREENCAPTURE",
    "COVERARTTYPE_COLOUREDFISH",
    "COVERARTTYPE_ILLUSTRATION",
    "COVERARTTYPE_BANDLOGO",
    "COVERARTTYPE_PUBLISHERLOGO",
};

constexpr std::int32_t kFirstYear = 1900;
constexpr std::int32_t kLastYear = 2100;

using Setter = void (filetag::IFileTag::*)(const vanto::String&);
using Getter = vanto::String (filetag::IFileTag::*)();

// One text field of a tag. The member pointers name virtual methods, so a call through them
// reaches the override of the actual tag class.
struct SField {
    std::int32_t bit;
    // Used for reading only; writeMetadataToTag looks up its own keys, because the artist and the
    // date need more than a plain lookup.
    const char16_t* key;
    Setter setter;
    Getter getter;
};

// The text fields in bit order with the key each is read into.
constexpr std::array<SField, 8> kFields = {{
    {filetag::kFieldTitle, u"title", &filetag::IFileTag::setTitle, &filetag::IFileTag::getTitle},
    {filetag::kFieldArtist, u"artist", &filetag::IFileTag::setArtist,
     &filetag::IFileTag::getArtist},
    {filetag::kFieldAlbumTitle, u"albumtitle", &filetag::IFileTag::setAlbumTitle,
     &filetag::IFileTag::getAlbumTitle},
    {filetag::kFieldAlbumArtist, u"albumartist", &filetag::IFileTag::setAlbumArtist,
     &filetag::IFileTag::getAlbumArtist},
    {filetag::kFieldTrackNumber, u"tracknumber", &filetag::IFileTag::setTrackNumber,
     &filetag::IFileTag::getTrackNumber},
    {filetag::kFieldDate, u"date", &filetag::IFileTag::setDate, &filetag::IFileTag::getDate},
    {filetag::kFieldGenre, u"genre", &filetag::IFileTag::setGenre, &filetag::IFileTag::getGenre},
    {filetag::kFieldDescription, u"description", &filetag::IFileTag::setDescription,
     &filetag::IFileTag::getDescription},
}};

vanto::String toString(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// A code outside 0 to 20 gives the COVERARTTYPE_UNKNOWN name, which the loop in writeMetadataToTag
// does not look up.
std::u16string nameOf(std::int32_t code) {
    return cstringFromString(coverArtTypeName(code));
}

// The decimal number at the start of the text as _wtoi reads it: blanks skipped, an optional
// sign, then digits; 0 without digits. Far too large numbers stop growing (no year anyway).
std::int64_t leadingNumber(std::u16string_view text) {
    std::size_t at = 0;
    // The range from \t to \r covers tab, line feed, vertical tab, form feed and carriage return.
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Growth stops once the value has nine digits, so it never exceeds 999999999 and cannot
        // overflow. The loop still runs over the remaining digits.
        if (value < 100000000) {
            value = value * 10 + (text[at] - u'0');
        }
    }
    return negative ? -value : value;
}

bool isYear(std::int64_t value) {
    return value >= kFirstYear && value <= kLastYear;
}

}  // namespace

vanto::String metadataValue(const CTrackMetadataMap& map, const std::u16string& key) {
    // Uses find because operator[] would insert missing keys and cannot be called on a const map.
    const auto found = map.find(key);
    return found == map.end() ? vanto::String("") : toString(found->second);
}

std::int32_t coverArtTypeFromText(vanto::String name) {
    // A null name is treated as empty text, which matches no entry and so ends as the "other"
    // type.
    const std::string text = name.isNull() ? std::string() : name.toStdString();
    for (std::int32_t code = 0; code < kCoverArtTypeCount; ++code) {
        if (text == kCoverArtTypeNames[static_cast<std::size_t>(code)]) {
            return code;
        }
    }
    return filetag::kPictureOther;
}

vanto::String coverArtTypeName(std::int32_t code) {
    if (code < 0 || code >= kCoverArtTypeCount) {
        return vanto::String("COVERARTTYPE_UNKNOWN");
    }
    return vanto::String(kCoverArtTypeNames[static_cast<std::size_t>(code)]);
}

std::u16string yearFromDateText(const std::u16string& date) {
    // Besides rejecting short texts, this keeps size() - 4 below from wrapping around, which would
    // make substr throw.
    if (date.size() <= 3) {
        return {};
    }
    std::int64_t year = leadingNumber(date);
    if (!isYear(year)) {
        // "2015-06-01" already gave 2015, as the number stops at the dash. "01.06.2015" gives 1 at
        // first and gets its year here from "2015". "20150601" is read as one large number, and
        // its last four characters give 601, so it has no year.
        year = leadingNumber(std::u16string_view(date).substr(date.size() - 4));
    }
    if (!isYear(year)) {
        return {};
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(year));
    // The range check guarantees exactly four digits, so copying four characters takes the whole
    // number without the terminating zero.
    return std::u16string(digits, digits + 4);
}

void writeMetadataToTag(const CTrackMetadataMap& map, filetag::IFileTag& tag) {
    // Entry i belongs to kFields[i], so these assignments must keep the order of that table; a
    // swapped pair would put a value into the wrong field.
    std::array<vanto::String, kFields.size()> values;
    values[0] = metadataValue(map, u"title");
    values[1] = metadataValue(map, u"performer");
    // A missing performer and an empty one look the same here, and both fall back to the artist.
    if (values[1].isEmpty()) {
        values[1] = metadataValue(map, u"artist");
    }
    values[2] = metadataValue(map, u"albumtitle");
    values[3] = metadataValue(map, u"albumartist");
    values[4] = metadataValue(map, u"tracknumber");
    const auto date = map.find(u"date");
    values[5] = toString(date == map.end() ? std::u16string() : yearFromDateText(date->second));
    values[6] = metadataValue(map, u"genre");
    values[7] = metadataValue(map, u"description");

    const std::int32_t supported = tag.getSupportedFields();
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if ((supported & kFields[i].bit) != 0) {
            (tag.*kFields[i].setter)(values[i]);
        }
    }
    if ((supported & filetag::kFieldCoverArt) == 0) {
        return;
    }
    // The picture bit alone is not enough: a tag can report it without implementing the picture
    // interface, and then the cast gives null and only the text fields are written.
    auto* const covers = vanto::interfaceCast<filetag::ICoverArtFileTag>(&tag);
    if (covers == nullptr) {
        return;
    }
    // Counting through the codes puts the front cover, code 0, first. Walking the map would follow
    // the alphabet and put COVERARTTYPE_ARTIST, code 8, ahead of it.
    for (std::int32_t code = 0; code < kCoverArtTypeCount; ++code) {
        const std::u16string name = nameOf(code);
        const auto present = map.find(name);
        // The comparison is exact, so "true" in lower case does not count as present.
        if (present == map.end() || present->second != u"TRUE") {
            continue;
        }
        const vanto::String mime = metadataValue(map, name + u"_MIMETYPE");
        const vanto::String data = metadataValue(map, name + u"_DATA");
        if (mime.isEmpty() || data.isEmpty()) {
            continue;
        }
        const std::u16string characters = cstringFromString(data);
        const vanto::P<vanto::IMemoryBlock> block =
            vanto::base64Decode(characters.c_str(), static_cast<std::int32_t>(characters.size()));
        // The name was made from code, so turning it back gives the same code.
        covers->addCoverArt(block, vanto::CMimeType(mime), coverArtTypeFromText(toString(name)));
    }
}

CTrackMetadataMap readMetadataFromTag(filetag::IFileTag* tag) {
    CTrackMetadataMap map;
    if (tag == nullptr) {
        return map;
    }
    const std::int32_t supported = tag->getSupportedFields();
    for (const SField& field : kFields) {
        if ((supported & field.bit) != 0) {
            // A supported field gets its entry even when its text is empty, so a key that is
            // absent means the tag does not support the field.
            map[field.key] = cstringFromString((tag->*field.getter)());
        }
    }
    if ((supported & filetag::kFieldCoverArt) == 0) {
        return map;
    }
    auto* const covers = vanto::interfaceCast<filetag::ICoverArtFileTag>(tag);
    if (covers == nullptr) {
        return map;
    }
    const std::int32_t count = covers->getCoverArtCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const vanto::P<filetag::ICoverArt> picture = covers->getCoverArt(index);
        if (!picture) {
            continue;
        }
        const vanto::P<vanto::IMemoryBlock> data = picture->getData();
        // Checked before anything is stored, so a picture without data leaves none of its three
        // entries behind.
        if (!data) {
            continue;
        }
        const std::u16string name = nameOf(picture->getPictureType());
        // A second picture of the same type writes to the same three keys, so the last one in the
        // tag's order remains.
        map[name] = u"TRUE";
        map[name + u"_MIMETYPE"] = cstringFromString(picture->getMimeType().toString());
        map[name + u"_DATA"] =
            cstringFromString(vanto::base64Encode(data->getData(), data->getSize()));
    }
    return map;
}
