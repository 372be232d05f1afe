/*
 * Adds to the shared TBitmapControlBase what the push, toggle and radio buttons need of their own:
 * construction in one or two steps, the fallback order of two-state controls and the radio
 * button's icon rules. A control made with its default constructor has to be followed by Create,
 * which makes the native control and then connects the drawing. The radio button adjusts icon
 * alignments on their way into the base and chooses its state data itself when painting.
 */
#include "common/components/wx/BitmapButtons.h"

#include "vanto/core/Exception.h"

namespace common::components::wx {

namespace {

// Radio marks without alignment of their own sit centred beside the label.
std::int32_t radioIconAlignment(std::int32_t alignment) {
    // Zero and negative values count as not set; a positive alignment is passed on as it is.
    return alignment <= 0 ? kAlignCentreVertical : alignment;
}

}  // namespace

// Following the result repeatedly ends at -1: 7 leads to 5, then 0, then -1, and 9 leads to 4,
// then 0, then -1. State 9 is tested first because the check for 6 and above would otherwise send
// it to 5.
std::int32_t twoStateFallback(std::int32_t state) {
    if (state == 9) {
        return 4;
    }
    if (state >= 6) {
        return 5;
    }
    return state >= 1 ? 0 : -1;
}

// --- CBitmapButton

wxIMPLEMENT_DYNAMIC_CLASS(CBitmapButton, wxButton);

CBitmapButton::CBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxPoint& position, const wxSize& size, long style,
                             const wxValidator& validator, const wxString& name)
    : TBitmapControlBase<wxButton>(parent, id, label, position, size, style, validator, name) {}

bool CBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxPoint& position, const wxSize& size, long style,
                           const wxValidator& validator, const wxString& name) {
    const bool created =
        wxButton::Create(parent, id, label, position, size, style, validator, name);
    // Comes after the native Create, since a default-constructed button has no window before it.
    connectDrawing();
    return created;
}

// --- CBitmapToggleButton

wxIMPLEMENT_DYNAMIC_CLASS(CBitmapToggleButton, wxToggleButton);

CBitmapToggleButton::CBitmapToggleButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                         const wxPoint& position, const wxSize& size, long style,
                                         const wxValidator& validator, const wxString& name)
    : TBitmapControlBase<wxToggleButton>(parent, id, label, position, size, style, validator,
                                         name) {}

bool CBitmapToggleButton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name) {
    const bool created =
        wxToggleButton::Create(parent, id, label, position, size, style, validator, name);
    connectDrawing();
    return created;
}

// --- CBitmapRadioButton

wxIMPLEMENT_DYNAMIC_CLASS(CBitmapRadioButton, wxRadioButton);

// Sets the radio options here because Create does not, so they are in place for two-step creation
// as well.
CBitmapRadioButton::CBitmapRadioButton() {
    initRadio();
}

CBitmapRadioButton::CBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                       const wxPoint& position, const wxSize& size, long style,
                                       const wxValidator& validator, const wxString& name)
    : TBitmapControlBase<wxRadioButton>(parent, id, label, position, size, style, validator, name) {
    initRadio();
}

bool CBitmapRadioButton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                                const wxPoint& position, const wxSize& size, long style,
                                const wxValidator& validator, const wxString& name) {
    const bool created =
        wxRadioButton::Create(parent, id, label, position, size, style, validator, name);
    connectDrawing();
    return created;
}

// Called by both constructors, so the options hold however the button is made.
void CBitmapRadioButton::initRadio() {
    m_requireBackground = false;
    m_labelBesideIcon = true;
}

// This, the other setIcon and setIconAlignment all substitute the alignment, so an unset one does
// not reach the base by any of them. The base is named explicitly because a plain call would come
// back to this override.
void CBitmapRadioButton::setIcon(std::int32_t state, const wxBitmap& bitmap, const wxPoint& offset,
                                 std::int32_t alignment) {
    TBitmapControlBase<wxRadioButton>::setIcon(state, bitmap, offset,
                                               radioIconAlignment(alignment));
}

void CBitmapRadioButton::setIcon(std::int32_t state, wxBitmap* bitmap, bool takeOwnership,
                                 const wxPoint& offset, std::int32_t alignment) {
    TBitmapControlBase<wxRadioButton>::setIcon(state, bitmap, takeOwnership, offset,
                                               radioIconAlignment(alignment));
}

void CBitmapRadioButton::setIconAlignment(std::int32_t state, std::int32_t alignment) {
    TBitmapControlBase<wxRadioButton>::setIconAlignment(state, radioIconAlignment(alignment));
}

void CBitmapRadioButton::paintState(wxDC& dc, int width, int height, const CBitmapControlState*) {
    const std::int32_t state = getCurrentState();
    // Only the focused states ask for the effective state, so 7 can be drawn with the data of 5.
    // The others are looked up without a fallback: 6 without an icon throws, even if 5 has one.
    const vanto::P<CBitmapControlState> data = state == 2 || state == 7
                                                   ? getStateManager()->getEffectiveState(state)
                                                   : getStateManager()->getState(state, false);
    // Tested before the base draws, so nothing is painted by it when the icon is absent.
    if (!data || !data->getIcon()) {
        throw vanto::CError(vanto::String::fromUTF8Bytes(
            wxString::Format("No state image available for state: %i", state).utf8_string()));
    }
    // The smart pointer held in this method keeps the state data alive while the base draws from
    // the plain pointer.
    TBitmapControlBase<wxRadioButton>::paintState(dc, width, height, data.get());
}

}  // namespace common::components::wx
