#pragma once
// The controls' host over the program's skin manager and its optional control skin: what the
// application registers (setControlsHost) once its skin manager has loaded the skins.

#include "common/skin/IBaseSkinProvider.h"
#include "kelvad/controls/ControlsHost.h"
#include "vanto/core/Ptr.h"

class CSkinManager;

// Title-bar colours, step metrics and menu fonts from the skin manager's current skin; the
// skins folder from its host (module 7, folder 4); colours and fonts of the control skin when
// one is given (colours and fonts the skin does not define count as absent). Holds the
// manager by reference (it must outlive the host) and the control skin by reference count.
// GUI thread.
class CSkinManagerControlsHost : public IControlsHost {
public:
    CSkinManagerControlsHost(CSkinManager& manager,
                             const vanto::P<vanto::gui::IBaseSkinProvider>& controlSkin);

    std::u16string GetSkinsFolder() override;
    std::u16string GetSkinImagesFolder() override;
    std::u16string GetSkinFolder() override;
    std::uint32_t GetTitlebarColor(int index) override;
    std::int32_t GetStepOverlap() override;
    diraredezu4::SImageMargins GetStepMargins() override;
    vanto::P<diraredezu4::CFontInfo> GetMenuFontInfo(int menuStyle, int role, int state) override;
    std::optional<std::uint32_t> GetControlSkinColour(int index) override;
    std::optional<SSkinFontDescription> GetControlSkinFont(int index) override;

private:
    CSkinManager& m_manager;
    vanto::P<vanto::gui::IBaseSkinProvider> m_controlSkin;
};
