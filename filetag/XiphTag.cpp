/*
 * Reads and writes Xiph comment fields and cover pictures for several file formats. Text getters
 * use firstValue and setters use replaceField, both on m_comment, which the format class sets
 * after opening and which may be null. Covers go through the virtual picture methods instead, with
 * pictureAt turning an index into a pointer. A cover object keeps that pointer and changes the
 * picture directly, so it must not be used after its picture is removed or the tag is closed.
 */
#include "filetag/XiphTag.h"

#include "filetag/CoverArtSupport.h"
#include "filetag/MemoryBlocks.h"
#include "filetag/TagLibText.h"

namespace filetag::xiph {

using taglib::fromTagLibString;
using taglib::toTagLibString;

CXiphTag::CXiphTag(const vanto::IURI& uri) : CTagLibFileTag(uri) {}

String CXiphTag::firstValue(const char* name) const {
    if (!m_comment) {
        return String();
    }
    const TagLib::Ogg::FieldListMap& fields = m_comment->fieldListMap();
    // TagLib keeps field names in upper case, so name must be given in upper case to be found.
    const auto found = fields.find(name);
    return found == fields.end() || found->second.isEmpty()
               ? String()
               : fromTagLibString(found->second.front());
}

void CXiphTag::replaceField(const char* name, const char* alias, const String& value) {
    if (!m_comment) {
        return;
    }
    // Removed even when value is empty: if clearing DATE left a YEAR of 1999 behind, getDate would
    // fall back to it.
    if (alias) {
        m_comment->removeFields(alias);
    }
    if (value.isEmpty()) {
        m_comment->removeFields(name);
    } else {
        // true replaces all former values of the name with this one.
        m_comment->addField(name, toTagLibString(value), true);
    }
}

void CXiphTag::setAlbumArtist(const String& value) {
    replaceField("ALBUMARTIST", nullptr, value);
}

String CXiphTag::getAlbumArtist() {
    return firstValue("ALBUMARTIST");
}

void CXiphTag::setTrackNumber(const String& value) {
    replaceField("TRACKNUMBER", "TRACKNUM", value);
}

String CXiphTag::getTrackNumber() {
    const String number = firstValue("TRACKNUMBER");
    // An empty value counts as missing, so a blank TRACKNUMBER does not hide a filled TRACKNUM.
    return number.isEmpty() ? firstValue("TRACKNUM") : number;
}

void CXiphTag::setDate(const String& value) {
    replaceField("DATE", "YEAR", value);
}

String CXiphTag::getDate() {
    const String date = firstValue("DATE");
    return date.isEmpty() ? firstValue("YEAR") : date;
}

TagLib::FLAC::Picture* CXiphTag::pictureAt(std::int32_t index) {
    const TagLib::List<TagLib::FLAC::Picture*> list = pictures();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && static_cast<std::uint32_t>(index) < list.size()
               ? list[static_cast<unsigned int>(index)]
               : nullptr;
}

std::int32_t CXiphTag::getCoverArtCount() {
    return static_cast<std::int32_t>(pictures().size());
}

P<ICoverArt> CXiphTag::getCoverArt(std::int32_t index) {
    TagLib::FLAC::Picture* picture = pictureAt(index);
    return picture ? vanto::newObject<CCoverArt>(picture, memoryManagerRef()) : nullptr;
}

void CXiphTag::addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                           std::int32_t pictureType) {
    // The FLAC addPicture uses the file without a check of its own, so a closed tag has to stop
    // here.
    if (!file()) {
        return;
    }
    auto* picture = new TagLib::FLAC::Picture();
    // Without a block the picture is still added, with empty data.
    if (data) {
        picture->setData(TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                            static_cast<unsigned int>(data->getSize())));
    }
    picture->setMimeType(toTagLibString(type.toString()));
    picture->setType(static_cast<TagLib::FLAC::Picture::Type>(pictureTypeToID3(pictureType)));
    if (!addPicture(picture)) {
        delete picture;
    }
}

void CXiphTag::removeCoverArt(std::int32_t index) {
    // An index out of range gives null and removes nothing.
    if (TagLib::FLAC::Picture* picture = pictureAt(index)) {
        removePicture(picture);
    }
}

CCoverArt::CCoverArt(TagLib::FLAC::Picture* picture, const P<vanto::IMemoryManager>& manager)
    : m_picture(picture), m_memory(manager) {
    if (isValidMimeType(fromTagLibString(m_picture->mimeType()))) {
        return;
    }
    // Held in a variable because the span below points into these bytes.
    const TagLib::ByteVector bytes = m_picture->data();
    const P<vanto::CMimeType> detected = detectImageMimeType(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    m_picture->setMimeType(toTagLibString(detected ? detected->toString() : String("image/jpeg")));
    // Set for the image/jpeg fallback too, not just for a detected type.
    m_repaired = true;
}

vanto::CMimeType CCoverArt::getMimeType() {
    // The constructor has already replaced an invalid text, so a type can be built from this one.
    return vanto::CMimeType(fromTagLibString(m_picture->mimeType()));
}

void CCoverArt::setMimeType(const vanto::CMimeType& type) {
    m_picture->setMimeType(toTagLibString(type.toString()));
}

std::int32_t CCoverArt::getPictureType() {
    return pictureTypeFromID3(static_cast<std::int32_t>(m_picture->type()));
}

void CCoverArt::setPictureType(std::int32_t type) {
    // FLAC pictures use the ID3 picture type numbers, hence the mapping in both directions.
    m_picture->setType(static_cast<TagLib::FLAC::Picture::Type>(pictureTypeToID3(type)));
}

P<vanto::IMemoryBlock> CCoverArt::getData() {
    const TagLib::ByteVector bytes = m_picture->data();
    return memoryBlockFromBytes(bytes.data(), bytes.size(), m_memory.get());
}

void CCoverArt::setData(const P<vanto::IMemoryBlock>& data) {
    // A null block empties the data but leaves the picture in the tag.
    m_picture->setData(data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                                 static_cast<unsigned int>(data->getSize()))
                            : TagLib::ByteVector());
}

std::uint64_t CCoverArt::getDataSize() {
    return m_picture->data().size();
}

}  // namespace filetag::xiph
