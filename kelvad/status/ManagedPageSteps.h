#pragma once
// The status pages of a flow a module manager runs: the manager is told which page is current
// and chooses the default next and previous pages (-1: the page's own). Without a current
// module manager, or one that does not decide for its pages, the pages keep their own.

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxPageSteps.h"

namespace managedpages {

inline kelvat::IWxPageSteps* pageSteps(const CKelvadApp& app) {
    return dynamic_cast<kelvat::IWxPageSteps*>(app.GetWxProjectManager().get());
}

inline void tellCurrentPage(const CKelvadApp& app, IMainPage* page, bool forward) {
    if (kelvat::IWxPageSteps* const manager = pageSteps(app)) {
        manager->SetCurrentPage(page, forward);
    }
}

inline int nextPage(const CKelvadApp& app, bool peek, int ownDefault) {
    kelvat::IWxPageSteps* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetNextPage(peek) : -1;
    return index != -1 ? index : ownDefault;
}

inline int previousPage(const CKelvadApp& app, int ownDefault) {
    kelvat::IWxPageSteps* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetPreviousPage() : -1;
    return index != -1 ? index : ownDefault;
}

}  // namespace managedpages
