#pragma once
// The cover picture as the rip tracks carry it in their tags: its MIME type by the file's
// extension and the whole file in Base64, under the keys formed from the front cover's type
// name.

#include <string>

#include "kelvad/audio/AudioSink.h"

namespace riptags {

struct SCoverData {
    // Empty when the extension has no MIME type.
    std::u16string mimeType;
    std::u16string base64;
};

// The cover key ("COVERARTTYPE_FRONTCOVER") and the keys formed from it.
std::u16string coverKey();
std::u16string mimeKey();
std::u16string dataKey();

// The file's MIME type and content; raises the framework's error (vanto::CException) when the
// file cannot be opened or read.
SCoverData readCoverData(const std::u16string& path);
// The same without raising: false with the error's text when the file cannot be read.
bool tryReadCoverData(const std::u16string& path, SCoverData& cover, std::u16string& error);

// Sets the three cover entries: "TRUE" with type and data when both are there, else "FALSE"
// with empty texts.
void setCoverTags(CTagMap& tags, const SCoverData& cover);

}  // namespace riptags
