#pragma once

#include <string>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/String.h"

namespace vanto::testing {

// One logical text stored in a given encoding.
struct StoredText {
    const char* encoding;
    String text;
};

// The text (code points) stored as UTF-8, UTF-16, UTF-32 and, when every code point fits,
// Latin-1 and the code page.
inline std::vector<StoredText> storedInEveryEncoding(const std::u32string& codePoints) {
    const String utf32 =
        String::fromUTF32(reinterpret_cast<const std::uint32_t*>(codePoints.data()),
                          static_cast<std::int32_t>(codePoints.size()));
    std::vector<StoredText> all = {
        {"UTF-8", String(P<IString>(newObject<CUTF8String>(*utf32)))},
        {"UTF-16", String(P<IString>(newObject<CWCharString>(*utf32)))},
        {"UTF-32", utf32},
    };
    bool latin1 = true;
    for (const char32_t c : codePoints) {
        latin1 = latin1 && c < 0x80;  // ASCII fits both narrow encodings unchanged
    }
    if (latin1) {
        all.push_back({"Latin-1", String(P<IString>(newObject<CLatin1String>(*utf32)))});
        all.push_back({"code page", String(P<IString>(newObject<CCPString>(*utf32)))});
    }
    return all;
}

}  // namespace vanto::testing
