/*
 * Holds the table of option buttons and works out which ones show and where they stand.
 * LayOutOptionButtons takes the number of visible buttons from COptionButtonSwitches to size the
 * panel, then walks the table from the right edge and gives each switched-on button its rectangle.
 */
#include "kelvad/startpage/OptionButtons.h"

#include <algorithm>

const std::array<SOptionButtonInfo, kOptionButtonCount>& OptionButtonTable() {
    // The rows must keep the order of EOptionButton, because OptionButtonInfo uses the enum value
    // as the index; the same order decides the places from the right.
    static const std::array<SOptionButtonInfo, kOptionButtonCount> table = {{
        {EOptionButton::About, 1490, 1024, "CSelectProjectTypeDlg.OptionButtons.About",
         "About %APPNAME%", "iconabout"},
        {EOptionButton::HelpContents, 1491, 1012,
         "CSelectProjectTypeDlg.OptionButtons.Help.Contents", "Help Contents", "iconhelpcontent"},
        {EOptionButton::Languages, 1493, 40000, "Menu.Options.Languages", "Languages...",
         "iconlanguages"},
        {EOptionButton::ChangeSkin, 1492, 32828, "CSelectProjectTypeDlg.OptionButtons.ChangeSkin",
         "Change Skin", "iconchangeskin"},
        {EOptionButton::GeneralOptions, 1489, 1015, "CSelectProjectTypeDlg.OptionButtons.Settings",
         "General Options", "iconsettings"},
    }};
    return table;
}

const SOptionButtonInfo& OptionButtonInfo(EOptionButton button) {
    return OptionButtonTable()[static_cast<std::size_t>(button)];
}

COptionButtonSwitches::COptionButtonSwitches(bool generalOptions, bool helpContents,
                                             bool changeSkin)
    : m_generalOptions(generalOptions), m_helpContents(helpContents), m_changeSkin(changeSkin) {}

bool COptionButtonSwitches::IsEnabled(EOptionButton button) const {
    switch (button) {
        case EOptionButton::GeneralOptions:
            return m_generalOptions;
        case EOptionButton::HelpContents:
            return m_helpContents;
        case EOptionButton::ChangeSkin:
            return m_changeSkin;
        case EOptionButton::About:
        case EOptionButton::Languages:
            break;
    }
    return true;
}

int COptionButtonSwitches::GetVisibleCount() const {
    const auto& table = OptionButtonTable();
    return static_cast<int>(std::count_if(
        table.begin(), table.end(), [this](const auto& info) { return IsEnabled(info.button); }));
}

// The reference points into this layout and must not outlive it.
const std::optional<SOptionRect>& SOptionLayout::Place(EOptionButton button) const {
    return buttons[static_cast<std::size_t>(button)];
}

SOptionLayout LayOutOptionButtons(const SOptionRect& client, int buttonWidth, int buttonHeight,
                                  const SOptionPadding& padding,
                                  const COptionButtonSwitches& switches) {
    SOptionLayout layout;
    const int right = client.x + client.width;
    // With a client 800 wide at x 0, buttons 30 wide, 5 of padding left and right and four buttons
    // on, the panel is 130 wide and starts at 670. The buttons stand at 765, 735, 705 and 675, the
    // last one just inside the left padding.
    layout.panel.width = switches.GetVisibleCount() * buttonWidth + padding.left + padding.right;
    layout.panel.height = padding.top + padding.bottom + buttonHeight;
    layout.panel.x = right - layout.panel.width;
    layout.panel.y = client.y;
    int x = right - padding.right - buttonWidth;
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        // A skipped button keeps an empty entry and leaves x alone, so the next one closes the
        // gap.
        if (!switches.IsEnabled(info.button)) {
            continue;
        }
        layout.buttons[static_cast<std::size_t>(info.button)] =
            SOptionRect{x, client.y + padding.top, buttonWidth, buttonHeight};
        x -= buttonWidth;
    }
    return layout;
}
