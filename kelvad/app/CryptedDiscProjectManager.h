#pragma once
// The encrypted disc manager as the application sees project managers: a document manager
// (".zubsec" files), a project manager whose stages are the run states (SetStage sends the
// event of that number), the provider of the engine project and disc-image creator of the disc
// being prepared, the filter of disc types that have room for the compilation, and the job of
// several discs whose next-disc step is event 2. After each write the manager ends its run
// itself (AfterWriteHook). The pages reach the manager through cryptedDiscManagerOf. GUI
// thread.

#include <memory>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/backup/CryptedDiscManager.h"

class CKelvadApp;

class CCryptedDiscProjectManager final : public IDocumentManager,
                                         public IProjectManager,
                                         public IProjectAndDiscImageCreatorProvider,
                                         public IDiscTypeFilter,
                                         public IMultiDiscManager {
public:
    explicit CCryptedDiscProjectManager(std::shared_ptr<CCryptedDiscManager> manager)
        : m_manager(std::move(manager)) {}

    CCryptedDiscManager& GetManager() const { return *m_manager; }

    // Document manager: nothing is loaded or saved.
    void NewProject() override { m_manager->NewProject(); }
    void Reset() override { m_manager->ResetProject(); }
    std::vector<std::string> GetFileExtensions() override;
    bool HasProject() override { return true; }
    std::string GetFileName() override;
    void SetFileName(const std::string& path) override;
    bool Save() override { return m_manager->SaveProject(); }
    bool Load() override { return m_manager->LoadProject(); }
    std::vector<kelvat::SFileType> GetFileTypes(bool* allFiles) override;

    // Project manager.
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}
    void SetDrive(vorx::IDrive* drive) override { m_manager->SetDestinationDrive(drive); }
    int GetStage() override { return m_manager->GetState(); }
    void SetStage(int stage) override { m_manager->HandleEvent(stage); }
    void AfterWriteHook() override { m_manager->OnWriteEnded(); }

    // The disc being prepared.
    vorx::Ref<vorx::IProject> GetProject() override { return m_manager->GetEngineProject(); }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override {
        return m_manager->GetDiscImageCreator();
    }

    // Disc types with room for the compilation and its reserve.
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t) const override { return true; }
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacity, std::int32_t) const override {
        return m_manager->DiscTypeHasRoom(discType, capacity);
    }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

    // Several discs when the archive needs them: the next disc is event 2, which ends the run
    // instead once the archive is complete.
    std::u16string GetDiscStatusText() override { return {}; }
    bool WritesSeveralDiscs() override { return true; }
    void GoToStep(std::int32_t step) override { m_manager->HandleEvent(step); }
    std::int32_t GetStep() override { return m_manager->GetState(); }
    vorx::Ref<vorx::IProject> TakeNextDiscProject() override {
        return m_manager->GetEngineProject();
    }
    vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() override {
        return m_manager->GetDiscImageCreator();
    }

private:
    std::shared_ptr<CCryptedDiscManager> m_manager;
};

// The encrypted disc manager registered under project type 34; null when another manager (or
// none) stands there.
CCryptedDiscManager* cryptedDiscManagerOf(const CKelvadApp& app);
