#pragma once

#include <optional>

#include <wx/event.h>
#include <wx/textctrl.h>

namespace common::components::wx {

// The number at the start of the text as the C library reads it (leading blanks skipped,
// anything after the number ignored), or nothing when the text is out of range for the type
// (an underflow or overflow the library reports). A text without a number reads as 0.
std::optional<double> readRealNumber(const wxString& text);
std::optional<long> readIntegerNumber(const wxString& text);

// The outcome of a key pressed in a numeric field.
enum class ENumericKey {
    kPass,     // the text control handles the key
    kConsume,  // swallowed silently
    kRefuse,   // swallowed; the bell rings when it is on
};

// A text field that takes only a number within its range, a real number or (in integer mode)
// an integer: keys that would make the text something else are refused as they are typed
// (with the bell), and texts that are set are normalised ("%g", or "%ld" in integer mode).
// A text is tried as the C library reads numbers: the number at its start counts. Tab, Enter
// and Escape pass on so that the dialog's keyboard navigation keeps working. Class name
// "CNumericTextCtrl". Owned by its parent window; GUI thread only.
class CNumericTextCtrl : public wxTextCtrl {
public:
    CNumericTextCtrl();
    CNumericTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                     const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    // The range from the smaller to the larger value.
    void setRange(double a, double b);
    double getMinimum() const { return m_minimum; }
    double getMaximum() const { return m_maximum; }
    // The text as a real number; the minimum when it is not one.
    double getDouble() const;
    void setDouble(double value);
    void SetValue(const wxString& text) override;
    void ChangeValue(const wxString& text) override;
    // The text a value set to the field shows.
    wxString normalise(const wxString& text) const;

    // What the field does with the key pressed over its current text and selection; a comma
    // in real mode writes a point itself.
    ENumericKey filterKey(const wxKeyEvent& event);

protected:
    // Rings the system bell for a refused key.
    virtual void ringBell();

    bool m_bell = true;
    bool m_integerMode = false;

private:
    void init();
    void onKeyDown(wxKeyEvent& event);
    // Whether the text with the character typed at the insertion point (replacing the
    // selection) is a number in range.
    bool accepts(wxUniChar typed) const;
    bool acceptsText(const wxString& text) const;

    double m_minimum;
    double m_maximum;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CNumericTextCtrl);
};

}  // namespace common::components::wx
