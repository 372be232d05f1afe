#pragma once
// The backup manager as the application sees project managers: a document manager (its project
// file), a project manager whose stages are the backup's run states (SetStage sends the event
// of that number), the provider of the engine project and disc-image creator of the disc being
// prepared, the filter that accepts every disc type, and the job of several discs whose next-disc
// step is the backup's event 2. The pages reach the backup manager
// itself through backupManagerOf. GUI thread.

#include <memory>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/backup/BackupManager.h"

class CKelvadApp;

class CBackupProjectManager final : public IDocumentManager,
                                    public IProjectManager,
                                    public IProjectAndDiscImageCreatorProvider,
                                    public IDiscTypeFilter,
                                    public IMultiDiscManager {
public:
    explicit CBackupProjectManager(std::shared_ptr<CBackupManager> manager)
        : m_manager(std::move(manager)) {}

    CBackupManager& GetManager() const { return *m_manager; }

    // Document manager.
    void NewProject() override { m_manager->NewProject(); }
    void Reset() override { m_manager->ResetProject(); }
    std::vector<std::string> GetFileExtensions() override;
    bool HasProject() override { return true; }
    std::string GetFileName() override;
    void SetFileName(const std::string& path) override;
    bool Save() override { return m_manager->SaveProject(); }
    bool Load() override { return m_manager->LoadProject(); }
    std::vector<kelvat::SFileType> GetFileTypes(bool* allFiles) override;

    // Project manager: the stages are the run states, a stage set is the event of that number.
    std::string GetLocationText() override;
    // The backup takes its sources from its rules; a named source adds nothing.
    void AddSource(const std::string&) override {}
    void SetDrive(vorx::IDrive* drive) override { m_manager->SetDestinationDrive(drive); }
    int GetStage() override { return m_manager->GetState(); }
    void SetStage(int stage) override { m_manager->HandleEvent(stage); }

    // The disc being prepared.
    vorx::Ref<vorx::IProject> GetProject() override { return m_manager->GetEngineProject(); }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override {
        return m_manager->GetDiscImageCreator();
    }

    // Every disc type.
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t) const override { return true; }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

    // Several discs: the application's disc status shows the estimate; its next-disc step is
    // the event of that number, and the step reached the run state.
    std::u16string GetDiscStatusText() override { return m_manager->GetEstimateText(); }
    bool WritesSeveralDiscs() override { return m_manager->IsWriteToDisc(); }
    void GoToStep(std::int32_t step) override { m_manager->HandleEvent(step); }
    std::int32_t GetStep() override { return m_manager->GetState(); }
    vorx::Ref<vorx::IProject> TakeNextDiscProject() override {
        return m_manager->GetEngineProject();
    }
    vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() override {
        return m_manager->GetDiscImageCreator();
    }

private:
    std::shared_ptr<CBackupManager> m_manager;
};

// The backup manager registered under project type 15; null when another manager (or none)
// stands there.
CBackupManager* backupManagerOf(const CKelvadApp& app);
