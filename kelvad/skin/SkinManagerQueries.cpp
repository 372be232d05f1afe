/*
 * Answers the skin questions of windows and menus by forwarding them to the current skin. The
 * getters fetch that skin through GetCurrentSkin, hold it in a local pointer during the call and
 * give a neutral value when it is null, so callers need no check of their own. The two
 * default-folder queries ask for the first program skin instead, whichever skin is current.
 * Nothing is cached here, so an answer follows a change of the active skin at the next call.
 */
#include <tinyxml.h>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinXml.h"

vanto::P<CSkinInfo> CSkinManager::GetCurrentSkin() const {
    return m_skins->GetActiveSkin();
}

// The pointer leads into the current skin's own map, and the local pointer ends with this call;
// the result is usable only while that skin lives.
const SAnimationSettings* CSkinManager::GetAnimationSettings(const vanto::String& name) {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetAnimationSettings(name) : nullptr;
}

vanto::String CSkinManager::GetSkinImagesFolder() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetImagesFolder() : vanto::String();
}

// Independent of the user's choice, which makes it fit as a fallback for images the current skin
// lacks.
vanto::String CSkinManager::GetDefaultSkinImagesFolder() const {
    const vanto::P<CSkinInfo> skin = m_skins->GetFirstProgramSkin();
    return skin ? skin->GetImagesFolder() : vanto::String();
}

vanto::String CSkinManager::GetDefaultSkinFolder() const {
    const vanto::P<CSkinInfo> skin = m_skins->GetFirstProgramSkin();
    return skin ? skin->GetSkinFolder() : vanto::String();
}

vanto::String CSkinManager::GetSkinFolder() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetSkinFolder() : vanto::String();
}

std::string CSkinManager::GetSkinXmlPath() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetSkinXmlPath() : std::string();
}

int CSkinManager::GetMainBackgroundPosition() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMainBackgroundPosition() : 0;
}

bool CSkinManager::IsMainPageLogoShown() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->IsMainPageLogoShown() : true;
}

// Reads the file anew at each call, so a caller may alter its document without affecting others.
std::unique_ptr<TiXmlDocument> CSkinManager::LoadSkinXmlDocument() const {
    const std::string path = GetSkinXmlPath();
    if (path.empty()) {
        return nullptr;
    }
    auto document = std::make_unique<TiXmlDocument>();
    if (!document->LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        // Only failures that isParseError accepts are reported; others give null silently.
        if (isParseError(*document)) {
            skinReportError(parseErrorText(*document, &path));
        }
        return nullptr;
    }
    return document;
}

// The settings are copied so that a skin's look and the defaults used without a skin go through
// the same switch. The two background kinds ignore the fallback, the next four pass it on, and an
// unknown kind such as 9 gives 4 on each side.
SSkinMargins CSkinManager::GetMenuMargins(int menu, int kind, const SSkinMargins& fallback) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    const CMenuSkinSettings style = skin ? skin->GetMenuStyle(menu) : CMenuSkinSettings();
    switch (kind) {
        case kMarginMainBackground:
            return style.GetMainBackgroundMargins();
        case kMarginSubBackground:
            return style.GetSubBackgroundMargins();
        case kMarginInterItem:
            return style.GetInterItemMargins(fallback);
        case kMarginMenuItem:
            return style.GetMenuItemMargins(fallback);
        case kMarginImageTextSpace:
            return style.GetImageTextSpace(fallback);
        case kMarginSubmenuImage:
            return style.GetSubmenuImageMargins(fallback);
        default:
            return {4, 4, 4, 4};
    }
}

// Without a skin, menu 1 gives 24 and the others 32. With one, a menu index outside 0 to 3 gives
// the main menu's size.
std::int32_t CSkinManager::GetMenuIconSize(int menu) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuStyle(menu).GetItemImageSize() : (menu == kMenuLastPage ? 24 : 32);
}

// Null here can mean that there is no current skin, so callers need a font of their own to fall
// back on.
vanto::P<diraredezu4::CFontInfo> CSkinManager::GetMenuFont(int menu, int role, int state) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetMenuStyle(menu).GetFont(role, state) : nullptr;
}

// A missing skin and an index outside the table look the same: index 3 gives 0, as the table has
// three entries.
std::uint32_t CSkinManager::GetAnalyzerColor(int index) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetAnalyzerColor(index) : 0;
}

std::uint32_t CSkinManager::GetTitleBarColor(int index) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetTitleBarColor(index) : 0;
}

std::uint32_t CSkinManager::GetWaitDialogColor(int index) const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetWaitDialogColor(index) : 0;
}

// 0 is also the value a skin starts with, so having no skin behaves like a skin that sets no
// overlap.
int CSkinManager::GetStepOverlap() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetStepOverlap() : 0;
}

SSkinMargins CSkinManager::GetStepMargins() const {
    const vanto::P<CSkinInfo> skin = GetCurrentSkin();
    return skin ? skin->GetStepMargins() : SSkinMargins{};
}
