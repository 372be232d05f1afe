/*
 * Reads and edits the tag of an MP4 file through TagLib's item map. Each method fetches the tag
 * anew through mp4Tag, which gives null while no file is open, so setters then do nothing and
 * getters answer empty. Pictures live together in one "covr" item: covers reads the list, and
 * every change stores a whole new list with setItem.
 */
#include "filetag/MP4Tag.h"

#include <cstdio>

#include <taglib/mp4file.h>

#include "filetag/MemoryBlocks.h"
#include "filetag/TagLibText.h"
#include "vanto/core/Exception.h"

namespace filetag::mp4tag {

using taglib::fromTagLibString;
using taglib::toTagLibString;

namespace {

constexpr const char* kCovers = "covr";

std::int32_t parseWhole(const String& text) {
    return String::parseInt(text, 10);
}

// The longest result, two eleven-character numbers with a slash, fits the buffer. A format with
// one placeholder ignores b.
String twoDigits(const char* format, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return String::copyOf(text);
}

}  // namespace

CMP4Tag::CMP4Tag(const vanto::IURI& uri) : CTagLibFileTag(uri) {}

std::unique_ptr<TagLib::File> CMP4Tag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::MP4::File>(&stream, true, TagLib::AudioProperties::Average);
}

TagLib::MP4::Tag* CMP4Tag::mp4Tag() const {
    return file() ? static_cast<TagLib::MP4::File*>(file())->tag() : nullptr;
}

// The nine bits from kFieldTitle to kFieldCoverArt. kFieldPictureType (0x200) is left out because
// the cover list holds no picture types.
std::int32_t CMP4Tag::getSupportedFields() {
    return 0x1FF;
}

void CMP4Tag::setAlbumArtist(const String& value) {
    if (TagLib::MP4::Tag* tag = mp4Tag()) {
        tag->setItem("aART", TagLib::StringList(toTagLibString(value)));
    }
}

String CMP4Tag::getAlbumArtist() {
    const TagLib::MP4::Tag* tag = mp4Tag();
    if (!tag || !tag->contains("aART")) {
        return String();
    }
    // Several stored artists become one text: "A" and "B" give "A, B".
    return fromTagLibString(tag->item("aART").toStringList().toString(", "));
}

// Takes "track" or "track/total" and ignores everything from a second slash on: "7/12/3" stores 7
// and 12, while "7" and "7/" store a total of 0. If parsing raises, the track is set to 0, for
// which getTrackNumber answers the empty text.
void CMP4Tag::setTrackNumber(const String& value) {
    TagLib::MP4::Tag* tag = mp4Tag();
    if (!tag) {
        return;
    }
    try {
        const std::int32_t slash = value->find(static_cast<std::uint32_t>('/'), 0).charIndex;
        String trackText = value;
        String totalText;
        if (slash >= 0) {
            trackText = value.substring(0, slash);
            const std::int32_t next =
                value->find(static_cast<std::uint32_t>('/'), slash + 1).charIndex;
            totalText = value.substring(slash + 1, next >= 0 ? next : value.getLength());
        }
        const std::int32_t track = parseWhole(trackText);
        const std::int32_t total = totalText.isEmpty() ? 0 : parseWhole(totalText);
        tag->setItem("trkn", TagLib::MP4::Item(track, total));
    } catch (const vanto::CException&) {
        tag->setTrack(0);
    }
}

String CMP4Tag::getTrackNumber() {
    const TagLib::MP4::Tag* tag = mp4Tag();
    if (!tag || !tag->contains("trkn")) {
        return String();
    }
    const TagLib::MP4::Item::IntPair pair = tag->item("trkn").toIntPair();
    if (pair.first <= 0) {
        return String();
    }
    // The pair 7 and 0 gives "07", the pair 7 and 12 gives "07/12".
    return pair.second < 1 ? twoDigits("%02d", pair.first)
                           : twoDigits("%02d/%02d", pair.first, pair.second);
}

void CMP4Tag::setDate(const String& value) {
    if (TagLib::MP4::Tag* tag = mp4Tag()) {
        // The date is held as a year number only, so a month or day is not kept.
        tag->setYear(static_cast<unsigned int>(String::parseIntOr(value, 0, 10)));
    }
}

String CMP4Tag::getDate() {
    const TagLib::MP4::Tag* tag = mp4Tag();
    return tag ? String::fromInt(static_cast<std::int32_t>(tag->year())) : String();
}

