#include "common/components/wx/FileListTexts.h"

namespace common::components::wx {

vanto::String fileListSizeText(std::int64_t size) {
    constexpr std::int64_t kKilobyte = 1024;
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    if (size < 0) {
        return vanto::String("");
    }
    if (size > kMegabyte) {
        return vanto::String::fromInt64(size / kMegabyte) + " MB";
    }
    if (size > kKilobyte) {
        return vanto::String::fromInt64(size / kKilobyte) + " KB";
    }
    return vanto::String::fromInt64(size) + " Bytes";
}

bool isPlainEntryName(const vanto::String& name) {
    if (name.isNull()) {
        return false;
    }
    if (name == vanto::String(".") || name == vanto::String("..")) {
        return false;
    }
    const std::int32_t length = name.getLength();
    for (std::int32_t i = 0; i < length; ++i) {
        const std::uint32_t c = name->charAt(i);
        if (c == u'/' || c == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace common::components::wx
