#include "kelvad/status/StatusPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/status/ReadStatusPage.h"
#include "kelvad/status/SelectImagePage.h"
#include "kelvad/status/WriteDiscImageStatusPage.h"
#include "kelvad/status/WriteStatusDlg.h"

void InstallStatusPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    static_cast<void>(pages);
    pages.registerPage("CWriteStatusDlg", [](CKelvadApp& owner, const SPageArgs& args) {
        const int templateId = args.values.empty() ? 1004 : args.values.front();
        return std::make_unique<CWriteStatusDlg>(owner, templateId);
    });
    pages.registerPage("CReadStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CReadStatusPage>(owner);
    });
    pages.registerPage("CSelectImagePage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CSelectImagePage>(owner);
    });
    pages.registerPage("CWriteDiscImageStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CWriteDiscImageStatusPage>(owner);
    });
}
