/*
 * Ties page names to functions that build the pages, so a flow can ask for a page by its name.
 * Registration builds no page: each function makes a new one when it is called and hands over
 * ownership in a unique_ptr. Two of the pages also read the arguments passed along, and both have
 * a fallback when these are empty.
 */
#include "kelvad/status/StatusPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/status/DumpImageOptionsPage.h"
#include "kelvad/status/DumpStatusPage.h"
#include "kelvad/status/EraseStatusDlg.h"
#include "kelvad/status/ReadStatusPage.h"
#include "kelvad/status/SelectImagePage.h"
#include "kelvad/status/WriteDiscImageStatusPage.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"

void InstallStatusPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    pages.registerPage("CDumpImageOptionsPage", [](CKelvadApp& owner, const SPageArgs& args) {
        // The flows that write a project into an image file offer the project's formats, the
        // dump flow those that can hold the source disc.
        const bool projectFormats =
            !args.objects.empty() && args.objects.front() == kObjProjectImageFormats;
        // The page gets a function rather than a finished list, so the formats are enumerated when
        // the provider is called, not when the page is made.
        CDumpImageOptionsPage::FormatProvider provider;
        if (projectFormats) {
            // owner is itself a reference, so the capture refers to the application object and
            // outlives this call; the application must outlive the page.
            provider = [&owner] { return owner.EnumProjectImageFormats(); };
        } else {
            provider = [&owner] { return owner.EnumDumpImageFormats(); };
        }
        return std::make_unique<CDumpImageOptionsPage>(owner, std::move(provider));
    });
    pages.registerPage("CDumpStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CDumpStatusPage>(owner);
    });
    pages.registerPage("CEraseStatusDlg", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CEraseStatusDlg>(owner);
    });
    pages.registerPage("CWriteStatusDlg", [](CKelvadApp& owner, const SPageArgs& args) {
        // The first value picks the template; with no values 1004 is used, the same number
        // CWriteDiscImageStatusPage passes to this base class.
        const int templateId = args.values.empty() ? 1004 : args.values.front();
        return std::make_unique<CWriteStatusDlg>(owner, templateId);
    });
    pages.registerPage("CReadStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CReadStatusPage>(owner);
    });
    pages.registerPage("CSelectImagePage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CSelectImagePage>(owner);
    });
    pages.registerPage("CWriteStatusForDiscSpanning", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CWriteStatusForDiscSpanning>(owner);
    });
    pages.registerPage("CWriteDiscImageStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CWriteDiscImageStatusPage>(owner);
    });
}
