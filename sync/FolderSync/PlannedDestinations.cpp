#include "sync/FolderSync/PlannedDestinations.h"

#include <string_view>

#include "vanto/core/StringUnits.h"

namespace FolderSync {

bool CPlannedDestinations::claim(const vanto::String& destination) {
    vanto::String units;
    const std::u16string_view text = vanto::utf16Units(destination, units);
    // A text splits after its last "/" in one way only, so two texts are equal exactly when
    // both their parts are.
    const std::size_t slash = text.rfind(u'/');
    const std::size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::u16string_view folder = text.substr(0, split);
    if (!m_lastNames || std::u16string_view(m_lastFolder) != folder) {
        m_lastFolder.assign(folder);
        // The map's elements stay where they are when it grows.
        m_lastNames = &m_folders[m_lastFolder];
    }
    return m_lastNames->emplace(text.substr(split)).second;
}

void CPlannedDestinations::clear() {
    m_folders.clear();
    m_lastFolder.clear();
    m_lastNames = nullptr;
}

}  // namespace FolderSync
