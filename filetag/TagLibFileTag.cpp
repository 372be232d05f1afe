/*
 * Runs the life of a TagLib file for the format classes: open puts a stream on the URI and has
 * openFile build the file on it, and close tears both down. Field changes stay in TagLib's tag
 * until save writes them through the stream and commits it. A save uses up the stream but keeps
 * the file object, so writing again takes close and open first.
 */
#include "filetag/TagLibFileTag.h"

#include <taglib/tag.h>

#include "filetag/CoverArtSupport.h"
#include "filetag/TagLibText.h"
#include "vanto/core/Errors.h"

namespace filetag::taglib {

CTagLibFileTag::CTagLibFileTag(const vanto::IURI& uri) : m_uri(uri.clone()) {}

// beforeClose is not called here: the derived part is already gone, so its override could not run.
CTagLibFileTag::~CTagLibFileTag() {
    destroyFile();
}

bool CTagLibFileTag::isOpen() {
    return m_file != nullptr;
}

void CTagLibFileTag::open() {
    if (m_file) {
        return;
    }
    m_stream = std::make_unique<CTagLibIOStream>(*m_uri);
    m_file = openFile(*m_stream);
    afterOpen();
}

void CTagLibFileTag::close() {
    if (m_file) {
        // Runs while the file still exists, since the tag objects a format class holds belong to
        // it.
        beforeClose();
    }
    destroyFile();
}

void CTagLibFileTag::destroyFile() {
    m_file.reset();
    m_stream.reset();
}

P<vanto::IURI> CTagLibFileTag::getURI() {
    return m_uri;
}

void CTagLibFileTag::save() {
    if (!m_file) {
        throw vanto::CFileError("The tags of file '%URI%' are not open.", m_uri.get());
    }
    // A file TagLib could not read has nothing to write; a readable one must be written.
    const bool readable = m_stream && m_file->isValid();
    const bool saved = readable && saveFile();
    if (readable && !saved) {
        m_stream.reset();  // the changed copy goes, the file stays as it was
        throw vanto::CFileError("Error writing the tags of file '%URI%'.", m_uri.get());
    }
    // Only a complete write reaches the original file; commit moves the changed copy over it.
    if (saved) {
        m_stream->commit();
    }
    m_stream.reset();
}

TagLib::Tag* CTagLibFileTag::genericTag() const {
    return m_file ? m_file->tag() : nullptr;
}

// While no generic tag exists, setters drop the value and getters return an empty string.
#define TW_GENERIC_FIELD(Name, getter, setter)                   \
    void CTagLibFileTag::set##Name(const String& value) {        \
        if (TagLib::Tag* tag = genericTag()) {                   \
            tag->setter(toTagLibString(value));                  \
        }                                                        \
    }                                                            \
    String CTagLibFileTag::get##Name() {                         \
        const TagLib::Tag* tag = genericTag();                   \
        return tag ? fromTagLibString(tag->getter()) : String(); \
    }

TW_GENERIC_FIELD(Title, title, setTitle)
TW_GENERIC_FIELD(Artist, artist, setArtist)
TW_GENERIC_FIELD(AlbumTitle, album, setAlbum)
TW_GENERIC_FIELD(Genre, genre, setGenre)
TW_GENERIC_FIELD(Description, comment, setComment)

#undef TW_GENERIC_FIELD

std::int32_t CTagLibFileTag::getSupportedFields() {
    // Bits 0 to 9; a format with fewer fields overrides this, as CMP4Tag does with 0x1FF, which
    // lacks 0x200.
    return 0x3FF;
}

void CTagLibFileTag::setMemoryManager(const P<vanto::IMemoryManager>& manager) {
    m_memoryManager = manager;
}

void CTagLibFileTag::addCoverArtFromFile(const P<vanto::IURI>& image, std::int32_t pictureType) {
    // Uses the manager set at this moment, so setMemoryManager has to come first.
    const SImageFile file = readImageFile(*image, m_memoryManager.get());
    addCoverArt(file.data, file.type, pictureType);
}

}  // namespace filetag::taglib
