/*
 * Reads and writes the tag of an ASF file through TagLib, where a name maps to a list of attribute
 * values. Text getters go through firstAttributeText and setters through setTextAttribute. Both
 * get the tag from asfTag, which gives null while no file is open, so such calls read as empty or
 * do nothing. Pictures are addressed by their position in one attribute list, so removing one
 * moves the later ones down by one.
 */
#include "filetag/WMATag.h"

#include <taglib/asffile.h>

#include "filetag/CoverArtSupport.h"
#include "filetag/MemoryBlocks.h"
#include "filetag/TagLibText.h"

namespace filetag::wmatag {

using taglib::fromTagLibString;
using taglib::toTagLibString;

namespace {

constexpr const char* kPictureAttribute = "WM/Picture";

// A null block becomes an empty vector, so a cover without data is still stored as a picture.
TagLib::ByteVector bytesOf(const P<vanto::IMemoryBlock>& data) {
    return data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                     static_cast<unsigned int>(data->getSize()))
                : TagLib::ByteVector();
}

}  // namespace

CWMATag::CWMATag(const vanto::IURI& uri) : CTagLibFileTag(uri) {}

std::unique_ptr<TagLib::File> CWMATag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::ASF::File>(&stream, true, TagLib::AudioProperties::Average);
}

// The static cast relies on openFile, which creates an ASF file and nothing else.
TagLib::ASF::Tag* CWMATag::asfTag() const {
    return file() ? static_cast<TagLib::ASF::File*>(file())->tag() : nullptr;
}

String CWMATag::firstAttributeText(const char* name) const {
    const TagLib::ASF::Tag* tag = asfTag();
    if (!tag || !tag->contains(name)) {
        return String();
    }
    const TagLib::ASF::AttributeList list = tag->attribute(name);
    if (list.isEmpty()) {
        return String();
    }
    const TagLib::ASF::Attribute& first = list.front();
    // toString gives no text for a number attribute, so a DWORD is written out in decimal: a
    // stored 7 reads as "7".
    if (first.type() == TagLib::ASF::Attribute::DWordType) {
        return String::fromInt(static_cast<std::int32_t>(first.toUInt()));
    }
    return fromTagLibString(first.toString());
}

void CWMATag::setTextAttribute(const char* name, const String& value) {
    if (TagLib::ASF::Tag* tag = asfTag()) {
        // setAttribute replaces the whole value list of the name, so one value is left. An empty
        // text is stored as an empty value; the attribute is not removed.
        tag->setAttribute(name, TagLib::ASF::Attribute(toTagLibString(value)));
    }
}

void CWMATag::setAlbumArtist(const String& value) {
    setTextAttribute("WM/AlbumArtist", value);
}

String CWMATag::getAlbumArtist() {
    return firstAttributeText("WM/AlbumArtist");
}

void CWMATag::setTrackNumber(const String& value) {
    // Both names get the same text, so the fallback in getTrackNumber cannot return an older
    // number.
    setTextAttribute("WM/Track", value);
    setTextAttribute("WM/TrackNumber", value);
}

String CWMATag::getTrackNumber() {
    const String number = firstAttributeText("WM/TrackNumber");
    return number.isEmpty() ? firstAttributeText("WM/Track") : number;
}

void CWMATag::setDate(const String& value) {
    setTextAttribute("WM/Year", value);
}

String CWMATag::getDate() {
    return firstAttributeText("WM/Year");
}

std::int32_t CWMATag::getCoverArtCount() {
    const TagLib::ASF::Tag* tag = asfTag();
    return tag && tag->contains(kPictureAttribute)
               ? static_cast<std::int32_t>(tag->attribute(kPictureAttribute).size())
               : 0;
}

