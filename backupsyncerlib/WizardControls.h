#pragma once
// The wizard's skinned controls: the two large mode buttons, the category toggle buttons and
// the category-mode radio buttons, each taking its fonts, label colours and margins from the
// module's skin manager.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/components/wx/BitmapButtons.h"

namespace backupsyncerlib {

// A mode button of the first page: label in skin font 2, label colours 0-3 for normal,
// hover, pressed and disabled, label margins (80, 5) and (5, 5) at 96 DPI. Owned by its
// parent window; GUI thread only.
class CSelectModeButton : public common::components::wx::CBitmapButton {
public:
    CSelectModeButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);
};

// A category button: fonts 3 (off) and 4 (on), label colours 4, 5, 6, 7 for off, off and
// disabled, on, on and disabled, margins (60, 2) and (2, 2) at 96 DPI.
class CSelectCategoryToggleButton : public common::components::wx::CBitmapToggleButton {
public:
    CSelectCategoryToggleButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                                const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = 0);
};

// A category-mode radio button: fonts 5 and 6, label colours 8-15 for its eight states,
// margins (10, 2) and (2, 2) unscaled, its own round marks, and the host skin's form
// background when the host has a skin.
class CSelectCategoryRadioButton : public common::components::wx::CBitmapRadioButton {
public:
    CSelectCategoryRadioButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                               const wxPoint& position = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0);
};

// The states of the bitmap controls that the wizard sets: normal, hover, pressed, disabled,
// and the same four while checked.
inline constexpr int kStateNormal = 0;
inline constexpr int kStateHover = 1;
inline constexpr int kStatePressed = 3;
inline constexpr int kStateDisabled = 4;
inline constexpr int kStateChecked = 5;

}  // namespace backupsyncerlib
