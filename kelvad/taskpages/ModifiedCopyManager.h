#pragma once
// The project manager of modified copies: the files and folders of a source disc copied into a
// fresh data project, which the user then changes and writes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/Populate.h"
#include "vorx/Project.h"

// Project type 19, "Modified Copy Project". It opens and saves no files, writes one disc and
// accepts every medium; its stage is what the flow stored last (0 after a reset, 1 after a
// copy). GUI thread only.
class CModifiedCopyManager final : public IDocumentManager,
                                   public IProjectManager,
                                   public IDiscTypeFilter,
                                   public IProjectAndDiscImageCreatorProvider,
                                   public IDiscContentReader {
public:
    static constexpr std::int32_t kProjectType = 19;

    // engine is asked whenever a project is made.
    explicit CModifiedCopyManager(std::function<SProjectEngine()> engine);

    // IDocumentManager
    void NewProject() override { Reset(); }
    void Reset() override;
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    void SetFileName(const std::string&) override {}
    bool Save() override { return false; }
    bool Load() override { return false; }
    // The stage the flow stored last.
    int GetStage() override { return m_step; }

    // IProjectManager
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}
    // 0 resets the project first; every stage is stored as it is.
    void SetStage(int stage) override;
    // One disc: never written again as the next one.
    bool SpansSeveralDiscs() const { return false; }
    bool PrepareWriteAgain() const { return false; }

    // IDiscTypeFilter: every medium will do.
    bool RequiresEmptyDisc() const override { return false; }
    bool IsDiscTypeAccepted(std::int32_t) const override { return true; }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

    // IProjectAndDiscImageCreatorProvider: none before a copy made them.
    vorx::Ref<vorx::IProject> GetProject() override;
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return m_creator; }

    // Copies the tree of the source (an engine volume or directory) into a new project; false
    // when the project or the copier could not be made or the copy failed. The feedback (none:
    // the engine manager's) reports the folders and is asked for a cancel.
    bool CopyFileSystem(vorx::IInterface* source, vorx::IPopulateDirectoryFeedback* feedback);
    // IDiscContentReader: copies the last data session of the disc in the drive.
    bool ReadDiscContent(vorx::IDrive* source, vorx::IPopulateDirectoryFeedback& feedback) override;

private:
    // A new data project and its disc-image creator in place of the old ones; false when the
    // engine made no project.
    bool CreateEngineProject();

    std::function<SProjectEngine()> m_engineSource;
    SProjectEngine m_engine;
    vorx::Ref<vorx::IInterface> m_creator;
    vorx::Ref<vorx::IDataProject> m_project;
    int m_step = 0;
};
