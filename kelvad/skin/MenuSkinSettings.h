#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// A margin set of a skin: left, top, right, bottom.
using SSkinMargins = diraredezu4::SImageMargins;

// How one of the program's menus looks, as its skin describes it: the margins of the menu's
// backgrounds, optional margins of its items, the offset of its opening animation, the size of
// its item images and the text fonts by text role and item state. A plain record copied by
// value; font entries are shared by reference, so a menu that took a font keeps it after the
// skin replaces it.
class CMenuSkinSettings {
public:
    // Text roles.
    static constexpr int kRoleTitle = 0;
    static constexpr int kRoleText = 1;
    static constexpr int kRoleCategory = 2;
    static constexpr int kRoleNotification = 3;
    // Item states.
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStateLocked = 2;
    static constexpr int kStateClicked = 3;

    // The defaults: background margins 4 on every side, no optional margins, offset (0, 0),
    // item images of 32 pixels, every role and state "Arial" / "Arial", 16, not bold, black,
    // opaque.
    CMenuSkinSettings();

    SSkinMargins GetMainBackgroundMargins() const { return m_mainBackground; }
    SSkinMargins GetSubBackgroundMargins() const { return m_subBackground; }
    void SetMainBackgroundMargins(const SSkinMargins& margins) { m_mainBackground = margins; }
    void SetSubBackgroundMargins(const SSkinMargins& margins) { m_subBackground = margins; }

    // The optional margin sets: the stored set when present, else the caller's default.
    SSkinMargins GetInterItemMargins(const SSkinMargins& fallback) const;
    SSkinMargins GetMenuItemMargins(const SSkinMargins& fallback) const;
    SSkinMargins GetImageTextSpace(const SSkinMargins& fallback) const;
    SSkinMargins GetSubmenuImageMargins(const SSkinMargins& fallback) const;
    bool HasInterItemMargins() const { return m_interItem.has_value(); }
    bool HasMenuItemMargins() const { return m_menuItem.has_value(); }
    bool HasImageTextSpace() const { return m_imageTextSpace.has_value(); }
    bool HasSubmenuImageMargins() const { return m_submenuImage.has_value(); }
    void SetInterItemMargins(const SSkinMargins& margins) { m_interItem = margins; }
    void SetMenuItemMargins(const SSkinMargins& margins) { m_menuItem = margins; }
    void SetImageTextSpace(const SSkinMargins& margins) { m_imageTextSpace = margins; }
    void SetSubmenuImageMargins(const SSkinMargins& margins) { m_submenuImage = margins; }

    void GetAnimationOffset(std::int32_t& x, std::int32_t& y) const;
    void SetAnimationOffset(std::int32_t x, std::int32_t y);
    std::int32_t GetItemImageSize() const { return m_itemImageSize; }
    void SetItemImageSize(std::int32_t size) { m_itemImageSize = size; }

    // The font entry of the role and state, or empty when there is none.
    vanto::P<diraredezu4::CFontInfo> GetFont(int role, int state) const;
    // Replaces the entry of the role and state with a new one; colour is 0xAABBGGRR: the entry
    // keeps 0x00BBGGRR and the opacity AA / 255.
    void SetFont(int role, int state, const vanto::String& face, const vanto::String& fallbackFace,
                 std::int32_t size, bool bold, std::uint32_t colour);

private:
    SSkinMargins m_mainBackground;
    SSkinMargins m_subBackground;
    std::optional<SSkinMargins> m_interItem;
    std::optional<SSkinMargins> m_menuItem;
    std::optional<SSkinMargins> m_imageTextSpace;
    std::optional<SSkinMargins> m_submenuImage;
    std::int32_t m_animationX = 0;
    std::int32_t m_animationY = 0;
    std::int32_t m_itemImageSize = 32;
    std::map<int, std::map<int, vanto::P<diraredezu4::CFontInfo>>> m_fonts;
};
