/*
 * Copies the file tree of a disc or directory into a newly made data project. ReadDiscContent
 * opens a volume on the drive and hands it to CopyFileSystem, which has CreateEngineProject
 * replace the project and its disc-image creator and then runs the engine's copier into that
 * project. When the copier fails, the new project stays in place with whatever it received.
 */
#include "kelvad/taskpages/ModifiedCopyManager.h"

#include <utility>

#include "kelvad/taskpages/SourceDiscVolume.h"

namespace {

// Run flags of the copier: copy file data by stream and the engine's two further flags, with
// every folder (0x1 would keep the copy to the top folder).
constexpr std::int32_t kCopyWholeTree = 14;

}  // namespace

CModifiedCopyManager::CModifiedCopyManager(std::function<SProjectEngine()> engine)
    : m_engineSource(std::move(engine)) {}

void CModifiedCopyManager::Reset() {
    m_creator.reset();
    m_project.reset();
    m_step = 0;
}

// Only stage 0 drops the project and its creator; other stages leave both as they are.
void CModifiedCopyManager::SetStage(int stage) {
    if (stage == 0) {
        Reset();
    }
    m_step = stage;
}

vorx::Ref<vorx::IProject> CModifiedCopyManager::GetProject() {
    return m_project;
}

bool CModifiedCopyManager::CreateEngineProject() {
    m_project.reset();
    m_creator.reset();
    // The source is asked again as long as the engine held here has no manager.
    if (!m_engine.manager && m_engineSource) {
        m_engine = m_engineSource();
    }
    if (!m_engine.createDataProject) {
        return false;
    }
    vorx::IInterface* made = nullptr;
    if (!m_engine.createDataProject(vorx::kIdDataProject, &made) || made == nullptr) {
        return false;
    }
    const auto project = vorx::Ref<vorx::IInterface>::adopt(made);
    m_project = vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject);
    if (!m_project) {
        return false;
    }
    // The copy starts a new disc of its own, as the other data projects the flows build.
    m_creator = createNewDiscImageCreator(m_engine, m_project.get());
    return true;
}

bool CModifiedCopyManager::CopyFileSystem(vorx::IInterface* source,
                                          vorx::IPopulateDirectoryFeedback* feedback) {
    if (!CreateEngineProject() || !m_engine.createFilesystemCopy) {
        return false;
    }
    const auto made =
        vorx::Ref<vorx::IInterface>::adopt(m_engine.createFilesystemCopy(nullptr, nullptr));
    const auto copier = vorx::query<vorx::IFilesystemCopy>(made.get(), vorx::kIdFilesystemCopy);
    if (!copier) {
        return false;
    }
    copier->SetTargetProject(m_project.get());
    copier->SetSource(source);
    copier->SetFeedback(feedback);
    return copier->Run(kCopyWholeTree);
}

bool CModifiedCopyManager::ReadDiscContent(vorx::IDrive* source,
                                           vorx::IPopulateDirectoryFeedback& feedback) {
    // Opening the volume needs the engine before CreateEngineProject would fetch it, so it is
    // fetched here already.
    if (!m_engine.manager && m_engineSource) {
        m_engine = m_engineSource();
    }
    const vorx::Ref<vorx::IVolume> volume =
        openSourceDiscVolume(m_engine.manager.get(), source, m_engine.createIsoFilesystem);
    // Without a volume CopyFileSystem is not reached, and an earlier project stays as it was.
    return volume && CopyFileSystem(volume.get(), &feedback);
}
