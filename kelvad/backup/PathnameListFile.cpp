#include "kelvad/backup/PathnameListFile.h"

#include <fstream>
#include <iterator>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSwappedByteOrderMark = 0xFFFE;

// White space as a path list may carry it around a path.
bool isBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\v' ||
           unit == u'\f';
}

}  // namespace

bool CPathnameListFile::Load(const std::u16string& path) {
    const std::string native =
        vanto::String(path.data(), static_cast<std::int32_t>(path.size())).toStdString();
    std::ifstream stream(native, std::ios::binary);
    if (!stream) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    // A read error part way (a folder, a vanished medium) leaves the stream bad.
    if (stream.bad()) {
        return false;
    }
    LoadFromBytes(bytes.data(), bytes.size());
    return true;
}

void CPathnameListFile::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
    const std::size_t units = size / 2;
    if (units == 0) {
        return;
    }
    // Little-endian unless the mark reads swapped.
    const bool bigEndian = static_cast<char16_t>(data[0] | (data[1] << 8)) == kSwappedByteOrderMark;
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint8_t first = data[2 * i];
        const std::uint8_t second = data[2 * i + 1];
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
    }
    // Only a mark is skipped: a list without one starts with its first path's first letter.
    const std::size_t start = text[0] == kByteOrderMark ? 1 : 0;
    std::size_t begin = start;
    while (begin <= text.size()) {
        std::size_t end = text.find(u'\n', begin);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::size_t first = begin;
        std::size_t last = end;
        while (first < last && isBlank(text[first])) {
            ++first;
        }
        while (last > first && isBlank(text[last - 1])) {
            --last;
        }
        if (last > first) {
            m_paths.push_back(text.substr(first, last - first));
        }
        begin = end + 1;
    }
}

std::u16string CPathnameListFile::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        throw vanto::CInvalidArgError(vanto::String("index"),
                                      vanto::String("CPathnameListFile::GetAt"));
    }
    return m_paths[static_cast<std::size_t>(index)];
}
