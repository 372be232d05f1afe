/*
 * Finds the size limit for a location by climbing to its nearest existing folder and asking
 * whether that volume is FAT32.
 */
#include "vorx/engine/MaximumFileSize.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "vanto/win32/VolumeSpace.h"
#include "vorx/engine/LocatorText.h"

namespace vorx::engine {

int64_t maximumFileSizeOf(bool fat) {
    return fat ? kFatMaximumFileSize : -1;
}

int64_t maximumFileSizeAt(std::string_view location) {
    const auto path = localPathOf(location);
    if (!path) {
        return -1;
    }
    std::filesystem::path at(*path);
    std::error_code error;
    while (!at.empty() && !std::filesystem::exists(at, error)) {
        const std::filesystem::path parent = at.parent_path();
        // A root is its own parent, so this ends the climb when even the root is missing; a
        // relative path ends by becoming empty.
        if (parent == at) {
            break;
        }
        at = parent;
    }
    return maximumFileSizeOf(!at.empty() && vanto::win32::isOnFat32Volume(at.string()));
}

int64_t maximumFileSizeEntry(IString* location) {
    const char* text = location ? location->GetText() : nullptr;
    return maximumFileSizeAt(text ? std::string_view(text) : std::string_view());
}

}  // namespace vorx::engine
