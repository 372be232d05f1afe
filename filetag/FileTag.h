#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/MimeType.h"

namespace filetag {

using vanto::P;
using vanto::String;

// The bits of IFileTag::getSupportedFields: which fields a tag class stores.
enum FieldBits : std::int32_t {
    kFieldTitle = 0x1,
    kFieldArtist = 0x2,
    kFieldAlbumTitle = 0x4,
    kFieldAlbumArtist = 0x8,
    kFieldTrackNumber = 0x10,
    kFieldDate = 0x20,
    kFieldGenre = 0x40,
    kFieldDescription = 0x80,
    kFieldCoverArt = 0x100,    // the object implements ICoverArtFileTag
    kFieldPictureType = 0x200  // each picture keeps its picture-type number
};

// Picture-type numbers of this system. 5 to 20 equal the ID3v2 attached-picture codes; 0 to 4
// are the front and back cover first.
enum PictureType : std::int32_t {
    kPictureFrontCover = 0,
    kPictureBackCover = 1,
    kPictureOther = 2,
    kPictureFileIcon = 3,
    kPictureOtherFileIcon = 4,
    kPicturePublisherLogo = 20,
    kPictureTypeCount = 21
};

// The tag of one audio file: text fields read and written while the tag is open. Getters
// answer the empty text when there is nothing to read (also on a closed tag); a setter of a
// field the class does not store does nothing. save writes the file; afterwards the caller
// only closes or releases the tag. Releasing the last reference closes an open tag without
// saving. One thread at a time; errors are vanto::CException and its kin.
class IFileTag : public virtual vanto::IBase {
public:
    virtual bool isOpen() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual P<vanto::IURI> getURI() = 0;
    // Raises vanto::CFileError when the file cannot be written.
    virtual void save() = 0;
    virtual void setTitle(const String& value) = 0;
    virtual String getTitle() = 0;
    virtual void setArtist(const String& value) = 0;
    virtual String getArtist() = 0;
    virtual void setAlbumTitle(const String& value) = 0;
    virtual String getAlbumTitle() = 0;
    virtual void setAlbumArtist(const String& value) = 0;
    virtual String getAlbumArtist() = 0;
    virtual void setTrackNumber(const String& value) = 0;
    virtual String getTrackNumber() = 0;
    virtual void setDate(const String& value) = 0;
    virtual String getDate() = 0;
    virtual void setGenre(const String& value) = 0;
    virtual String getGenre() = 0;
    virtual void setDescription(const String& value) = 0;
    virtual String getDescription() = 0;
    virtual std::int32_t getSupportedFields() = 0;
};

// One picture inside an open tag. It refers into the tag: the caller keeps the tag open while
// it uses the picture, and changes reach the file with the tag's next save.
class ICoverArt : public virtual vanto::IBase {
public:
    // True when the object corrected what the file stores (a missing or invalid MIME type, or
    // damaged picture bytes).
    virtual bool isRepaired() = 0;
    virtual vanto::CMimeType getMimeType() = 0;
    virtual void setMimeType(const vanto::CMimeType& type) = 0;
    virtual std::int32_t getPictureType() = 0;
    virtual void setPictureType(std::int32_t type) = 0;
    // A new block with the picture bytes; null when the picture has none.
    virtual P<vanto::IMemoryBlock> getData() = 0;
    virtual void setData(const P<vanto::IMemoryBlock>& data) = 0;
    virtual std::uint64_t getDataSize() = 0;
};

// A tag that carries pictures. Every memory block it or its pictures make comes from the
// memory manager set here, or is an ordinary block when none is set.
class ICoverArtFileTag : public virtual IFileTag {
public:
    virtual void setMemoryManager(const P<vanto::IMemoryManager>& manager) = 0;
    virtual std::int32_t getCoverArtCount() = 0;
    // A new picture object per call; null for an index that names no picture.
    virtual P<ICoverArt> getCoverArt(std::int32_t index) = 0;
    virtual void addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                             std::int32_t pictureType) = 0;
    // Reads the image file whole; its MIME type comes from its extension (an unknown extension
    // raises and adds nothing).
    virtual void addCoverArtFromFile(const P<vanto::IURI>& image, std::int32_t pictureType) = 0;
    // Nothing for an index that names no picture.
    virtual void removeCoverArt(std::int32_t index) = 0;
};

}  // namespace filetag
