/*
 * Turns a picture file into three text tags: a flag, a MIME type and the content in base64.
 * Reading and tagging are separate steps joined by SCoverData, and an empty SCoverData, as a
 * failed read leaves it, is tagged as no cover.
 */
#include "kelvad/rip/pages/RipCoverTags.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/util/FileHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/HexBase64.h"
#include "vanto/data/MimeTypeTable.h"
#include "vanto/gui/format/LoaderSupport.h"

namespace riptags {

std::u16string coverKey() {
    return GetCoverArtTypeName(0);
}

std::u16string mimeKey() {
    return coverKey() + u"_MIMETYPE";
}

std::u16string dataKey() {
    return coverKey() + u"_DATA";
}

SCoverData readCoverData(const std::u16string& path) {
    const vanto::P<vanto::IFileObject> file = fileObjectFromPath(path);
    // A path that gives no file object and a file without a URI end in the same error.
    const vanto::P<vanto::IURI> uri = file ? file->getUri() : vanto::P<vanto::IURI>();
    if (!uri) {
        throw vanto::CError(vanto::String(u"The cover picture cannot be opened."));
    }
    SCoverData cover;
    // The type follows from the file's extension; the content is not examined.
    const std::string extension = uri->getExtension().toStdString();
    cover.mimeType = vanto::String::fromUTF8Bytes(
                         vanto::newObject<vanto::CMimeTypeTable>()->findByExtension(extension))
                         .toStdU16String();
    const vanto::P<vanto::IInStream> stream = vanto::gui::format::openInStreamForURI(*uri);
    const std::int64_t size = stream->getSize();
    // The read and the encoder take 32-bit lengths, so a larger size must be refused before the
    // casts below.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) {
        throw vanto::CError(vanto::String(u"The cover picture is too large."));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and yields empty base64, which setCoverTags treats as no cover.
    if (!bytes.empty()) {
        stream->readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    stream->close();
    cover.base64 =
        vanto::base64Encode(bytes.data(), static_cast<std::int32_t>(bytes.size())).toStdU16String();
    return cover;
}

bool tryReadCoverData(const std::u16string& path, SCoverData& cover, std::u16string& error) {
    try {
        cover = readCoverData(path);
        return true;
    } catch (const vanto::CException& failure) {
        error = failure.getMessage().toStdU16String();
    } catch (const std::exception& failure) {
        error = vanto::String::fromUTF8Bytes(failure.what()).toStdU16String();
    }
    // Clears whatever the caller's structure held before, so old data can't be tagged after a
    // failure.
    cover = {};
    return false;
}

// Both parts are needed: with data but no MIME type the flag is FALSE and the data is dropped. All
// three keys are written either way, which replaces the values of an earlier cover.
void setCoverTags(CTagMap& tags, const SCoverData& cover) {
    const bool attached = !cover.mimeType.empty() && !cover.base64.empty();
    tags[coverKey()] = attached ? u"TRUE" : u"FALSE";
    tags[mimeKey()] = attached ? cover.mimeType : std::u16string();
    tags[dataKey()] = attached ? cover.base64 : std::u16string();
}

}  // namespace riptags
