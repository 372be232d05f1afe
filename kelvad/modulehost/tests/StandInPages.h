#pragma once
// The pages of a project type's flow that a module-host test does not look at: plain pages
// registered under the missing page names, so that the type's project starts.

#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/mainwnd/MainPage.h"

namespace modulehosttest {

class CStandInPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

inline void registerStandInPages(CKelvadApp& app, std::int32_t projectType) {
    std::vector<std::string> missing;
    app.GetPageFlows().IsAvailable(projectType, &missing);
    for (const std::string& name : missing) {
        if (!app.GetPageFactories().hasPage(name) && !app.GetPageFactories().hasCallback(name)) {
            app.GetPageFactories().registerPage(
                name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<CStandInPage>();
                });
        }
    }
}

}  // namespace modulehosttest
