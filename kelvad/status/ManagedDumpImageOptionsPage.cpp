// The image-saving options page of a hosted module's flow.
#include "kelvad/status/ManagedDumpImageOptionsPage.h"

#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/ManagedPageSteps.h"

CManagedDumpImageOptionsPage::CManagedDumpImageOptionsPage(CKelvadApp& app, FormatProvider provider)
    : CDumpImageOptionsPage(app, std::move(provider)) {}

bool CManagedDumpImageOptionsPage::OnActivatePage(bool forward) {
    const bool result = CDumpImageOptionsPage::OnActivatePage(forward);
    managedpages::tellCurrentPage(App(), this, forward);
    if (CMainDlg* const host = GetHost()) {
        // A topic of the help names its page with "#", as every other page's does.
        host->SetHelpTopic("#160070");
    }
    return result;
}

bool CManagedDumpImageOptionsPage::OnLeavePage(bool forward) {
    const bool result = CDumpImageOptionsPage::OnLeavePage(forward);
    managedpages::tellCurrentPage(App(), nullptr, forward);
    return result;
}

int CManagedDumpImageOptionsPage::GetDefaultNextPage(bool peek) {
    return managedpages::nextPage(App(), peek, CDumpImageOptionsPage::GetDefaultNextPage(peek));
}

int CManagedDumpImageOptionsPage::GetDefaultPreviousPage() {
    return managedpages::previousPage(App(), CDumpImageOptionsPage::GetDefaultPreviousPage());
}

std::int64_t CManagedDumpImageOptionsPage::GetRestrictedFileSize() const {
    return GetRestrictedImageSize();
}
