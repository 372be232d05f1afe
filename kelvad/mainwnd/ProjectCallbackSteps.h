#pragma once
// The steps the project callbacks share: making the engine project, starting the document
// manager's project (from the project file given at start, else a new one), the new project
// after going back, the stages of a
// manager and the message of a failed preparation. A missing manager reads stage 0 and takes no
// stage. GUI thread only.

#include <memory>

#include "kelvad/app/ProjectManagers.h"

class CKelvadApp;
class CMainDlg;

namespace callbacks {

// Makes the engine project when the application has none.
void createEngineProject(CKelvadApp& app);
// The engine project, then the document manager's project: kept when it has one, else loaded
// from the project file given at start (a failure is reported), else a new one; the current
// page is told which.
void initDocumentManager(CKelvadApp& app, CMainDlg& main);
// Going back starts a new project (one at a time).
void newProjectOnBack(CKelvadApp& app, bool forward);

int stageOf(const std::shared_ptr<IProjectManager>& manager);
void setStage(const std::shared_ptr<IProjectManager>& manager, int stage);
// The manager's project and image creator become the application's.
void usePair(CKelvadApp& app, const std::shared_ptr<IProjectManager>& manager);
// "An error occurred while preparing data." under the key.
void showPrepareFailed(CKelvadApp& app, const char16_t* key);

}  // namespace callbacks
