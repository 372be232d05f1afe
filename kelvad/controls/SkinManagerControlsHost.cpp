/*
 * Answers the controls' skin questions by passing each one on to one of two sources: the skin
 * manager for folders, title-bar colours, step metrics and menu fonts, and the control skin for
 * its own colours and fonts. No answer is stored, so a control that asks again after a skin change
 * gets what the source holds then.
 */
#include "kelvad/controls/SkinManagerControlsHost.h"

#include "common/skin/IBaseSkinProvider.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/util/ControlSkinValues.h"

CSkinManagerControlsHost::CSkinManagerControlsHost(
    CSkinManager& manager, const vanto::P<vanto::gui::IBaseSkinProvider>& controlSkin)
    : m_manager(manager), m_controlSkin(controlSkin) {}

std::u16string CSkinManagerControlsHost::GetSkinsFolder() {
    return m_manager.GetHost().GetFolder(7, 4);
}

std::u16string CSkinManagerControlsHost::GetSkinImagesFolder() {
    return m_manager.GetSkinImagesFolder().toStdU16String();
}

std::u16string CSkinManagerControlsHost::GetSkinFolder() {
    return m_manager.GetSkinFolder().toStdU16String();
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
    // The control skin is optional, so the pointer passed here can be null. It is only lent for
    // the call; m_controlSkin keeps the reference.
    return controlSkinColour(m_controlSkin.get(), index);
}

std::optional<SSkinFontDescription> CSkinManagerControlsHost::GetControlSkinFont(int index) {
    const std::optional<vanto::gui::SSkinFont> font = controlSkinFont(m_controlSkin.get(), index);
    if (!font) {
        return std::nullopt;
    }
    // The values are handed over by position, so their order must match the fields of
    // SSkinFontDescription. Swapping bold and italic would still compile.
    return SSkinFontDescription{font->face, font->size, font->bold, font->italic, font->underline};
}
