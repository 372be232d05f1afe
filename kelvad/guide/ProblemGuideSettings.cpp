/*
 * Builds a small modal dialog around one check box, which starts with the host's current value. OK
 * writes the box back through the host and ends the dialog; Cancel is left to wxDialog's own
 * handling, so the host is not called.
 */
#include "kelvad/guide/ProblemGuideSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>

#include "kelvad/guide/ProblemGuideHost.h"
#include "wxutil/WxText.h"

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    wxString out;
    wxutil::lookupWxText(out, vanto::String(key), vanto::String(english));
    return out;
}

// The dialog's template, in dialog units.
const wxSize kTemplateSize(277, 58);
// The box and Cancel both end at 270 (7 + 263 and 220 + 50), which leaves the same margin of 7
// units on the right as on the left.
const wxRect kAllowedRect(7, 9, 263, 10);
const wxRect kOkRect(166, 37, 50, 14);
const wxRect kCancelRect(220, 37, 50, 14);

}  // namespace

CProblemGuideSettings::CProblemGuideSettings(wxWindow* parent, IProblemGuideHost& host)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU),
      m_host(host) {
    // The font comes before any conversion, because dialog units are scaled by the window's font.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetClientSize(ConvertDialogToPixels(kTemplateSize));
    const auto place = [this](const wxRect& rect) {
        return std::pair(ConvertDialogToPixels(rect.GetPosition()),
                         ConvertDialogToPixels(rect.GetSize()));
    };
    SetTitle(text(u"CProblemGuideSettings.WindowTitle", u"Troubleshooting Help Settings"));
    const auto [boxAt, boxSize] = place(kAllowedRect);
    m_allowed = new wxCheckBox(this, kAllowedBox,
                               text(u"CProblemGuideSettings.ProblemGuideAllowed",
                                    u"If errors occur, show Troubleshooting Help"),
                               boxAt, boxSize);
    m_allowed->SetValue(m_host.GetShowProblemGuide());
    const auto [okAt, okSize] = place(kOkRect);
    auto* const ok = new wxButton(this, wxID_OK, text(u"Global.OkButton", u"&OK"), okAt, okSize);
    ok->SetDefault();
    const auto [cancelAt, cancelSize] = place(kCancelRect);
    new wxButton(this, wxID_CANCEL, text(u"Global.CancelButton", u"&Cancel"), cancelAt, cancelSize);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // The skin is applied once all controls exist, since it covers the window's children too.
    m_host.SkinWindow(this);
    CentreOnParent();
}

// Stores before ending the modal loop, so the host already has the new value when ShowModal
// returns.
void CProblemGuideSettings::OnOK() {
    m_host.SetShowProblemGuide(m_allowed->IsChecked());
    EndModal(wxID_OK);
}
