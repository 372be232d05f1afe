/*
 * Recognises images by their leading bytes, checks MIME texts, converts picture-type numbers to
 * and from ID3v2 codes, and loads image files. The stream form of detectImageMimeType only
 * collects the first bytes and leaves the decision to the span form. An unrecognised image is
 * reported as null, while readImageFile reports failure by exceptions.
 */
#include "filetag/CoverArtSupport.h"

#include <array>

#include "filetag/MemoryBlocks.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/data/MimeTypeTable.h"
#include "vanto/data/StreamErrors.h"

namespace filetag {

namespace {

// ID3v2 code of each picture-type number: the first five are reordered, the rest are equal.
constexpr std::array<std::int32_t, kPictureTypeCount> kID3Codes = {
    3, 4, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The longest signature looked at: 0xFF 0xD8 0xFF 0xE0, two length bytes, "JFIF".
constexpr std::size_t kSignatureBytes = 10;

P<vanto::CMimeType> mimeOf(const char* text) {
    return vanto::newObject<vanto::CMimeType>(String(text));
}

// A negative expected value accepts any byte. The length is not checked here, so the caller must
// first make sure that the span covers from plus the number of values.
bool matches(std::span<const std::uint8_t> bytes, std::size_t from,
             std::initializer_list<int> expected) {
    std::size_t at = from;
    for (const int value : expected) {
        if (value >= 0 && bytes[at] != value) {
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace

P<vanto::CMimeType> detectImageMimeType(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    switch (bytes[0]) {
        case 0xFF:
            // Nine values starting at index 1 reach index 9, hence the ten bytes; the two -1
            // entries step over the segment length.
            if (bytes.size() >= 10 &&
                matches(bytes, 1, {0xD8, 0xFF, 0xE0, -1, -1, 'J', 'F', 'I', 'F'})) {
                return mimeOf("image/jpeg");
            }
            return nullptr;
        case 0x89:
            return bytes.size() >= 4 && matches(bytes, 1, {'P', 'N', 'G'}) ? mimeOf("image/png")
                                                                           : nullptr;
        case 'B':
            return bytes.size() >= 2 && bytes[1] == 'M' ? mimeOf("image/bmp") : nullptr;
        case 'G':
            return bytes.size() >= 5 && matches(bytes, 1, {'I', 'F'}) ? mimeOf("image/gif")
                                                                      : nullptr;
        default:
            return nullptr;
    }
}

P<vanto::CMimeType> detectImageMimeType(vanto::IInStream& in) {
    const std::int64_t size = in.getSize();
    std::array<std::uint8_t, kSignatureBytes> head{};
    // A negative size counts as 0 and ends in null. A 6-byte stream gives wanted 6, so a PNG, BMP
    // or GIF signature can still be found in it.
    const auto wanted = static_cast<std::int32_t>(
        std::min<std::int64_t>(size < 0 ? 0 : size, static_cast<std::int64_t>(head.size())));
    std::int32_t got = 0;
    // One read may deliver less than was asked for, so reading goes on behind the bytes already
    // there.
    while (got < wanted) {
        const std::int32_t n = in.read(head.data() + got, wanted - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    // Every signature needs at most the bytes looked at, so they decide alone.
    if (got < wanted) {
        return nullptr;
    }
    return detectImageMimeType(
        std::span<const std::uint8_t>(head.data(), static_cast<std::size_t>(got)));
}

bool isValidMimeType(const String& text) {
    try {
        const vanto::CMimeType type(text);
        return true;
    } catch (const vanto::CException&) {
        return false;
    }
}

std::int32_t pictureTypeFromID3(std::int32_t code) {
    for (std::int32_t type = 0; type < kPictureTypeCount; ++type) {
        // Code 3 is found at index 0, the front cover, and code 1 at index 3. Code 0 and codes
        // above 20 match nothing and become kPictureOther.
        if (code >= 1 && kID3Codes[static_cast<std::size_t>(type)] == code) {
            return type;
        }
    }
    return kPictureOther;
}

std::int32_t pictureTypeToID3(std::int32_t type) {
    if (type < 0 || type >= kPictureTypeCount || type == kPictureOther) {
        return 0;
    }
    return kID3Codes[static_cast<std::size_t>(type)];
}

SImageFile readImageFile(const vanto::IURI& image, vanto::IMemoryManager* manager) {
    SImageFile file;
    file.data = readMemoryBlockFromURI(image, manager);
    const std::string extension = image.getExtension().toStdString();
    // The type is built before the empty-file test, so an empty file with an unknown extension
    // raises the MIME error.
    file.type = vanto::CMimeType(
        String::fromUTF8Bytes(vanto::CMimeTypeTable::shared().findByExtension(extension)));
    if (!file.data) {
        throw vanto::CFileError("The picture file '%URI%' is empty.", &image);
    }
    return file;
}

}  // namespace filetag
