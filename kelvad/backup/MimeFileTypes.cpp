#include "kelvad/backup/MimeFileTypes.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "vanto/core/String.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/MimeDatabase.h"
#include "vanto/win32/SystemImageList.h"

namespace {

// Archives and compressed single files.
constexpr std::array<std::string_view, 30> kCompressedTypes{
    "application/zip",
    "application/gzip",
    "application/x-tar",
    "application/x-compressed-tar",
    "application/x-bzip",
    "application/x-bzip2",
    "application/x-bzip-compressed-tar",
    "application/x-bzip2-compressed-tar",
    "application/x-xz",
    "application/x-xz-compressed-tar",
    "application/x-7z-compressed",
    "application/x-rar",
    "application/vnd.rar",
    "application/x-rar-compressed",
    "application/zstd",
    "application/x-zstd-compressed-tar",
    "application/x-lzma",
    "application/x-lzma-compressed-tar",
    "application/x-lzip",
    "application/x-lzip-compressed-tar",
    "application/x-lz4",
    "application/x-lz4-compressed-tar",
    "application/x-lzop",
    "application/x-cpio",
    "application/x-compress",
    "application/x-arj",
    "application/x-lha",
    "application/x-lzh-compressed",
    "application/x-ace",
    "application/vnd.ms-cab-compressed",
};

// Programs, shared and static libraries, object files.
constexpr std::array<std::string_view, 10> kSystemTypes{
    "application/x-executable", "application/x-pie-executable",
    "application/x-sharedlib",  "application/x-object",
    "application/x-archive",    "application/x-ms-dos-executable",
    "application/x-dosexec",    "application/vnd.microsoft.portable-executable",
    "application/x-msdownload", "application/x-msi",
};

bool listed(std::string_view type, auto const& list) {
    return std::ranges::find(list, type) != list.end();
}

}  // namespace

std::string perceivedTypeOfMimeType(const std::string& mimeType) {
    const std::string_view media = std::string_view(mimeType).substr(0, mimeType.find('/'));
    if (media.size() == mimeType.size()) {
        return {};
    }
    for (const char* byMedia : {"image", "audio", "video", "text"}) {
        if (media == byMedia) {
            return byMedia;
        }
    }
    if (listed(mimeType, kCompressedTypes)) {
        return "compressed";
    }
    if (listed(mimeType, kSystemTypes)) {
        return "system";
    }
    return {};
}

CMimeFileTypeSource::CMimeFileTypeSource()
    : CMimeFileTypeSource(vanto::win32::CMimeDatabase::shared()) {}

CMimeFileTypeSource::CMimeFileTypeSource(const vanto::win32::CMimeDatabase& database)
    : m_database(database) {}

std::vector<std::string> CMimeFileTypeSource::ListExtensions() const {
    return m_database.getExtensions();
}

SFileTypeFacts CMimeFileTypeSource::Describe(const std::string& extension) const {
    SFileTypeFacts facts;
    const std::string type = m_database.typeOfExtension(extension);
    if (type.empty()) {
        return facts;
    }
    facts.typeName = m_database.getComment(type);
    const std::string icon = m_database.getIconName(type, &vanto::win32::hasThemeIcon);
    facts.iconIndex = std::max(
        0, vanto::win32::CSystemImageList::get().indexOf(vanto::String::fromUTF8Bytes(icon)));
    facts.perceivedType = perceivedTypeOfMimeType(type);
    return facts;
}
