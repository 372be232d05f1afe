/*
 * Gives the application's page registry a maker for each page name, and the application its
 * analyze and shut-down dialogs. Registration builds no page: a maker runs when the registry is
 * asked for its name, and takes the page's settings from the positional values in SPageArgs.
 * Values that are left out fall back to defaults chosen for each page, so the position of a value
 * and its default are part of the contract with whoever names the page.
 */
#include "kelvad/taskpages/TaskPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/taskpages/FilesystemOptionsPage.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/InsertAndOptionsVariants.h"
#include "kelvad/taskpages/InsertDiscAnalyzeDlg.h"
#include "kelvad/taskpages/InsertForCopy.h"
#include "kelvad/taskpages/InsertForErase.h"
#include "kelvad/taskpages/InsertForFinalize.h"
#include "kelvad/taskpages/InsertPage.h"
#include "kelvad/taskpages/SelectVideoTSFolderPage.h"
#include "kelvad/taskpages/ShutDownDlg.h"
#include "kelvad/taskpages/VideoTSPageCallback.h"

namespace {

// Makes trailing arguments optional. With values {7}, index 0 gives 7 and index 1 gives the
// fallback; a value that is present is returned unchecked, even when it is 0.
std::int32_t valueAt(const SPageArgs& args, std::size_t index, std::int32_t fallback) {
    return index < args.values.size() ? args.values[index] : fallback;
}

}  // namespace

void InstallTaskPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    // Without arguments this makes the page with kInsertCopySource and true; a second value of 0
    // turns the flag off.
    pages.registerPage("CInsertPage", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertPage>(owner, valueAt(args, 0, kInsertCopySource),
                                             valueAt(args, 1, 1) != 0);
    });
    pages.registerPage("CInsertForCopy", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CInsertForCopy>(owner);
    });
    pages.registerPage("CInsertForErase", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CInsertForErase>(owner);
    });
    // The filter is obtained when the page is made, not at registration, so it comes from the
    // application as it is at that moment.
    pages.registerPage("CInsertForFinalize", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CInsertForFinalize>(owner, applicationFinalizeFilter(owner));
    });
    // The third value is a flag that is off unless given. The variants below take only the first
    // two values and ignore a third.
    pages.registerPage("CInsertAndOptionsPage", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertAndOptionsPage>(owner, valueAt(args, 0, kInsertWriteProject),
                                                       valueAt(args, 1, 3),
                                                       valueAt(args, 2, 0) != 0);
    });
    pages.registerPage("CInsertAndOptionsForUpdate", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertAndOptionsForUpdate>(
            owner, valueAt(args, 0, kInsertWriteProject), valueAt(args, 1, 3));
    });
    // Unlike the other insert-and-options pages, this one falls back to kInsertWriteManaged when
    // no mode is given.
    pages.registerPage("CInsertAndOptionsForBackup", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertAndOptionsForBackup>(
            owner, valueAt(args, 0, kInsertWriteManaged), valueAt(args, 1, 3));
    });
    pages.registerPage("CInsertAndOptionsForCopy", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertAndOptionsForCopy>(
            owner, valueAt(args, 0, kInsertWriteProject), valueAt(args, 1, 3));
    });
    pages.registerPage("CInsertAndOptionsForCrypted", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CInsertAndOptionsForCrypted>(
            owner, valueAt(args, 0, kInsertWriteProject), valueAt(args, 1, 3));
    });
    pages.registerPage("CFilesystemOptionsPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CFilesystemOptionsPage>(owner);
    });
    // The first page of the VIDEO_TS (mode 1) and BDMV (mode 2) folder projects, and the check
    // of the VIDEO_TS folder before it is left.
    pages.registerPage("CSelectVideoTSFolderPage", [](CKelvadApp& owner, const SPageArgs& args) {
        return std::make_unique<CSelectVideoTSFolderPage>(
            owner, valueAt(args, 0, CSelectVideoTSFolderPage::kModeVideoTS));
    });
    pages.registerCallback("CVideoTSPageCallback", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CVideoTSPageCallback>(owner);
    });
    // app is held by reference and must outlive the command. The dialog lives on the stack for one
    // modal run, so the call returns only after it is closed; its result and the command's last
    // argument are not used.
    app.GetToolsDialogs().analyzeDisc = [&app](wxWindow* parent, int kind, int) {
        CInsertDiscAnalyzeDlg dialog(app, kind, parent);
        dialog.ShowModal();
    };
    InstallShutDownDialog(app);
}
