/*
 * Dresses the three kinds of wizard button in their constructors: each takes the skin manager from
 * the application object, then sets fonts, label colours and label margins state by state. The
 * looks are read once, at construction, so a later reload of the skin manager does not by itself
 * change buttons that already exist. The application object and its skin manager must therefore be
 * ready before a page creates its controls.
 */
#include "backupsyncerlib/WizardControls.h"

#include <array>

#include "backupsyncerlib/App.h"
#include "wxutil/DpiScale.h"

namespace backupsyncerlib {
namespace {

wxPoint scaledPoint(int x, int y) {
    return wxPoint(wxutil::dpiScale(x), wxutil::dpiScale(y));
}

}  // namespace

CSelectModeButton::CSelectModeButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                     const wxPoint& position, const wxSize& size, long style)
    : CBitmapButton(parent, id, label, position, size, style) {
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    setFont(kStateNormal, skin->getFont(2));
    // State numbers have a gap, so the colour follows the position and not the state:
    // kStatePressed is 3 but stands at index 2 and gets colour 2.
    constexpr std::array<int, 4> kStates{kStateNormal, kStateHover, kStatePressed, kStateDisabled};
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        setForegroundColour(kStates[i], skin->getColour(static_cast<int>(i)));
    }
    setLabelMargins(kStateNormal, scaledPoint(80, 5), scaledPoint(5, 5));
}

CSelectCategoryToggleButton::CSelectCategoryToggleButton(wxWindow* parent, wxWindowID id,
                                                         const wxString& label,
                                                         const wxPoint& position,
                                                         const wxSize& size, long style)
    : CBitmapToggleButton(parent, id, label, position, size, style) {
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    setFont(kStateNormal, skin->getFont(3));
    setFont(kStateChecked, skin->getFont(4));
    // Checked states are the plain ones plus kStateChecked: checked and disabled is 5 + 4 = 9,
    // which stands at index 3 and gets colour 7.
    constexpr std::array<int, 4> kStates{kStateNormal, kStateDisabled, kStateChecked,
                                         kStateChecked + kStateDisabled};
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        setForegroundColour(kStates[i], skin->getColour(4 + static_cast<int>(i)));
    }
    // The checked and disabled looks do not fall back to the normal one: the label keeps its
    // place.
    for (const int state :
         {kStateNormal, kStateDisabled, kStateChecked, kStateChecked + kStateDisabled}) {
        setLabelMargins(state, scaledPoint(60, 2), scaledPoint(2, 2));
    }
}

CSelectCategoryRadioButton::CSelectCategoryRadioButton(wxWindow* parent, wxWindowID id,
                                                       const wxString& label,
                                                       const wxPoint& position, const wxSize& size,
                                                       long style)
    : CBitmapRadioButton(parent, id, label, position, size, style) {
    const vanto::P<CApp>& app = getApp();
    const vanto::P<CSkinManager> skin = app->getSkinManager();
    setFont(kStateNormal, skin->getFont(5));
    setFont(kStateChecked, skin->getFont(6));
    // Normal, hover, pressed and disabled, then the same four plus 5. States, marks and colours
    // run in step: index 6 is state 8, checked and pressed, with colour 14 and
    // radio_checked_pressed.png.
    constexpr std::array<int, 8> kStates{0, 1, 3, 4, 5, 6, 8, 9};
    constexpr std::array<const char*, 8> kMarks{
        "radio_unch_normal.png",     "radio_unch_hover.png",      "radio_unch_pressed.png",
        "radio_unch_disabled.png",   "radio_checked_normal.png",  "radio_checked_hover.png",
        "radio_checked_pressed.png", "radio_checked_disabled.png"};
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        setForegroundColour(kStates[i], skin->getColour(8 + static_cast<int>(i)));
        setIcon(kStates[i], skin->getBitmap(kMarks[i]), wxPoint(0, 0), 0);
    }
    // Disabled too (the page is disabled while devices are detected): the label keeps its place.
    for (const int state :
         {kStateNormal, kStateDisabled, kStateChecked, kStateChecked + kStateDisabled}) {
        setLabelMargins(state, wxPoint(10, 2), wxPoint(2, 2));
    }
    // Without a host skin the background is left as the base class made it.
    if (app->getSkinProvider()) {
        setBackgroundColour(kStateNormal, skin->getProviderColour(2));
    }
}

}  // namespace backupsyncerlib
