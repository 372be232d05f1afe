#pragma once

#include <cstdint>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

#include "common/components/wx/BitmapControlBase.h"

namespace common::components::wx {

// The fallback of a state of a two-state (toggle or radio) bitmap control: hover, focused and
// pressed fall back to normal, checked variants to checked (5), checked-disabled to disabled;
// -1 for normal and below.
std::int32_t twoStateFallback(std::int32_t state);

// A push button drawn from its state pictures: normal 0, hover 1, focused 2, pressed 3,
// disabled 4, each falling back to normal. Made in code or, through the class name
// "CBitmapButton", from a resource in two steps. Owned by its parent window; GUI thread only.
class CBitmapButton : public TBitmapControlBase<wxButton> {
public:
    CBitmapButton() = default;
    CBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxASCII_STR(wxButtonNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxButtonNameStr));

    std::int32_t getStateCount() override { return 5; }
    std::int32_t getCurrentState() override { return trackedState(false); }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CBitmapButton);
};

// A toggle button drawn from its state pictures: the five states of the push button, and
// 5-9 the same while it is on (twoStateFallback). Class name "CBitmapToggleButton". Owned by
// its parent window; GUI thread only.
class CBitmapToggleButton : public TBitmapControlBase<wxToggleButton> {
public:
    CBitmapToggleButton() = default;
    CBitmapToggleButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxASCII_STR(wxCheckBoxNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxCheckBoxNameStr));

    std::int32_t getStateCount() override { return 10; }
    std::int32_t getCurrentState() override { return trackedState(GetValue()); }
    std::int32_t getFallbackState(std::int32_t state) override { return twoStateFallback(state); }
    bool isBaseState(std::int32_t state) override { return state == 0 || state == 5; }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CBitmapToggleButton);
};

// A radio button drawn as its state's icon (the mark) beside the label, on the state's
// background colour; it needs no background picture. States as the toggle button. Only the
// focused states (2, 7) borrow from their fallbacks; any other state must have an icon of its
// own, else painting raises "No state image available for state: N" and the native radio
// button draws. Icons without alignment are centred vertically. Class name
// "CBitmapRadioButton". Owned by its parent window; GUI thread only.
class CBitmapRadioButton : public TBitmapControlBase<wxRadioButton> {
public:
    CBitmapRadioButton();
    CBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator,
                       const wxString& name = wxASCII_STR(wxRadioButtonNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxRadioButtonNameStr));

    std::int32_t getStateCount() override { return 10; }
    std::int32_t getCurrentState() override { return trackedState(GetValue()); }
    std::int32_t getFallbackState(std::int32_t state) override { return twoStateFallback(state); }
    bool isBaseState(std::int32_t state) override { return state == 0 || state == 5; }

    using TBitmapControlBase<wxRadioButton>::setIcon;
    void setIcon(std::int32_t state, const wxBitmap& bitmap, const wxPoint& offset,
                 std::int32_t alignment) override;
    void setIcon(std::int32_t state, wxBitmap* bitmap, bool takeOwnership, const wxPoint& offset,
                 std::int32_t alignment) override;
    void setIconAlignment(std::int32_t state, std::int32_t alignment) override;
    // Paints the current state, whatever state is given.
    void paintState(wxDC& dc, int width, int height, const CBitmapControlState* state) override;

private:
    void initRadio();

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CBitmapRadioButton);
};

}  // namespace common::components::wx
