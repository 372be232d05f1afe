/*
 * Holds one menu's look and answers lookups on it. The constructor gives each named role and state
 * pair a font entry, so GetFont finds one from the start; SetFont puts a new entry in its place.
 * The optional margin getters return the caller's fallback until the matching setter has run.
 */
#include "kelvad/skin/MenuSkinSettings.h"

CMenuSkinSettings::CMenuSkinSettings() : m_mainBackground{4, 4, 4, 4}, m_subBackground{4, 4, 4, 4} {
    // The loops rely on the role and state constants being consecutive. A constant added after the
    // last one must move the bound, or GetFont returns null for it until SetFont is called.
    for (int role = kRoleTitle; role <= kRoleNotification; ++role) {
        for (int state = kStateNormal; state <= kStateClicked; ++state) {
            m_fonts[role][state] = diraredezu4::newFontInfo(
                vanto::String(u"Arial"), vanto::String(u"Arial"), 16, false, 0, 1.0);
        }
    }
}

SSkinMargins CMenuSkinSettings::GetInterItemMargins(const SSkinMargins& fallback) const {
    return m_interItem.value_or(fallback);
}

SSkinMargins CMenuSkinSettings::GetMenuItemMargins(const SSkinMargins& fallback) const {
    return m_menuItem.value_or(fallback);
}

SSkinMargins CMenuSkinSettings::GetImageTextSpace(const SSkinMargins& fallback) const {
    return m_imageTextSpace.value_or(fallback);
}

SSkinMargins CMenuSkinSettings::GetSubmenuImageMargins(const SSkinMargins& fallback) const {
    return m_submenuImage.value_or(fallback);
}

void CMenuSkinSettings::GetAnimationOffset(std::int32_t& x, std::int32_t& y) const {
    x = m_animationX;
    y = m_animationY;
}

void CMenuSkinSettings::SetAnimationOffset(std::int32_t x, std::int32_t y) {
    m_animationX = x;
    m_animationY = y;
}

vanto::P<diraredezu4::CFontInfo> CMenuSkinSettings::GetFont(int role, int state) const {
    // Uses find because operator[] would insert an empty entry for an unknown role.
    const auto roleEntry = m_fonts.find(role);
    if (roleEntry == m_fonts.end()) {
        return nullptr;
    }
    const auto stateEntry = roleEntry->second.find(state);
    return stateEntry == roleEntry->second.end() ? nullptr : stateEntry->second;
}

void CMenuSkinSettings::SetFont(int role, int state, const vanto::String& face,
                                const vanto::String& fallbackFace, std::int32_t size, bool bold,
                                std::uint32_t colour) {
    // 0x80FF0000 gives the opacity 128 / 255, about 0.502, and the colour 0x00FF0000. A colour
    // with a zero top byte gets opacity 0.
    const double opacity = static_cast<double>(colour >> 24) / 255.0;
    m_fonts[role][state] =
        diraredezu4::newFontInfo(face, fallbackFace, size, bold, colour & 0x00FFFFFFu, opacity);
}
