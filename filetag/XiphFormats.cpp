/*
 * Opens FLAC, Ogg Vorbis and Opus files with TagLib and gives the shared Xiph base class their
 * comment and pictures. openFile builds the file object and afterOpen then looks up the comment in
 * it; the static casts rely on that file type. FLAC keeps its pictures in the file, the Ogg
 * formats in the comment. For Ogg, afterOpen also collects undecodable picture values from the raw
 * comment packet, and saveFile adds them to the comment before writing.
 */
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>

#include "filetag/XiphTag.h"

#include <taglib/oggfile.h>

namespace filetag::flactag {

CFLACTag::CFLACTag(const vanto::IURI& uri) : CXiphTag(uri) {}

std::unique_ptr<TagLib::File> CFLACTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::FLAC::File>(&stream, TagLib::ID3v2::FrameFactory::instance(),
                                                true, TagLib::AudioProperties::Average);
}

void CFLACTag::afterOpen() {
    // false asks TagLib not to create a missing comment, so m_comment may be null afterwards.
    m_comment = static_cast<TagLib::FLAC::File*>(file())->xiphComment(false);
}

TagLib::List<TagLib::FLAC::Picture*> CFLACTag::pictures() {
    return file() ? static_cast<TagLib::FLAC::File*>(file())->pictureList()
                  : TagLib::List<TagLib::FLAC::Picture*>();
}

bool CFLACTag::addPicture(TagLib::FLAC::Picture* picture) {
    // addCoverArt has checked that a file is open before it calls this.
    static_cast<TagLib::FLAC::File*>(file())->addPicture(picture);
    return true;
}

void CFLACTag::removePicture(TagLib::FLAC::Picture* picture) {
    // true makes TagLib delete the picture too, so pointers to it become invalid.
    static_cast<TagLib::FLAC::File*>(file())->removePicture(picture, true);
}

}  // namespace filetag::flactag

namespace filetag::oggtag {

COGGTag::COGGTag(const vanto::IURI& uri) : CXiphTag(uri) {}

std::unique_ptr<TagLib::File> COGGTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, true,
                                                       TagLib::AudioProperties::Average);
}

namespace {

std::uint32_t le32(const TagLib::ByteVector& data, unsigned int at) {
    return data.toUInt(at, false);
}

// The "METADATA_BLOCK_PICTURE" values of a comment packet that hold no picture block.
std::vector<TagLib::String> undecodedPictures(const TagLib::ByteVector& packet) {
    std::vector<TagLib::String> values;
    // Skips the packet's signature, 7 bytes for Vorbis and 8 for Opus; 0 marks a packet of neither
    // kind.
    unsigned int at = packet.startsWith("\x03vorbis") ? 7 : packet.startsWith("OpusTags") ? 8 : 0;
    if (at == 0 || packet.size() < at + 8) {
        return values;
    }
    // For a Vorbis packet with a 20-byte vendor text, at goes from 7 to 31.
    at += 4 + le32(packet, at);  // vendor
    if (packet.size() < at + 4) {
        return values;
    }
    const std::uint32_t count = le32(packet, at);
    at += 4;
    static const TagLib::ByteVector key("METADATA_BLOCK_PICTURE=");
    // The size test ends the loop when the stored count exceeds the fields present.
    for (std::uint32_t i = 0; i < count && packet.size() >= at + 4; ++i) {
        const std::uint32_t length = le32(packet, at);
        at += 4;
        // Compared with the bytes left, since at + length could wrap around for a huge length.
        if (length > packet.size() - at) {
            break;
        }
        const TagLib::ByteVector entry = packet.mid(at, length);
        at += length;
        // Field names ignore case, and the "=" in the key keeps longer names from matching.
        if (entry.size() < key.size() ||
            TagLib::String(entry.mid(0, key.size())).upper() != TagLib::String(key)) {
            continue;
        }
        const TagLib::ByteVector value = entry.mid(key.size());
        const TagLib::ByteVector block = TagLib::ByteVector::fromBase64(value);
        TagLib::FLAC::Picture picture;
        if (block.isEmpty() || !picture.parse(block)) {
            values.push_back(TagLib::String(value, TagLib::String::UTF8));
        }
    }
    return values;
}

}  // namespace

void COGGTag::afterOpen() {
    m_comment = dynamic_cast<TagLib::Ogg::XiphComment*>(file()->tag());
    // Values from an earlier open must not be written into this file.
    m_undecodedPictures.clear();
    if (m_comment && file()->isValid()) {
        // Packet 0 identifies the stream; packet 1 is the comment header in both Vorbis and Opus.
        m_undecodedPictures = undecodedPictures(static_cast<TagLib::Ogg::File*>(file())->packet(1));
    }
}

bool COGGTag::saveFile() {
    for (const TagLib::String& value : m_undecodedPictures) {
        m_comment->addField("METADATA_BLOCK_PICTURE", value, false);
    }
    // The values are in the comment now; if kept here, a second save would add them again.
    m_undecodedPictures.clear();
    return file()->save();
}

TagLib::List<TagLib::FLAC::Picture*> COGGTag::pictures() {
    return m_comment ? m_comment->pictureList() : TagLib::List<TagLib::FLAC::Picture*>();
}

bool COGGTag::addPicture(TagLib::FLAC::Picture* picture) {
    if (!m_comment) {
        return false;
    }
    m_comment->addPicture(picture);
    return true;
}

void COGGTag::removePicture(TagLib::FLAC::Picture* picture) {
    // The picture comes from pictures(), which is empty without a comment, so m_comment is set
    // here.
    m_comment->removePicture(picture, true);
}

}  // namespace filetag::oggtag

namespace filetag::opustag {

COPUSTag::COPUSTag(const vanto::IURI& uri) : COGGTag(uri) {}

// An Opus file is an Ogg::File as well, so the inherited afterOpen and saveFile work on it
// unchanged.
std::unique_ptr<TagLib::File> COPUSTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::Ogg::Opus::File>(&stream, true,
                                                     TagLib::AudioProperties::Average);
}

}  // namespace filetag::opustag
