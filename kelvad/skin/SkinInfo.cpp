/*
 * Keeps the values parsed for one skin and answers them by name or index without failing on bad
 * input. The constructor takes the fixed identity and loads the thumbnails; the setters then fill
 * in colours, images, versions, menu looks and animations, and the getters read them back. Colour
 * tables share one bounds-checked pair of helpers, and menu looks fall back to the main menu's
 * entry.
 */
#include "kelvad/skin/SkinInfo.h"

#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"

namespace {

// The sign is tested before the cast, as -1 would turn into a huge size_t. An outside index gives
// 0, which a caller cannot tell from a stored black.
template <std::size_t N>
std::uint32_t colourAt(const std::array<std::uint32_t, N>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : 0;
}

template <std::size_t N>
void setColourAt(std::array<std::uint32_t, N>& table, int index, std::uint32_t colour) {
    if (index >= 0 && static_cast<std::size_t>(index) < N) {
        // Clears the top byte to keep the 0x00BBGGRR form: 0xFF1A2B3C is stored as 0x001A2B3C.
        table[index] = colour & 0x00FFFFFFu;
    }
}

// The thumbnail straight from its file (not shared through the cache, so that the record and
// its copy are two images); null when it does not load.
vanto::P<vanto::gui::IImage> loadThumbnail(const vanto::String& path) {
    try {
        return vanto::gui::getImageManager()->loadFromURI(*vanto::uriOfNativePath(path), nullptr,
                                                          true);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

// Kind 0 is not removable even when imported is true; both conditions must hold.
CSkinInfo::CSkinInfo(const vanto::String& folder, const vanto::String& imagesFolder,
                     const vanto::String& thumbnailPath, const vanto::String& displayName,
                     int userColor, const std::string& skinXmlPath, int kind, bool imported)
    : m_imagesFolder(imagesFolder),
      m_displayName(displayName),
      m_userColor(userColor),
      m_skinFolder(folder),
      m_kind(kind),
      m_removable(imported && kind > 0),
      m_skinXmlPath(skinXmlPath) {
    m_thumbnail = loadThumbnail(thumbnailPath);
    m_thumbnailCopy = loadThumbnail(thumbnailPath);
    // Must match the size CSkinManager::GetMenuIconSize gives for this menu when there is no skin.
    m_menuStyles[kMenuLastPage].SetItemImageSize(24);
}

// The result points into the map's node, so adding other names does not move it, while
// SetAnimation with the same name changes it in place.
const SAnimationSettings* CSkinInfo::GetAnimationSettings(const vanto::String& name) {
    const auto found = m_animations.find(name.toStdU16String());
    return found != m_animations.end() ? &found->second : nullptr;
}

// Replaces the whole set: a null argument clears the earlier image.
void CSkinInfo::SetImages(vanto::P<vanto::gui::IImage> pageBarBackground,
                          const vanto::String& overlayPath, vanto::P<vanto::gui::IImage> selected,
                          vanto::P<vanto::gui::IImage> unselected,
                          vanto::P<vanto::gui::IImage> selectBox) {
    m_pageBarBackground = std::move(pageBarBackground);
    m_pageBarOverlayPath = overlayPath;
    m_selectedImage = std::move(selected);
    m_unselectedImage = std::move(unselected);
    m_selectBoxBackground = std::move(selectBox);
}

std::uint32_t CSkinInfo::GetTitleBarColor(int index) const {
    return colourAt(m_titleBarColors, index);
}
std::uint32_t CSkinInfo::GetWaitDialogColor(int index) const {
    return colourAt(m_waitDialogColors, index);
}
std::uint32_t CSkinInfo::GetAnalyzerColor(int index) const {
    return colourAt(m_analyzerColors, index);
}
void CSkinInfo::SetTitleBarColor(int index, std::uint32_t colour) {
    setColourAt(m_titleBarColors, index, colour);
}
void CSkinInfo::SetWaitDialogColor(int index, std::uint32_t colour) {
    setColourAt(m_waitDialogColors, index, colour);
}
void CSkinInfo::SetAnalyzerColor(int index, std::uint32_t colour) {
    setColourAt(m_analyzerColors, index, colour);
}

// Both bounds count: versions 12 and 18 match 16 to 18, and an empty list matches nothing.
bool CSkinInfo::hasVersionBetween(int low, int high) const {
    for (const int version : m_versions) {
        if (low <= version && version <= high) {
            return true;
        }
    }
    return false;
}

const CMenuSkinSettings& CSkinInfo::GetMenuStyle(int menu) const {
    return m_menuStyles[menu >= 0 && menu < 4 ? menu : 0];
}

// An outside index is redirected as well, so writing through MenuStyle(7) changes the main menu's
// look.
CMenuSkinSettings& CSkinInfo::MenuStyle(int menu) {
    return m_menuStyles[menu >= 0 && menu < 4 ? menu : 0];
}

void CSkinInfo::SetAnimation(const SAnimationSettings& settings) {
    m_animations[settings.name.toStdU16String()] = settings;
}