// Gives a list separate from the tag's item: appending to it changes nothing in the tag until
// setItem stores it. Without a tag or a "covr" item it is empty.
TagLib::MP4::CoverArtList CMP4Tag::covers() const {
    const TagLib::MP4::Tag* tag = mp4Tag();
    return tag && tag->contains(kCovers) ? tag->item(kCovers).toCoverArtList()
                                         : TagLib::MP4::CoverArtList();
}

std::int32_t CMP4Tag::getCoverArtCount() {
    return static_cast<std::int32_t>(covers().size());
}

P<ICoverArt> CMP4Tag::getCoverArt(std::int32_t index) {
    const TagLib::MP4::CoverArtList list = covers();
    if (index < 0 || static_cast<std::uint32_t>(index) >= list.size()) {
        return nullptr;
    }
    // The picture type comes from the position alone. After the first picture is removed, the
    // former second one is reported as the front cover the next time it is fetched.
    return vanto::newObject<CCoverArt>(list[static_cast<unsigned int>(index)],
                                       index == 0 ? kPictureFrontCover : kPictureOther,
                                       memoryManagerRef());
}

// The requested picture type is ignored, as there is nowhere to store it. Null data still appends
// a picture, one without bytes.
void CMP4Tag::addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                          std::int32_t) {
    TagLib::MP4::Tag* tag = mp4Tag();
    if (!tag) {
        return;
    }
    TagLib::MP4::CoverArtList list = covers();
    const String text = type.toString();
    // JPEG is the starting value, so "image/jpeg" passes both tests below without an assignment of
    // its own.
    TagLib::MP4::CoverArt::Format format = TagLib::MP4::CoverArt::JPEG;
    if (text->equalsIgnoreCase("image/png", 0, -1)) {
        format = TagLib::MP4::CoverArt::PNG;
    } else if (!text->equalsIgnoreCase("image/jpeg", 0, -1)) {
        // An unsupported type adds no picture, but a tag without a "covr" item receives an empty
        // one before the exception. getCoverArtCount is the same either way.
        if (!tag->contains(kCovers)) {
            tag->setItem(kCovers, TagLib::MP4::CoverArtList());
        }
        throw vanto::CException("Unsupported mime type '" + text + "')", "Error");
    }
    list.append(TagLib::MP4::CoverArt(
        format, data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                          static_cast<unsigned int>(data->getSize()))
                     : TagLib::ByteVector()));
    tag->setItem(kCovers, list);
}

void CMP4Tag::removeCoverArt(std::int32_t index) {
    TagLib::MP4::Tag* tag = mp4Tag();
    if (!tag || !tag->contains(kCovers)) {
        return;
    }
    const TagLib::MP4::CoverArtList all = covers();
    TagLib::MP4::CoverArtList kept;
    for (unsigned int i = 0; i < all.size(); ++i) {
        // Copies every picture but the chosen one: index 1 of A, B, C leaves A, C. An index that
        // names no picture, negative ones included, stores the same pictures again.
        if (static_cast<std::int32_t>(i) != index) {
            kept.append(all[i]);
        }
    }
    tag->setItem(kCovers, kept);
}

CCoverArt::CCoverArt(const TagLib::MP4::CoverArt& cover, std::int32_t pictureType,
                     const P<vanto::IMemoryManager>& manager)
    : m_cover(cover), m_pictureType(pictureType), m_memory(manager) {}

// The type follows the format stored with the cover, not the picture bytes. GIF and BMP can be
// reported here although addCoverArt accepts only JPEG and PNG.
vanto::CMimeType CCoverArt::getMimeType() {
    switch (m_cover.format()) {
        case TagLib::MP4::CoverArt::GIF:
            return vanto::CMimeType(String("image/gif"));
        case TagLib::MP4::CoverArt::JPEG:
            return vanto::CMimeType(String("image/jpeg"));
        case TagLib::MP4::CoverArt::PNG:
            return vanto::CMimeType(String("image/png"));
        case TagLib::MP4::CoverArt::BMP:
            return vanto::CMimeType(String("image/bmp"));
        default:
            return vanto::CMimeType(String("image/unknown"));
    }
}

P<vanto::IMemoryBlock> CCoverArt::getData() {
    // Held in a variable so that the pointer passed on stays valid during the call.
    const TagLib::ByteVector bytes = m_cover.data();
    return memoryBlockFromBytes(bytes.data(), bytes.size(), m_memory.get());
}

std::uint64_t CCoverArt::getDataSize() {
    return m_cover.data().size();
}

}  // namespace filetag::mp4tag
