/*
 * Reads and edits the ID3v2 and ID3v1 tags of an MP3 file through TagLib. afterOpen fetches both
 * tag pointers, the getters and setters work on them in memory, saveFile writes them, and
 * beforeClose drops them. Each CCoverArt works directly on one picture frame of the open tag, so
 * its changes, including the MIME repair made in its constructor, are part of the next save.
 */
#include "filetag/ID3Tag.h"

#include <cstring>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include "filetag/CoverArtSupport.h"
#include "filetag/MemoryBlocks.h"
#include "filetag/TagLibText.h"
#include "vanto/data/MemoryManager.h"

namespace filetag::id3tag {

using taglib::fromTagLibString;
using taglib::toTagLibString;

namespace {

// The first bytes of a JFIF file, which some writers left out of the picture.
constexpr std::uint8_t kJfifStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
// What a picture begins with when the bytes of kJfifStart are missing. Put together, the two
// arrays give the ten-byte JFIF signature that detectImageMimeType looks for.
constexpr std::uint8_t kJfifCut[] = {0x10, 'J', 'F', 'I', 'F'};

// The ID3v1 number of a text, 0 when it is none.
int id3v1Number(const String& text) {
    try {
        return vanto::String::parseInt(text, 10);
    } catch (const vanto::CException&) {
        return 0;
    }
}

}  // namespace

CID3Tag::CID3Tag(const vanto::IURI& uri) : CTagLibFileTag(uri) {}

// TagLib does not take ownership of a stream passed this way, so the stream must outlive the file
// object. The false argument leaves the audio properties unread.
std::unique_ptr<TagLib::File> CID3Tag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::MPEG::File>(&stream, TagLib::ID3v2::FrameFactory::instance(),
                                                false, TagLib::AudioProperties::Average);
}

// The pointers belong to the TagLib file and are valid only as long as it exists, which is why
// beforeClose clears them. With false, TagLib is not asked to create a tag, so the methods test
// for null.
void CID3Tag::afterOpen() {
    auto* mpeg = static_cast<TagLib::MPEG::File*>(file());
    m_id3v2 = mpeg->ID3v2Tag(false);
    m_id3v1 = mpeg->ID3v1Tag(false);
}

void CID3Tag::beforeClose() {
    m_id3v2 = nullptr;
    m_id3v1 = nullptr;
}

// Duplicate makes TagLib fill fields that are empty in one tag from the other. For version 2.3 it
// converts the TDRC frame to the older date frames on writing, so the rest of this class can use
// TDRC throughout.
bool CID3Tag::saveFile() {
    return static_cast<TagLib::MPEG::File*>(file())->save(
        TagLib::MPEG::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3,
        TagLib::File::Duplicate);
}

String CID3Tag::firstFrameText(const char* id) const {
    if (!m_id3v2) {
        return String();
    }
    // An id without frames gives an empty list here, and of several frames only the first is read.
    const TagLib::ID3v2::FrameList& frames = m_id3v2->frameListMap()[id];
    return frames.isEmpty() ? String() : fromTagLibString(frames.front()->toString());
}

// Removes every frame with this id first, so at most one remains and an empty value simply deletes
// the field. The tag takes ownership of the new frame. m_id3v2 is not tested here; callers must do
// that.
void CID3Tag::replaceTextFrame(const char* id, const String& value) {
    m_id3v2->removeFrames(id);
    if (!value.isEmpty()) {
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
        frame->setText(toTagLibString(value));
        m_id3v2->addFrame(frame);
    }
}

void CID3Tag::setAlbumArtist(const String& value) {
    if (m_id3v2) {
        replaceTextFrame("TPE2", value);
    }
}

String CID3Tag::getAlbumArtist() {
    return firstFrameText("TPE2");
}

// For "7/12" ID3v1 receives 7 and TRCK keeps the whole text. Both tags change together because a
// track cleared only in ID3v2 would be filled in again from ID3v1 by the duplicating save.
void CID3Tag::setTrackNumber(const String& value) {
    if (m_id3v1) {
        const std::int32_t slash = value->find(static_cast<std::uint32_t>('/'), 0).charIndex;
        m_id3v1->setTrack(id3v1Number(slash >= 0 ? value.substring(0, slash) : value));
    }
    if (m_id3v2) {
        replaceTextFrame("TRCK", value);
    }
}

String CID3Tag::getTrackNumber() {
    String result;
    if (m_id3v1 && m_id3v1->track() != 0) {
        result = String::fromInt(static_cast<std::int32_t>(m_id3v1->track()));
    }
    // An existing TRCK frame takes precedence; the ID3v1 number, where 0 means no track, is only
    // the fallback.
    if (m_id3v2 && !m_id3v2->frameListMap()["TRCK"].isEmpty()) {
        result = firstFrameText("TRCK");
    }
    return result;
}

void CID3Tag::setDate(const String& value) {
    if (m_id3v1) {
        m_id3v1->setYear(id3v1Number(value));
    }
    if (m_id3v2) {
        replaceTextFrame("TDRC", value);
    }
}

String CID3Tag::getDate() {
    return firstFrameText("TDRC");
}

TagLib::ID3v2::AttachedPictureFrame* CID3Tag::pictureAt(std::int32_t index) const {
    if (!m_id3v2 || index < 0) {
        return nullptr;
    }
    const TagLib::ID3v2::FrameList& frames = m_id3v2->frameListMap()["APIC"];
    if (static_cast<std::uint32_t>(index) >= frames.size()) {
        return nullptr;
    }
    // An APIC frame that TagLib did not parse as an attached picture gives null here, although
    // getCoverArtCount counts it.
    return dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frames[index]);
}

