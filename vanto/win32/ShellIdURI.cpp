/*
 * Translates between item ID lists and "shellid" URIs by writing a record's payload as one
 * hexadecimal path segment. The size field is left out of the text and rebuilt from the segment's
 * length on the way back, so the two directions must agree on its two bytes.
 */
#include "vanto/win32/ShellIdURI.h"

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIFormatError.h"

namespace vanto::win32 {
namespace {

// The largest record payload that a 16-bit size field (counting itself) can describe.
constexpr std::int32_t kMaxItemBytes = 0xffff - 2;

}  // namespace

P<IURI> shellIdUriFromItemIDList(const CItemIDList& list, bool folderForm) {
    String path;
    for (const std::uint8_t* item = list.getFirstItem(); item; item = CItemIDList::nextItem(item)) {
        path += "/";
        path += hexEncode(item + 2, itemIDSize(item) - 2);
    }
    if (path.isEmpty()) {
        path = String("/");
    }
    // The desktop's path is already "/", so it gets no second slash.
    if (folderForm && path->charAt(path.getLength() - 1) != u'/') {
        path += "/";
    }
    P<IURI> uri;
    return newURIFromString(uri, String("shellid:") + path);
}

P<CItemIDList> itemIDListFromShellIdUri(const IURI& uri) {
    if (!uri.isScheme(String("shellid"))) {
        throw CURITypeNotSupportedError(&uri);
    }
    String path = uri.getPath();
    if (path.isNull()) {
        path = String();
    }
    // Drops the single slash of the folder form but keeps a lone "/", which is the desktop.
    if (path.getLength() > 1 && path->charAt(path.getLength() - 1) == u'/') {
        path = path.substring(0, path.getLength() - 1);
    }
    if (path.isEmpty() || path->charAt(0) != u'/') {
        throw CURIFormatError(&uri);
    }
    P<CItemIDList> list = newEmptyItemIDList();
    if (path.getLength() == 1) {
        return list;
    }
    std::int32_t begin = 1;
    // The bound includes the length itself, so a slash still left at the end yields an empty
    // segment, which is rejected below: "/ab//" fails, while "/ab/" is read as "/ab".
    while (begin <= path.getLength()) {
        std::int32_t end = begin;
        while (end < path.getLength() && path->charAt(end) != u'/') {
            ++end;
        }
        const String segment = path.substring(begin, end);
        const std::int32_t bytes = segment.getLength() / 2;
        if (bytes == 0 || bytes > kMaxItemBytes) {
            throw CURIFormatError(&uri);
        }
        // Decoding starts at offset 2 to leave room for the size field. The segment "1f50" gives 2
        // bytes and size 4, hence the record 04 00 1f 50, low byte first.
        CMemoryBlock block;
        hexDecode(segment, block, 2);
        std::uint8_t* record = block.getData();
        const auto size = static_cast<std::uint16_t>(bytes + 2);
        record[0] = static_cast<std::uint8_t>(size & 0xff);
        record[1] = static_cast<std::uint8_t>(size >> 8);
        list->append(record);
        begin = end + 1;
    }
    return list;
}

P<CItemIDList> newEmptyItemIDList() {
    static const std::uint8_t kTerminator[2] = {0, 0};
    return CItemIDList::create(const_cast<std::uint8_t*>(kTerminator), true);
}

P<CItemIDList> copyItemIDList(const CItemIDList& list) {
    return newObject<CItemIDList>(list);
}

}  // namespace vanto::win32
