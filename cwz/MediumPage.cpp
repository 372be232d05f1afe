/*
 * Builds the wizard page for a drive and its medium and connects it to menu commands and USB
 * device events. The first class only lays out the controls; the second adds the behaviour.
 * Between onBeforeShow and onHide the page listens to its menu range and is registered with the
 * shared monitor. A command handed in from outside becomes a menu event that the page either
 * handles itself or reports as unhandled.
 */
#include "cwz/MediumPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "cwz/App.h"
#include "cwz/Wizard.h"
#include "wxutil/WxText.h"

namespace cwz {

namespace {

constexpr int kFirstMenuCommand = 16499;
constexpr int kLastMenuCommand = 16502;

wxStaticText* caption(wxWindow* parent, const char16_t* key, const char16_t* english) {
    auto* const label = new wxStaticText(parent, wxID_ANY, wxutil::lookupWxText(key, english));
    label->SetFont(label->GetFont().Bold());
    return label;
}

}  // namespace

// The page is a column: drive row, then disc status beside medium information, then the profile
// grid. Windows belong to their parent, and sizers to the window or sizer they are put in, so
// nothing here is deleted by hand.
MediumPage::MediumPage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(899, 636), wxTAB_TRAVERSAL) {
    auto* const top = new wxBoxSizer(wxVERTICAL);

    m_destinationLabel = caption(this, u"cwz.MediumPage.Destination", u"Destination drive:");
    top->Add(m_destinationLabel, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* const driveRow = new wxBoxSizer(wxHORIZONTAL);
    m_driveCombo = new wxChoice(this, wxID_ANY);
    driveRow->Add(m_driveCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_openTrayButton = new wxButton(this, wxID_ANY,
                                    wxutil::lookupWxText(u"cwz.MediumPage.OpenTray", u"Open tray"));
    driveRow->Add(m_openTrayButton, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(driveRow, 0, wxEXPAND | wxALL, 12);

    auto* const middle = new wxBoxSizer(wxHORIZONTAL);
    auto* const status = new wxBoxSizer(wxVERTICAL);
    status->Add(caption(this, u"cwz.MediumPage.DiscStatus", u"Disc status"), 0, wxBOTTOM, 6);
    m_animationSizer = new wxBoxSizer(wxVERTICAL);
    status->Add(m_animationSizer, 1, wxEXPAND);
    m_statusLabel = new wxStaticText(this, wxID_ANY, wxString());
    status->Add(m_statusLabel, 0, wxEXPAND | wxTOP, 6);
    middle->Add(status, 1, wxEXPAND | wxRIGHT, 16);

    // A panel of its own, so the whole block can be hidden or shown in one step; the windows in
    // its sizer must have this panel as parent, not the page.
    m_infoArea = new wxPanel(this);
    auto* const info = new wxBoxSizer(wxVERTICAL);
    m_mediumInfoTitle =
        caption(m_infoArea, u"cwz.MediumPage.MediumInformation", u"Medium information:");
    info->Add(m_mediumInfoTitle, 0, wxBOTTOM, 6);
    auto* const infoRow = new wxBoxSizer(wxHORIZONTAL);
    m_mediumImage = new wxStaticBitmap(m_infoArea, wxID_ANY, wxNullBitmap);
    infoRow->Add(m_mediumImage, 0, wxRIGHT, 10);
    auto* const lines = new wxBoxSizer(wxVERTICAL);
    // The reference to the pointer stores each new label in the array; a plain copy would leave
    // the members unset.
    for (wxStaticText*& label : m_infoLabels) {
        label = new wxStaticText(m_infoArea, wxID_ANY, wxString());
        lines->Add(label, 0, wxBOTTOM, 3);
    }
    infoRow->Add(lines, 1, wxEXPAND);
    info->Add(infoRow, 0, wxEXPAND);
    m_disclaimerArea = new wxPanel(m_infoArea);
    auto* const disclaimer = new wxBoxSizer(wxHORIZONTAL);
    m_disclaimerImage = new wxStaticBitmap(m_disclaimerArea, wxID_ANY, wxNullBitmap);
    disclaimer->Add(m_disclaimerImage, 0, wxRIGHT, 6);
    m_disclaimerLabel = new wxStaticText(m_disclaimerArea, wxID_ANY, wxString());
    disclaimer->Add(m_disclaimerLabel, 1);
    m_disclaimerArea->SetSizer(disclaimer);
    info->Add(m_disclaimerArea, 0, wxEXPAND | wxTOP, 8);
    m_infoArea->SetSizer(info);
    middle->Add(m_infoArea, 1, wxEXPAND);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);

    // Two columns, with gaps of 6 between rows and 12 between columns; column index 1, the values,
    // takes the spare width.
    auto* const profile = new wxFlexGridSizer(2, 6, 12);
    profile->AddGrowableCol(1);
    // Cells fill from left to right, so adding the caption before the value makes one row, and the
    // order of the calls below is the order of the rows.
    const auto row = [&](const char16_t* key, const char16_t* english) {
        profile->Add(caption(this, key, english));
        auto* const value = new wxStaticText(this, wxID_ANY, wxString());
        profile->Add(value, 1, wxEXPAND);
        return value;
    };
    m_manufacturerValue = row(u"cwz.MediumPage.Manufacturer", u"Manufacturer:");
    m_productValue = row(u"cwz.MediumPage.ProductName", u"Product name:");
    m_driveTypesValue = row(u"cwz.MediumPage.DriveTypes", u"Drive types:");
    m_formatsValue = row(u"cwz.MediumPage.SupportedFormats", u"Supported formats:");
    top->Add(profile, 0, wxEXPAND | wxALL, 12);
    SetSizer(top);
}

CMediumBasePage::CMediumBasePage(wxWindow* parent) : MediumPage(parent) {
    Bind(data::EVT_CWZ_DEVICES_CHANGED, [this](wxCommandEvent& event) { OnDevicesChanged(event); });
    Bind(data::EVT_CWZ_USB_ANALYZED,
         [this](data::CUsbAnalyzeEvent& event) { OnUsbAnalyzed(event); });
}

// Covers a page destroyed without its onHide; the monitor would otherwise keep a handler that no
// longer exists.
CMediumBasePage::~CMediumBasePage() {
    if (m_connected) {
        CApp::instance().getUsbDeviceMonitor()->unregisterHandler(this);
    }
}

bool CMediumBasePage::handleCommand(std::int32_t value, std::int32_t code,
                                    data::CWizardData& /*data*/) {
    // Only the low 16 bits name the command: 0x14073 becomes 0x4073, which is 16499, the first of
    // the bound range.
    wxCommandEvent event(wxEVT_MENU, value & 0xFFFF);
    event.SetInt(code);
    event.SetEventObject(this);
    // The page's own handlers only: a command it leaves must not climb back to the main window,
    // which offered it to the page in the first place.
    event.StopPropagation();
    return ProcessWindowEvent(event);
}

void CMediumBasePage::onBeforeShow() {
    if (getWizard() != nullptr) {
        getWizard()->enableMenu(true);
    }
    // Each call adds a binding, so it must be paired with one onHide, whose Unbind needs these
    // same arguments to find it.
    Bind(wxEVT_MENU, &CMediumBasePage::OnMenuCommand, this, kFirstMenuCommand, kLastMenuCommand);
    CApp::instance().getUsbDeviceMonitor()->registerHandler(this);
    m_connected = true;
}

void CMediumBasePage::onHide() {
    Unbind(wxEVT_MENU, &CMediumBasePage::OnMenuCommand, this, kFirstMenuCommand, kLastMenuCommand);
    if (m_connected) {
        CApp::instance().getUsbDeviceMonitor()->unregisterHandler(this);
        m_connected = false;
    }
}

void CMediumBasePage::OnMenuCommand(wxCommandEvent& event) {
    if (event.GetId() == kHelpCommand && getWizard() != nullptr) {
        getWizard()->showHelp(getPageId());
        return;
    }
    // Skipping marks the event as not handled, so handleCommand returns false unless another
    // handler of the page takes it.
    event.Skip();
}

}  // namespace cwz
