/*
 * Decides whether the current project may be given up, closes it, and tells which project file
 * commands can run. A project counts as modified if either the application's flag or the wx
 * manager's is set, so both are cleared together. CloseProject asks nothing, so callers that must
 * protect changes call ConfirmNewProject first, as OpenProjectFile does. Closing resets the
 * managers before their pointers are dropped.
 */
#include <type_traits>
#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/TaskCommands.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// A manager's reset may fail; the close goes on regardless.
template <class T>
void resetQuietly(const std::shared_ptr<T>& manager) {
    if (!manager) {
        return;
    }
    try {
        // Chosen at compile time, because the two kinds of manager name their reset differently;
        // the branch not taken is not instantiated.
        if constexpr (std::is_base_of_v<kelvat::IWxProjectManager, T>) {
            manager->CloseProject();
        } else {
            manager->Reset();
        }
    } catch (...) {
    }
}

}  // namespace

bool CKelvadApp::IsProjectModified() const {
    if (m_project.modified) {
        return true;
    }
    return m_wxManager && m_wxManager->IsModified();
}

bool CKelvadApp::ConfirmNewProject() {
    try {
        // The cover editor decides about its own changes, so neither the modified flags nor the
        // question below apply to it.
        if (m_currentProjectType == 20) {
            const auto editor =
                std::dynamic_pointer_cast<ICoverEditorManager>(FindDocumentManager(20));
            return !editor || editor->MayDiscard();
        }
        if (!IsProjectModified()) {
            return true;
        }
        if (m_pageHost) {
            IMainPage* const page = m_pageHost->GetCurrentPage();
            if (page && !page->MayDiscard()) {
                return false;
            }
        }
        const vanto::String question = vanto::lookupText(
            vanto::String(u"CKelvadApp.ConfirmNewProject2"),
            vanto::String(u"If you proceed you will lose all changes.\nDo you really want to do "
                          u"this?"));
        if (ShowMessage(wxutil::toWxString(question), wxString(), kMbYesNo | kMbIconQuestion) !=
            kIdYes) {
            return false;
        }
        // The user has agreed to lose the changes, so a further check before the project closes
        // does not ask again.
        m_project.modified = false;
        if (m_wxManager) {
            m_wxManager->SetModified(false, false);
        }
        return true;
    } catch (...) {
        // An exception counts as a refusal, which keeps the current project.
        return false;
    }
}

void CKelvadApp::CloseProject() {
    m_project.modified = false;
    if (m_wxManager) {
        try {
            m_wxManager->SetModified(false, false);
        } catch (...) {
        }
    }
    m_project.projectFile.clear();
    m_project.writeToImagePending = false;
    m_project.fresh = true;
    m_project.engineProjectCreated = false;
    m_project.loaded = false;
    // Back to a single disc: none current yet, disc 1 next.
    m_project.discTotal = 1;
    m_project.discCurrent = 0;
    m_project.discNext = 1;
    m_project.copiesWritten = 0;
    // The write preparation belongs to the project: the next project builds its own image.
    m_preparation = {};
    WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShutDownAfterBurn"), 0);
    resetQuietly(m_docManager);
    resetQuietly(m_wxManager);
    m_project.copyJob = {};
    m_project.perProjectMap.clear();
    // Released in this order: the volume first, the engine project after what refers to it.
    m_project.volume = {};
    m_project.writeBuffer = {};
    m_project.nodeStateManager = {};
    DetachAudioProject();
    m_project.engineProject = {};
    m_project.imageCreator = {};
    m_currentProjectType = kNoProjectType;
    m_project.startMode = kStartModeNone;
    m_project.eraseMode = false;
    resetQuietly(m_docManager);
    resetQuietly(m_wxManager);
    m_docManager = nullptr;
    m_projManager = nullptr;
    m_wxManager = nullptr;
    if (m_restoreBackupManager) {
        m_restoreBackupManager->Close();
    }
    m_sessionReport.EndProcess("project");
}

// Commands other than open, save and "save as" are not restricted here. Those three need an
// enabled page host, and the wx manager can refuse both ways of saving.
bool CKelvadApp::CanExecuteFileCommand(int command) const {
    if (command != kCmdOpenProjectFile && command != kCmdSaveProjectFile &&
        command != kCmdSaveProjectFileAs) {
        return true;
    }
    if (!m_pageHost || !m_pageHost->IsEnabled()) {
        return false;
    }
    if (command == kCmdOpenProjectFile) {
        return true;
    }
    if (m_wxManager && !m_wxManager->CanSaveProject(true)) {
        return false;
    }
    const bool engineProject = static_cast<bool>(m_project.engineProject);
    if (command == kCmdSaveProjectFileAs) {
        if (!m_docManager) {
            return engineProject;
        }
        // No file name is required here, unlike for Save below, since the dialog supplies one.
        return !m_docManager->GetFileExtensions().empty() && m_docManager->HasProject();
    }
    if (m_docManager) {
        if (m_docManager->GetFileExtensions().empty() || !m_docManager->HasProject()) {
            return false;
        }
        const std::string name = m_docManager->GetFileName();
        return !name.empty();
    }
    // A project never saved has no file to save to: only "save as" applies.
    return engineProject && !m_project.projectFile.empty();
}
