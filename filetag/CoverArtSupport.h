#pragma once

#include <cstdint>
#include <span>

#include "filetag/FileTag.h"
#include "vanto/data/Stream.h"

namespace filetag {

// What the picture classes of every format share: recognising image bytes, checking MIME
// texts, the picture-type numbering against ID3v2's, and reading an image file for a tag.

// The type of the picture whose bytes the stream delivers from the first one: JPEG with a JFIF
// segment, PNG, BMP or GIF; null when the bytes are none of these.
P<vanto::CMimeType> detectImageMimeType(vanto::IInStream& in);
P<vanto::CMimeType> detectImageMimeType(std::span<const std::uint8_t> bytes);
// Whether a vanto::CMimeType can be built from the text.
bool isValidMimeType(const String& text);
// ID3v2 attached-picture code -> picture-type number (2, other, outside 1..20).
std::int32_t pictureTypeFromID3(std::int32_t code);
// Picture-type number -> ID3v2 code (0, other, outside 0, 1 and 3..20).
std::int32_t pictureTypeToID3(std::int32_t type);

// An image file read whole for addCoverArtFromFile: its bytes and the MIME type its extension
// gives. Raises vanto::CFileNotFoundError for a missing file, vanto::CException "Incomplete
// Mimetype: ..." for an extension the table does not know, and vanto::CFileError for an
// empty file (a picture needs bytes).
struct SImageFile {
    P<vanto::IMemoryBlock> data;
    vanto::CMimeType type;
};
SImageFile readImageFile(const vanto::IURI& image, vanto::IMemoryManager* manager);

}  // namespace filetag
