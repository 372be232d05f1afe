#pragma once
// The status pages of a flow a module manager runs: the manager is told which page is current
// and chooses the default next and previous pages (-1: the page's own). Without a current
// module manager, or one that has no opinion, the pages keep their own.

#include "kelvad/app/KelvadApp.h"

namespace managedpages {

inline kelvat::IWxProjectManager* pageSteps(const CKelvadApp& app) {
    return app.GetWxProjectManager().get();
}

inline void tellCurrentPage(const CKelvadApp& app, IMainPage* page, bool forward) {
    if (kelvat::IWxProjectManager* const manager = pageSteps(app)) {
        manager->SetCurrentPage(page, forward);
    }
}

inline int nextPage(const CKelvadApp& app, bool peek, int ownDefault) {
    kelvat::IWxProjectManager* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetNextPageIndex(peek) : -1;
    return index != -1 ? index : ownDefault;
}

inline int previousPage(const CKelvadApp& app, int ownDefault) {
    kelvat::IWxProjectManager* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetPreviousPageIndex() : -1;
    return index != -1 ? index : ownDefault;
}

}  // namespace managedpages
