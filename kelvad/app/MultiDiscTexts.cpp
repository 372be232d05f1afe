// The application's status and result texts of jobs that write several discs, and its disc
// counters.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/MultiDiscJob.h"

namespace {

constexpr std::int32_t kRestoreType = 16;
constexpr std::int32_t kSpanningType = 32;
constexpr std::int32_t kMobileBackupType = 33;
// The next-disc steps of the managers.
constexpr std::int32_t kNextDiscStep = 2;
constexpr std::int32_t kMobileNextDiscStep = 3;

}  // namespace

SMultiDiscView CKelvadApp::MultiDiscView() {
    SMultiDiscView view;
    view.projectType = m_currentProjectType;
    view.project = &m_project;
    view.withoutDisc = IsWritingToImage() || IsWritingWithoutDisc();
    view.mediumDiscType = m_currentMedium ? m_currentMedium->GetDiscType() : -1;
    view.managerOfType = [this](std::int32_t type) {
        return std::dynamic_pointer_cast<IMultiDiscManager>(FindProjectManager(type));
    };
    view.expand = [this](const vanto::String& text) { return ExpandString(text, -1); };
    return view;
}

vanto::String CKelvadApp::GetDiscNumberText() {
    return multiDiscCurrentStatus(MultiDiscView());
}

vanto::String CKelvadApp::GetProgressDescriptionText() {
    return multiDiscStatusText(MultiDiscView());
}

vanto::String CKelvadApp::GetMultiDiscSuccessText() {
    return multiDiscSuccessMessage(MultiDiscView());
}

vanto::String CKelvadApp::GetMultiDiscFailedText() {
    return multiDiscFailedMessage(m_currentProjectType);
}

void CKelvadApp::ResetWriteJob() {
    m_project.discTotal = 1;
    m_project.discCurrent = 0;
    m_project.discNext = 1;
    m_project.copiesWritten = 0;
    // The next run writes to the target as the user chose it.
    m_imageTarget.partPath = vanto::String(u"");
}

bool CKelvadApp::AdvanceManagedDisc(IMultiDiscManager& manager, std::int32_t step) {
    // A spanning project saved as disc archive files writes each part into a file of its own;
    // every other job without a disc ends after its one file or folder.
    const bool filePerPart = m_currentProjectType == kSpanningType && IsWritingToImage();
    if (!advanceManagedDisc(manager, step, IsWritingToImage() || IsWritingWithoutDisc(),
                            filePerPart, m_project)) {
        return false;
    }
    // The next disc goes into whichever drive the user picks, with the manager's project.
    SetCurrentDrive({});
    m_project.engineProject = manager.TakeNextDiscProject();
    m_project.imageCreator = manager.TakeNextDiscImageCreator();
    return true;
}

bool CKelvadApp::NextDiscOfJob() {
    const auto current = std::dynamic_pointer_cast<IMultiDiscManager>(m_projManager);
    if (current && current->WritesSeveralDiscs()) {
        return AdvanceManagedDisc(*current, kNextDiscStep);
    }
    if (m_currentProjectType == kMobileBackupType) {
        if (const auto mobile = std::dynamic_pointer_cast<IMultiDiscManager>(
                FindProjectManager(kMobileBackupType))) {
            return AdvanceManagedDisc(*mobile, kMobileNextDiscStep);
        }
    }
    if (m_currentProjectType == kRestoreType) {
        return advanceRestoreDisc(m_project, m_restoreReader ? m_restoreReader->GetNextDiscNumber()
                                                             : IRestoreDiscReader::kNoChange);
    }
    return advancePlainDisc(m_project);
}