std::int32_t CID3Tag::getCoverArtCount() {
    return m_id3v2 ? static_cast<std::int32_t>(m_id3v2->frameListMap()["APIC"].size()) : 0;
}

P<ICoverArt> CID3Tag::getCoverArt(std::int32_t index) {
    TagLib::ID3v2::AttachedPictureFrame* frame = pictureAt(index);
    return frame ? vanto::newObject<CCoverArt>(frame, memoryManagerRef()) : nullptr;
}

void CID3Tag::addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                          std::int32_t pictureType) {
    if (!m_id3v2 || !data) {
        return;
    }
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
    frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                         static_cast<unsigned int>(data->getSize())));
    frame->setMimeType(toTagLibString(type.toString()));
    // Adding knows only the two covers; setPictureType sets any other kind afterwards.
    const auto code =
        pictureType == kPictureFrontCover  ? TagLib::ID3v2::AttachedPictureFrame::FrontCover
        : pictureType == kPictureBackCover ? TagLib::ID3v2::AttachedPictureFrame::BackCover
                                           : TagLib::ID3v2::AttachedPictureFrame::Other;
    frame->setType(code);
    m_id3v2->addFrame(frame);
}

void CID3Tag::removeCoverArt(std::int32_t index) {
    if (TagLib::ID3v2::AttachedPictureFrame* frame = pictureAt(index)) {
        // The true argument deletes the frame, so a CCoverArt made for it must not be used
        // afterwards. Later pictures move down by one index.
        m_id3v2->removeFrame(frame, true);
    }
}

// A valid MIME text is left alone. Otherwise the picture bytes take precedence over the text:
// "png" on JFIF bytes becomes image/jpeg, and only with unrecognised bytes does "png" become
// image/png. The result is written into the frame itself.
CCoverArt::CCoverArt(TagLib::ID3v2::AttachedPictureFrame* frame,
                     const P<vanto::IMemoryManager>& manager)
    : m_frame(frame), m_memory(manager) {
    if (!m_memory) {
        m_memory = vanto::newObject<vanto::CMemoryManager>(30);
    }
    const String mime = fromTagLibString(m_frame->mimeType());
    if (isValidMimeType(mime)) {
        return;
    }
    m_mimeRepaired = true;
    const TagLib::ByteVector picture = m_frame->picture();
    String chosen;
    if (picture.isEmpty()) {
        chosen = "image/jpeg";
    } else if (const P<vanto::CMimeType> detected = detectImageMimeType(std::span(
                   reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()))) {
        chosen = detected->toString();
    } else if (mime.isEmpty() || mime->equalsIgnoreCase("jpg", 0, -1) ||
               mime->equalsIgnoreCase("jpeg", 0, -1)) {
        chosen = "image/jpeg";
    } else if (mime->equalsIgnoreCase("png", 0, -1)) {
        chosen = "image/png";
    } else {
        return;
    }
    m_frame->setMimeType(toTagLibString(chosen));
}

vanto::CMimeType CCoverArt::getMimeType() {
    return vanto::CMimeType(fromTagLibString(m_frame->mimeType()));
}

void CCoverArt::setMimeType(const vanto::CMimeType& type) {
    m_frame->setMimeType(toTagLibString(type.toString()));
}

std::int32_t CCoverArt::getPictureType() {
    return pictureTypeFromID3(static_cast<std::int32_t>(m_frame->type()));
}

void CCoverArt::setPictureType(std::int32_t type) {
    m_frame->setType(
        static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(pictureTypeToID3(type)));
}

P<vanto::IMemoryBlock> CCoverArt::getData() {
    const TagLib::ByteVector picture = m_frame->picture();
    if (picture.isEmpty()) {
        return nullptr;
    }
    const String subtype = getMimeType().getSubtype();
    // The size is tested before memcmp so that a shorter picture is not read past its end.
    // Matching the end of the subtype also accepts forms such as "pjpeg".
    const bool cutJfif =
        (subtype->endsWithIgnoreCase("jpeg") || subtype->endsWithIgnoreCase("jpg")) &&
        picture.size() >= sizeof(kJfifCut) &&
        std::memcmp(picture.data(), kJfifCut, sizeof(kJfifCut)) == 0;
    if (!cutJfif) {
        return memoryBlockFromBytes(picture.data(), picture.size(), m_memory.get());
    }
    // A stored picture of 1000 bytes gives a block of 1005. Only the block is completed: the frame
    // keeps its bytes, getDataSize still answers 1000, and isRepaired reports the data repair only
    // from this call on.
    P<vanto::IMemoryBlock> block = newMemoryBlockOfSize(
        static_cast<std::int32_t>(picture.size() + sizeof(kJfifStart)), m_memory.get());
    std::memcpy(block->getData(), kJfifStart, sizeof(kJfifStart));
    std::memcpy(block->getData() + sizeof(kJfifStart), picture.data(), picture.size());
    m_dataRepaired = true;
    return block;
}

void CCoverArt::setData(const P<vanto::IMemoryBlock>& data) {
    m_frame->setPicture(data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                                  static_cast<unsigned int>(data->getSize()))
                             : TagLib::ByteVector());
    // The description is cleared only when getData has restored the picture start through this
    // same object before; null data leaves an empty picture.
    if (m_dataRepaired) {
        m_frame->setDescription(TagLib::String());
    }
}

std::uint64_t CCoverArt::getDataSize() {
    return m_frame->picture().size();
}

}  // namespace filetag::id3tag
