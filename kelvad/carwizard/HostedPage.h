#pragma once
// A page of the car-wizard host that is a main-window page of its own (convert, copy, burn):
// it tells the current module manager when it becomes current and when it is left, takes the
// manager's title, and answers the main window's page questions through the manager, as the
// host pages of the module's panels do.

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxProjectManager.h"

template <class Base>
class TCarwizardHostedPage : public Base {
public:
    using Base::Base;

    int GetDefaultNextPage(bool peek) override {
        kelvat::IWxProjectManager* const host = Host();
        const int index = host != nullptr ? host->GetNextPageIndex(peek) : -1;
        return index != -1 ? index : Base::GetDefaultNextPage(peek);
    }
    int GetDefaultPreviousPage() override {
        kelvat::IWxProjectManager* const host = Host();
        const int index = host != nullptr ? host->GetPreviousPageIndex() : -1;
        return index != -1 ? index : Base::GetDefaultPreviousPage();
    }
    bool CanGoNext() override {
        kelvat::IWxProjectManager* const host = Host();
        return host == nullptr || host->CanGoNext();
    }
    bool CanGoBack() override {
        kelvat::IWxProjectManager* const host = Host();
        return host == nullptr || host->CanGoBack();
    }

protected:
    // After the base's activation: false when the manager refuses the page.
    bool EnterHost(bool forward) {
        kelvat::IWxProjectManager* const host = Host();
        if (host == nullptr) {
            return true;
        }
        if (!host->SetCurrentPage(this, forward)) {
            return false;
        }
        this->SetPageTitle(host->GetPageTitle());
        this->SetPageSubtitle(host->GetPageSubtitle());
        return true;
    }
    // After the base's leaving: the manager's answer.
    bool LeaveHost(bool forward) {
        kelvat::IWxProjectManager* const host = Host();
        return host == nullptr || host->SetCurrentPage(nullptr, forward);
    }

private:
    kelvat::IWxProjectManager* Host() const { return this->App().GetWxProjectManager().get(); }
};
