/*
 * Holds a data project with its volume and image creator, and works out how much room a drive's
 * disc offers it. Create either takes these objects from the application or makes its own through
 * the engine's functions. Estimate works through the creator, so Create has to come first.
 */
#include "kelvad/taskpages/ProjectData.h"

#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vorx/Drive.h"

namespace {

// Entries still to come that GetFreeSpace counts in: files and folders.
constexpr std::int32_t kReservedFiles = 100;
constexpr std::int32_t kReservedFolders = 100;

}  // namespace

CProjectData::CProjectData(SProjectEngine engine, CKelvadApp* app)
    : m_engine(std::move(engine)), m_app(app) {}

// The members let the volume, the project and then the creator go, as Release does.
CProjectData::~CProjectData() = default;

void CProjectData::Release() {
    m_volume.reset();
    m_project.reset();
    m_creator.reset();
}

bool CProjectData::Create() {
    if (UseApplicationProject()) {
        if (m_app != nullptr) {
            m_volume = m_app->GetProjectVolume();
            m_creator = m_app->GetDiscImageCreator();
            const vorx::Ref<vorx::IProject>& current = m_app->GetEngineProject();
            m_project = vorx::query<vorx::IInterface>(current.get(), vorx::kIdDataProject);
        }
        return true;
    }
    // A project already held is kept, and a repeated Create then makes only a new volume. That is
    // why Recreate releases everything first.
    if (!m_project && m_engine.createDataProject) {
        vorx::IInterface* made = nullptr;
        if (m_engine.createDataProject(vorx::kIdProject, &made) && made != nullptr) {
            m_project = vorx::Ref<vorx::IInterface>::adopt(made);
        }
        vorx::IDiscImageCreatorFactory* factory = nullptr;
        // The creator is made for one project, so without a project none is asked for.
        if (m_project && m_engine.getCreatorFactory &&
            m_engine.getCreatorFactory(vorx::kIdDiscImageCreatorFactory, &factory) && factory) {
            const auto global = vorx::Ref<vorx::IDiscImageCreatorFactory>::adopt(factory);
            m_creator = vorx::Ref<vorx::IInterface>::adopt(
                global->CreateDiscImageCreator(m_project.get(), 0));
        }
    }
    const auto volume = vorx::Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
    const auto layer =
        vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
    if (layer) {
        layer->SetApplyFileSystems(true);
        layer->SetImageCreator(nullptr);
        layer->SetProject(m_project.get());
        // This reference keeps the volume alive once the local ones go at the end of the block.
        m_volume = vorx::query<vorx::IInterface>(layer.get(), vorx::kIdISOVolume);
    }
    return true;
}

bool CProjectData::Recreate() {
    // The disc type is left as it was; ResetEstimate clears both.
    m_estimate = 0;
    Release();
    Create();
    return true;
}

void CProjectData::ResetEstimate() {
    m_estimate = 0;
    m_discType = -1;
}

void CProjectData::Estimate(vorx::IInterface* drive) {
    const auto info = vorx::query<vorx::IDiscInfo>(drive, vorx::kIdDiscInfo);
    m_discType = info ? info->GetDiscType() : -1;
    // Cleared before the early return, so that a missing target leaves 0 and not the figure of an
    // earlier drive.
    m_estimate = 0;
    const auto target =
        vorx::query<vorx::IDiscImageTarget>(m_creator.get(), vorx::kIdDiscImageTarget);
    if (!target) {
        return;
    }
    // The application's creator is shared, so its target is left alone. An own creator is given
    // the drive even when it is null, and the estimate then stays 0.
    if (!UseApplicationProject()) {
        target->SetTarget(drive);
    }
    if (drive != nullptr) {
        m_estimate = target->GetFreeSpace(kReservedFiles, kReservedFolders);
    }
}
