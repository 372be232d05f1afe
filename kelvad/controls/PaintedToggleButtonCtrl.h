#pragma once
// A painted button with a second set of looks for its checked state (states 4 to 7). A click
// flips the check and sends wxEVT_TOGGLEBUTTON (GetInt: 1 checked); SetCheck sets it without
// an event. The option toggles of the task pages are such buttons. GUI thread.

#include "kelvad/controls/PaintedButtonCtrl.h"

class CPaintedToggleButtonCtrl : public CPaintedButtonCtrl {
public:
    using CPaintedButtonCtrl::CPaintedButtonCtrl;

    void SetCheck(bool checked);
    bool GetCheck() const { return m_checked; }

    vanto::P<vanto::gui::IFont> GetFont(std::int32_t state) const override;
    using CPaintedButtonCtrl::GetFont;
    std::uint32_t GetTextColor(std::int32_t state) const override;
    using CPaintedButtonCtrl::ApplySkin;
    void ApplySkin(bool enable, const TiXmlElement* element, const char* section,
                   bool showText) override;
    // Only from another toggle: a plain button as template copies nothing.
    void CopySkinFrom(const CPaintedButtonCtrl* other, bool copyIcons) override;
    void ReadIcons(const TiXmlElement& section, const char* icons) override;
    std::int32_t GetStateCount() const override { return 8; }
    std::int32_t GetState() const override;
    virtual void CopyToggleSkinFrom(const CPaintedToggleButtonCtrl* other, bool copyIcons);

protected:
    void OnClick() override;

    std::uint32_t m_checkedTextColour = 0x00FF00;
    vanto::P<vanto::gui::IFont> m_checkedFont;
    bool m_checked = false;
};
