/*
 * Brings up the engine project and the document manager's project for the page callbacks, and
 * gives them null-tolerant access to a manager's stage and pair. Callers set a stage and read it
 * back to learn whether the manager followed.
 */
#include "kelvad/mainwnd/ProjectCallbackSteps.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "wxutil/WxText.h"

namespace callbacks {

void createEngineProject(CKelvadApp& app) {
    // A project read from a file is there already; it still gets its node states, image
    // creator and volume.
    if (!app.GetEngineProject() || (app.IsProjectLoaded() && !app.IsEngineProjectCreated())) {
        app.CreateEngineProject();
    }
}

void initDocumentManager(CKelvadApp& app, CMainDlg& main) {
    createEngineProject(app);
    const std::shared_ptr<IDocumentManager> manager = app.GetDocumentManager();
    // Any stage but 0 means the project was started earlier, so entering the page again keeps it
    // and leaves the start file's path unconsumed.
    if (!manager || manager->GetStage() != 0) {
        return;
    }
    const std::string file = app.GetModuleProjectPath().toUTF8().toStdString();
    // The path is copied out before it is cleared, so a file that fails to load is not tried again
    // at the next entry.
    app.ClearModuleProjectPath();
    CMainPage* const page = main.GetCurrentMainPage();
    if (!file.empty()) {
        manager->SetFileName(file);
        if (manager->Load()) {
            if (page) {
                page->OnProjectLoaded();
            }
            return;
        }
        wxString text;
        wxutil::lookupWxText(text, u"CInitProjectPageCallback.LoadProject",
                             u"Could not load the project from '%FILE%'.");
        text.Replace("%FILE%", wxString::FromUTF8(file));
        app.ShowMessageNoCaption(text, CKelvadApp::kMbIconError);
    }
    // Reached without a file and also after a failed load, so the flow goes on with a new project
    // once the message was shown.
    manager->NewProject();
    if (page) {
        page->OnNewProject();
    }
}

void newProjectOnBack(CKelvadApp& app, bool forward) {
    if (!forward) {
        app.OnNewProjectCommand();
    }
}

int stageOf(const std::shared_ptr<IProjectManager>& manager) {
    // Callers that wait for stage 2 therefore treat a missing manager as a failed preparation.
    return manager ? manager->GetStage() : 0;
}

void setStage(const std::shared_ptr<IProjectManager>& manager, int stage) {
    if (manager) {
        manager->SetStage(stage);
    }
}

void usePair(CKelvadApp& app, const std::shared_ptr<IProjectManager>& manager) {
    if (manager) {
        app.UseProjectAndImageCreatorOf(*manager);
    }
}

void showPrepareFailed(CKelvadApp& app, const char16_t* key) {
    wxString text;
    wxutil::lookupWxText(text, key, u"An error occurred while preparing data.");
    app.ShowMessageNoCaption(text, CKelvadApp::kMbOk);
}

}  // namespace callbacks