P<ICoverArt> CWMATag::getCoverArt(std::int32_t index) {
    // The count is 0 while no file is open, so past this test asfTag is not null and the attribute
    // exists. Without it, operator[] on the map could insert an empty list.
    if (index < 0 || index >= getCoverArtCount()) {
        return nullptr;
    }
    const TagLib::ASF::AttributeList& list = asfTag()->attributeListMap()[kPictureAttribute];
    return vanto::newObject<CCoverArt>(list[static_cast<unsigned int>(index)].toPicture(),
                                       memoryManagerRef());
}

void CWMATag::addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                          std::int32_t pictureType) {
    TagLib::ASF::Tag* tag = asfTag();
    if (!tag) {
        return;
    }
    TagLib::ASF::Picture picture;
    picture.setPicture(bytesOf(data));
    picture.setMimeType(toTagLibString(type.toString()));
    // ASF pictures use the ID3 picture type numbers, hence the mapping here and in CCoverArt.
    picture.setType(static_cast<TagLib::ASF::Picture::Type>(pictureTypeToID3(pictureType)));
    // Appended after the existing pictures, so the new index is the former count.
    tag->addAttribute(kPictureAttribute, TagLib::ASF::Attribute(picture));
}

void CWMATag::removeCoverArt(std::int32_t index) {
    TagLib::ASF::Tag* tag = asfTag();
    if (!tag || !tag->contains(kPictureAttribute)) {
        return;
    }
    // The list is rebuilt without the entry: with three pictures and index 1, numbers 0 and 2 are
    // kept in order. An index that matches none puts the same pictures back.
    const TagLib::ASF::AttributeList all = tag->attribute(kPictureAttribute);
    TagLib::ASF::AttributeList kept;
    for (unsigned int i = 0; i < all.size(); ++i) {
        if (static_cast<std::int32_t>(i) != index) {
            kept.append(all[i]);
        }
    }
    tag->removeItem(kPictureAttribute);
    // With no picture left the attribute stays removed, rather than remaining with an empty list.
    if (!kept.isEmpty()) {
        tag->setAttribute(kPictureAttribute, kept);
    }
}

CCoverArt::CCoverArt(const TagLib::ASF::Picture& picture, const P<vanto::IMemoryManager>& manager)
    : m_picture(picture), m_memory(manager) {
    if (isValidMimeType(fromTagLibString(m_picture.mimeType()))) {
        return;
    }
    // The span below just points at these bytes, so the vector must live until detection is done.
    const TagLib::ByteVector bytes = m_picture.picture();
    const P<vanto::CMimeType> detected = detectImageMimeType(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Set for the image/jpeg fallback too, not just for a detected type.
    m_mimeRepaired = true;
    m_picture.setMimeType(toTagLibString(detected ? detected->toString() : String("image/jpeg")));
}

vanto::CMimeType CCoverArt::getMimeType() {
    return vanto::CMimeType(fromTagLibString(m_picture.mimeType()));
}

void CCoverArt::setMimeType(const vanto::CMimeType& type) {
    m_picture.setMimeType(toTagLibString(type.toString()));
}

std::int32_t CCoverArt::getPictureType() {
    return pictureTypeFromID3(static_cast<std::int32_t>(m_picture.type()));
}

void CCoverArt::setPictureType(std::int32_t type) {
    m_picture.setType(static_cast<TagLib::ASF::Picture::Type>(pictureTypeToID3(type)));
}

P<vanto::IMemoryBlock> CCoverArt::getData() {
    const TagLib::ByteVector bytes = m_picture.picture();
    return memoryBlockFromBytes(bytes.data(), bytes.size(), m_memory.get());
}

void CCoverArt::setData(const P<vanto::IMemoryBlock>& data) {
    // A null block empties the picture's data and leaves its MIME text and type as they were.
    m_picture.setPicture(data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                                   static_cast<unsigned int>(data->getSize()))
                              : TagLib::ByteVector());
}

std::uint64_t CCoverArt::getDataSize() {
    return m_picture.picture().size();
}

}  // namespace filetag::wmatag
