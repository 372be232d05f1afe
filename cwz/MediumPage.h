#pragma once
// The car wizard's medium page: the form (MediumPage: the drive list, "Open tray", the disc
// status with its animation area, the medium information with its picture, and the player's
// profile) and the page base over it (CMediumBasePage): page id "cwz_insertmedium", the menu
// commands 16499-16502 while shown, and the USB device monitor's and the analyzer's events
// routed to OnDevicesChanged and OnUsbAnalyzed. The host's insert-medium page derives from it.

#include <array>

#include <wx/panel.h>

#include "cwz/WizardPage.h"
#include "cwz/data/UsbAnalyzer.h"
#include "wxutil/HostedPanel.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxStaticBitmap;
class wxStaticText;

namespace cwz {

class MediumPage : public wxPanel {
public:
    explicit MediumPage(wxWindow* parent);

protected:
    wxStaticText* m_destinationLabel;
    wxChoice* m_driveCombo;
    wxButton* m_openTrayButton;
    wxStaticText* m_statusLabel;
    wxBoxSizer* m_animationSizer;
    wxStaticText* m_mediumInfoTitle;
    wxStaticBitmap* m_mediumImage;
    std::array<wxStaticText*, 5> m_infoLabels;
    wxStaticText* m_disclaimerLabel;
    wxStaticBitmap* m_disclaimerImage;
    wxStaticText* m_manufacturerValue;
    wxStaticText* m_productValue;
    wxStaticText* m_driveTypesValue;
    wxStaticText* m_formatsValue;
    wxPanel* m_infoArea;
    wxPanel* m_disclaimerArea;
};

class CMediumBasePage : public MediumPage, public CWizardPage, public wxutil::IHostedPanel {
public:
    explicit CMediumBasePage(wxWindow* parent);
    ~CMediumBasePage() override;

    wxString getPageId() const override { return wxT("cwz_insertmedium"); }
    bool handleCommand(std::int32_t value, std::int32_t code, data::CWizardData& data) override;
    void onBeforeShow() override;
    void onHide() override;

    // -- The host page: the wizard shows and hides the page itself; F1 is its shortcut.
    void pageShown() override {}
    void pageHidden() override {}
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>& entries) override {
        addAccelerators(entries);
    }

protected:
    virtual void OnDevicesChanged(wxCommandEvent& event) {}
    virtual void OnUsbAnalyzed(data::CUsbAnalyzeEvent& event) {}

private:
    void OnMenuCommand(wxCommandEvent& event);
    bool m_connected = false;
};

}  // namespace cwz
