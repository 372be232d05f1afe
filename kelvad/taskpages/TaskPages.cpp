#include "kelvad/taskpages/TaskPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/taskpages/FilesystemOptionsPage.h"
#include "kelvad/taskpages/InsertDiscAnalyzeDlg.h"
#include "kelvad/taskpages/InsertForCopy.h"
#include "kelvad/taskpages/InsertForErase.h"
#include "kelvad/taskpages/InsertForFinalize.h"
#include "kelvad/taskpages/InsertPage.h"
#include "kelvad/taskpages/ShutDownDlg.h"

namespace {

std::int32_t valueAt(const SPageArgs& args, std::size_t index, std::int32_t fallback) {
    return index < args.values.size() ? args.values[index] : fallback;
}

}  // namespace

void InstallTaskPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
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
    pages.registerPage("CInsertForFinalize", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CInsertForFinalize>(owner, applicationFinalizeFilter(owner));
    });
    pages.registerPage("CFilesystemOptionsPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CFilesystemOptionsPage>(owner);
    });
    app.GetToolsDialogs().analyzeDisc = [&app](wxWindow* parent, int kind, int) {
        CInsertDiscAnalyzeDlg dialog(app, kind, parent);
        dialog.ShowModal();
    };
    InstallShutDownDialog(app);
}
