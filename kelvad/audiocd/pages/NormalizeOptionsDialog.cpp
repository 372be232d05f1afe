/*
 * Edits a normalisation mode and a volume through two check boxes and a slider. The mode is not
 * stored on its own: SetMode spreads it over the check boxes and GetMode reads it back from them,
 * as GetVolume does from the slider. The OK and Cancel handlers end the modal loop with the code
 * that ShowCentered compares. The update handlers derive the enabled state from the check boxes,
 * so the setters need not switch any control.
 */
#include "kelvad/audiocd/pages/NormalizeOptionsDialog.h"

#include <algorithm>
#include <cmath>

#include <wx/sizer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

wxString localized(const char16_t* key, const char16_t* english) {
    vanto::String text;
    vanto::localizeString(text, vanto::String(key), vanto::String(english));
    return wxutil::toWxString(text);
}

// The dialog's size at 96 DPI.
constexpr int kWidth = 550;
constexpr int kHeight = 275;
constexpr int kMinWidth = 548;

}  // namespace

CNormalizeOptionsDialog::CNormalizeOptionsDialog(CKelvadApp& app, wxWindow* parent)
    : CwxNormalizeOptionsBase(parent, wxID_ANY,
                              wxString(wxutil::translateEnglishText("Normalizer")),
                              wxDefaultPosition, wxSize(kMinWidth, -1)),
      m_app(app) {
    // A child of the header panel, which destroys it with its other children.
    m_titleWindow = new CTWTitleWindow(m_headerPanel, wxID_ANY);
    m_titleWindow->setTitle(
        localized(u"CNormalizeOptionsDialog.Title.Title", u"Normalize settings"));
    m_titleWindow->setSubtitle(
        localized(u"CNormalizeOptionsDialog.Title.Description",
                  u"This will make the volume of all tracks on the CD roughly equal."));
    m_headerPanel->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());
    SetVolume(kDefaultVolume);
    m_app.SkinWxWindow(this);
    Layout();
}

// 1 ticks both boxes, 2 only the first, 0 or less neither; a value above 2 acts like 2. Setting a
// wxCheckBox from code sends no click event, so the volume stays as it is.
void CNormalizeOptionsDialog::SetMode(int mode) {
    m_normalize->SetValue(mode > 0);
    m_automatic->SetValue(mode == 1);
}

void CNormalizeOptionsDialog::SetVolume(double volume) {
    // Truncated toward zero; the slider keeps its range (a value beyond it, or not a number,
    // ends at the nearer end).
    const double whole = std::isnan(volume) ? kDefaultVolume : std::trunc(volume);
    // Limited while still a double, as converting an out-of-range double to int is undefined. 91.7
    // gives 91, 120 gives 92 and 10 gives 72.
    const int position = static_cast<int>(
        std::clamp(whole, static_cast<double>(kMinVolume), static_cast<double>(kMaxVolume)));
    m_volume->SetValue(position);
    showVolume(m_volume->GetValue());
}

void CNormalizeOptionsDialog::showVolume(int position) {
    m_currentVolume->SetLabel(wxString::Format("%d.0dB", position));
    // The text's width can change with the number, so the sizer places it anew.
    m_currentVolume->GetContainingSizer()->Layout();
}

bool CNormalizeOptionsDialog::ShowCentered() {
    // This toolkit's controls may need more room than the size given for 96 DPI: the dialog
    // never gets smaller than its controls.
    const wxSize best = GetBestSize();
    SetSize(wxSize(std::max(wxutil::dpiScale(kWidth), best.GetWidth()),
                   std::max(wxutil::dpiScale(kHeight), best.GetHeight())));
    CentreOnParent(wxBOTH);
    return ShowModal() == wxID_OK;
}

// The automatic box may stay ticked while normalisation is off; testing normalisation first makes
// that mode 0.
int CNormalizeOptionsDialog::GetMode() const {
    if (!m_normalize->GetValue()) {
        return 0;
    }
    return m_automatic->GetValue() ? 1 : 2;
}

double CNormalizeOptionsDialog::GetVolume() const {
    return m_volume->GetValue();
}

// Ticking and unticking both put the default volume back, so a manual setting starts from it.
void CNormalizeOptionsDialog::OnAutomaticClicked(wxCommandEvent&) {
    if (m_normalize->GetValue()) {
        SetVolume(kDefaultVolume);
    }
}

void CNormalizeOptionsDialog::OnUpdateAutomatic(wxUpdateUIEvent& event) {
    event.Enable(m_normalize->GetValue());
}

void CNormalizeOptionsDialog::OnVolumeScroll(wxScrollEvent& event) {
    showVolume(event.GetPosition());
}

void CNormalizeOptionsDialog::OnUpdateVolume(wxUpdateUIEvent& event) {
    event.Enable(m_normalize->GetValue() && !m_automatic->GetValue());
}

void CNormalizeOptionsDialog::OnReset(wxCommandEvent&) {
    SetVolume(kDefaultVolume);
}

void CNormalizeOptionsDialog::OnHelp(wxCommandEvent&) {
    m_app.ShowHelpTopic(u"audiocd_settings.htm");
}

void CNormalizeOptionsDialog::OnOK(wxCommandEvent&) {
    EndModal(wxID_OK);
}

void CNormalizeOptionsDialog::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
