#include "vanto/filesystem/smart/FileEstimator.h"

#include <string_view>

#include "vanto/data/MimeTypeTable.h"

namespace vanto::filesystem::smart {

double CFileEstimator::estimate(const IURI& uri, IEstimationProcessListener* listener) {
    if (listener && !listener->onProcessItem(uri)) {
        return -1;
    }
    if (uri.isFolder() || !uri.hasExtension()) {
        return 0;
    }
    const String extension = uri.getExtension();
    for (const String& known : m_extensions) {
        if (known->equalsIgnoreCase(*extension, 0, -1)) {
            return 1;
        }
    }
    return 0;
}

void CFileEstimator::addExtensionsOfMimeTypes(const char* prefix) {
    const CMimeTypeTable table;
    const std::string_view wanted(prefix);
    for (const auto& [type, extensions] : table.getTypes()) {
        if (type.starts_with(wanted)) {
            for (const std::string& extension : extensions) {
                addExtension(String::fromUTF8Bytes(extension));
            }
        }
    }
}

CMusicFileEstimator::CMusicFileEstimator() {
    for (const char* extension : {".mp3", ".wav", ".ape", ".flac", ".ogg", ".m4a"}) {
        addExtension(String(extension));
    }
}

CPictureFileEstimator::CPictureFileEstimator() {
    addExtensionsOfMimeTypes("image");
}

CVideoFileEstimator::CVideoFileEstimator() {
    addExtensionsOfMimeTypes("video");
}

CDocumentFileEstimator::CDocumentFileEstimator() {
    for (const char* extension : {".doc", ".docx", ".xls", ".xlsx", ".txt", ".pdf", ".eps", ".odt",
                                  ".rtf", ".ppt", ".mdb"}) {
        addExtension(String(extension));
    }
}

}  // namespace vanto::filesystem::smart
