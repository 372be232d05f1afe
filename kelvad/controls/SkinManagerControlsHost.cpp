#include "kelvad/controls/SkinManagerControlsHost.h"

#include "common/skin/IBaseSkinProvider.h"
#include "kelvad/skin/SkinManager.h"
#include "vanto/core/Exception.h"

CSkinManagerControlsHost::CSkinManagerControlsHost(
    CSkinManager& manager, const vanto::P<vanto::gui::IBaseSkinProvider>& controlSkin)
    : m_manager(manager), m_controlSkin(controlSkin) {}

std::u16string CSkinManagerControlsHost::GetSkinsFolder() {
    return m_manager.GetHost().GetFolder(7, 4);
}

std::u16string CSkinManagerControlsHost::GetSkinImagesFolder() {
    return m_manager.GetSkinImagesFolder().toStdU16String();
}

std::uint32_t CSkinManagerControlsHost::GetTitlebarColor(int index) {
    return m_manager.GetTitleBarColor(index);
}

std::int32_t CSkinManagerControlsHost::GetStepOverlap() {
    return m_manager.GetStepOverlap();
}

diraredezu4::SImageMargins CSkinManagerControlsHost::GetStepMargins() {
    return m_manager.GetStepMargins();
}

vanto::P<diraredezu4::CFontInfo> CSkinManagerControlsHost::GetMenuFontInfo(int menuStyle, int role,
                                                                           int state) {
    return m_manager.GetMenuFont(menuStyle, role, state);
}

std::optional<std::uint32_t> CSkinManagerControlsHost::GetControlSkinColour(int index) {
    if (!m_controlSkin || index < 0 || index >= vanto::gui::kSkinColorCount) {
        return std::nullopt;
    }
    try {
        return m_controlSkin->getColor(static_cast<vanto::gui::EColor>(index));
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
}

std::optional<SSkinFontDescription> CSkinManagerControlsHost::GetControlSkinFont(int index) {
    if (!m_controlSkin || index < 0 || index >= vanto::gui::kSkinFontCount) {
        return std::nullopt;
    }
    try {
        const vanto::gui::SSkinFont font =
            m_controlSkin->getFont(static_cast<vanto::gui::EFont>(index));
        if (font.isEmpty()) {
            return std::nullopt;
        }
        return SSkinFontDescription{font.face, font.size, font.bold, font.italic, font.underline};
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
}
