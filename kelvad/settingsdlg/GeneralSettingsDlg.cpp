/*
 * Builds the window of the general settings and connects its controls to their handlers. The model
 * is set up first, because the groups ask it what to offer; then the controls are made, filled
 * from the model and bound to events. From there values stay in the controls, apart from autosave
 * and its minutes, which their handlers also write to the model. OK reads everything back into the
 * model and closes the window only if the model accepts it.
 */
#include "kelvad/settingsdlg/GeneralSettingsDlg.h"
#include "kelvad/settingsdlg/GeneralSettingsIds.h"

#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/settingsdlg/SettingsText.h"

namespace {}  // namespace

using namespace settingsdlg;

// The order of the steps matters: CreateControls reads the model's offers and titles, so Init
// comes before it, and InitDialog uses the control pointers, so it comes after.
CGeneralSettingsDlg::CGeneralSettingsDlg(wxWindow* parent, IGeneralSettingsHost& host)
    : wxDialog(parent, wxID_ANY,
               settingsdlg::text(u"CGeneralSettingsDlg.WindowTitle", u"General Options"),
               wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_host(host),
      m_model(host, &CBrowseFolder::GetFreeBytes) {
    // Set before any control exists, since children take over the font and ConvertDialogToPixels
    // measures by it.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    if (const std::optional<std::uint32_t> background = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*background)));
    }
    m_model.Init();
    CreateControls();
    InitDialog();
    // Bound after InitDialog, so the text set there during construction does not arrive here;
    // InitDialog refreshes the label itself.
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnTempFolderChanged(); }, kIdTempFolder);
    // The buttons, as the message map of the window sends them.
    const std::pair<int, void (CGeneralSettingsDlg::*)()> buttons[] = {
        {kIdBrowseTempFolder, &CGeneralSettingsDlg::OnBrowseTempFolder},
        {kIdDefaultTempFolder, &CGeneralSettingsDlg::OnDefaultTempFolder},
        {kIdBrowseProjectFolder, &CGeneralSettingsDlg::OnBrowseProjectFolder},
        {kIdDefaultProjectFolder, &CGeneralSettingsDlg::OnDefaultProjectFolder},
        {wxID_HELP, &CGeneralSettingsDlg::OnHelp},
        {kIdReset, &CGeneralSettingsDlg::OnReset},
        {wxID_OK, &CGeneralSettingsDlg::OnOK},
    };
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // directly. Cancel is not in the table: wxDialog itself ends with wxID_CANCEL.
    for (const auto& [id, handler] : buttons) {
        Bind(
            wxEVT_BUTTON, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, id);
    }
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutosaveClicked(); }, kIdAutosave);
    // Focus events do not travel up to the parent, so this one is bound on the edit itself. Skip
    // lets the control do its own focus handling as well.
    m_minutes->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnMinutesKillFocus();
        event.Skip();
    });
    // The arrows change only the edit's text; the model gets the number when ReadControls asks the
    // spin button.
    m_minutesSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent&) {
        m_minutes->ChangeValue(wxString::Format("%d", m_minutesSpin->GetValue()));
    });
    if (parent == nullptr) {
        CentreOnScreen();
    }
}

// Controls are created from top to bottom, which also gives the order of the Tab key.
void CGeneralSettingsDlg::CreateControls() {
    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_pageBar =
        new CPagebar(this, kIdPageBar, wxDefaultPosition, ConvertDialogToPixels(wxSize(487, 29)));
    top->Add(m_pageBar, wxSizerFlags().Expand());
    const wxSizerFlags group = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    const wxSize button = ConvertDialogToPixels(wxSize(60, 14));

    top->Add(CreateCachingGroup(), group);
    top->Add(CreateOptionGroups(), group);

    // Confirm dialogs.
    auto* const confirm = new wxStaticBoxSizer(
        wxHORIZONTAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.ConfirmDialogTitle", u"Confirm Dialogs"));
    confirm->GetStaticBox()->SetId(kIdConfirmGroup);
    confirm->Add(new wxButton(confirm->GetStaticBox(), kIdReset,
                              settingsdlg::text(u"CGlobal.ResetButton", u"Reset"),
                              wxDefaultPosition, button),
                 wxSizerFlags().Centre().Border(wxALL, FromDIP(4)));
    confirm->Add(new wxStaticText(confirm->GetStaticBox(), kIdResetDescription,
                                  settingsdlg::text(u"CGeneralSettingsDlg.ConfirmDialogDescr",
                                                    u"Reset will re-enable all confirm dialogs")),
                 wxSizerFlags().Centre().Border(wxALL, FromDIP(4)));
    top->Add(confirm, group);

    // Help at the left, OK and Cancel at the right.
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxSize dialogButton = ConvertDialogToPixels(wxSize(50, 14));
    buttons->Add(new wxButton(this, wxID_HELP, settingsdlg::text(u"Global.HelpButton", u"&Help"),
                              wxDefaultPosition, dialogButton));
    // Takes all the spare width and so pushes OK and Cancel to the right edge.
    buttons->AddStretchSpacer();
    auto* const ok = new wxButton(this, wxID_OK, settingsdlg::text(u"Global.OkButton", u"&OK"),
                                  wxDefaultPosition, dialogButton);
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(new wxButton(this, wxID_CANCEL,
                              settingsdlg::text(u"Global.CancelButton", u"&Cancel"),
                              wxDefaultPosition, dialogButton));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(8)));
    // Comes last: the fit counts only controls that are shown, and the group functions have by now
    // hidden what is not offered.
    SetSizerAndFit(top);
}
