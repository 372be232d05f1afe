#pragma once
// The car wizard's last working step when the target is a CD or DVD: the program's write
// status page, which prepares and writes the current engine project (the host fills it from
// the converted files before the write), with the car wizard's page interface and its own
// title, status and result texts. The menu stays off while the page works.

#include "cwz/WizardPage.h"
#include "kelvad/carwizard/HostedPage.h"
#include "kelvad/status/WriteStatusDlg.h"

class CCarwizardCopyToOpticalDriveStatusPage : public TCarwizardHostedPage<CWriteStatusDlg>,
                                               public cwz::CWizardPage {
public:
    explicit CCarwizardCopyToOpticalDriveStatusPage(CKelvadApp& app, status::TickClock clock = {});

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The status update of every phase change: title, label, menu.
    void UpdateStepTexts() override;
    wxString GetPageTitle() const override;

    // -- cwz::CWizardPage
    bool canLeave(cwz::data::CWizardData&, bool, bool) override { return true; }
    bool blocksBack(bool) override { return false; }
    void commit(cwz::data::CWizardData&, bool, bool) override {}
    void load(cwz::data::CWizardData&) override {}
    void refresh() override { UpdateStepTexts(); }
    void reset() override {}
    void onBeforeShow() override;
    void onShown() override {}
    void onHide() override {}
    bool canCancel() override { return true; }
    wxString getPageId() const override { return wxT("cwz_copyToCDDVD"); }

    // The status label's text for the page's state now.
    wxString StatusTextNow();
};
