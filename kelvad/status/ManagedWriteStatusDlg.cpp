// The write status page of a hosted module's flow.
#include "kelvad/status/ManagedWriteStatusDlg.h"

#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/ManagedPageSteps.h"

CManagedWriteStatusDlg::CManagedWriteStatusDlg(CKelvadApp& app, int templateId,
                                               status::TickClock clock)
    : CWriteStatusDlg(app, templateId, std::move(clock)) {}

bool CManagedWriteStatusDlg::OnActivatePage(bool forward) {
    const bool result = CWriteStatusDlg::OnActivatePage(forward);
    managedpages::tellCurrentPage(App(), this, forward);
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic(App().IsWritingToImage() ? "#160080" : "#160060");
    }
    return result;
}

bool CManagedWriteStatusDlg::OnLeavePage(bool forward) {
    const bool result = CWriteStatusDlg::OnLeavePage(forward);
    managedpages::tellCurrentPage(App(), nullptr, forward);
    return result;
}

int CManagedWriteStatusDlg::GetDefaultNextPage(bool peek) {
    return managedpages::nextPage(App(), peek, CWriteStatusDlg::GetDefaultNextPage(peek));
}

int CManagedWriteStatusDlg::GetDefaultPreviousPage() {
    return managedpages::previousPage(App(), CWriteStatusDlg::GetDefaultPreviousPage());
}
