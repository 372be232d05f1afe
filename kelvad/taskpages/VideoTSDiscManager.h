#pragma once
// The project manager of DVD-Video discs written from a finished VIDEO_TS folder (project type
// 14, "VIDEO_TS Disc Project"): it holds the folder and the disc title the folder page gives
// it, owns the engine data project of the disc (UDF 1.02, ISO9660 level 1 and Joliet) with its
// disc-image creator, builds the disc's AUDIO_TS and VIDEO_TS folders from the folder when the
// flow asks for it, accepts recordable CDs and DVDs only and hands its project to the
// application. GUI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/VideoFolderManager.h"
#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/Project.h"

class CSessionReport;

class CVideoTSDiscManager final : public IDocumentManager,
                                  public IProjectManager,
                                  public IDiscTypeFilter,
                                  public IProjectAndDiscImageCreatorProvider,
                                  public IVideoFolderManager {
public:
    static constexpr std::int32_t kProjectType = 14;
    // The steps the manager answers.
    static constexpr int kStepNone = 0;
    static constexpr int kStepEmptyProject = 1;
    static constexpr int kStepBuilt = 2;
    static constexpr int kStepBuildFailed = 6;
    // A disc needs at least this many DVD-Video files.
    static constexpr int kMinimumFiles = 3;

    // engine is asked when the first project is made; report (none: no diagnostics) receives
    // the build's lines and its error entries.
    CVideoTSDiscManager(std::function<SProjectEngine()> engine,
                        std::function<CSessionReport*()> report);

    // "My Movies" or its translation.
    static std::u16string DefaultTitle();
    // "The file '%FILE%' could not be added to the disc." for the path.
    static std::u16string FileNotAddedText(const std::u16string& path);

    // IDocumentManager: no project files; a new project starts with the default title.
    void NewProject() override { Reset(); }
    void Reset() override;
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    void SetFileName(const std::string&) override {}
    bool Save() override { return false; }
    bool Load() override { return false; }
    int GetStage() override { return m_step; }

    // IProjectManager: the location is the folder; a folder named on the command line becomes
    // the source folder. The stages are the preparation steps.
    std::string GetLocationText() override;
    void AddSource(const std::string& path) override;
    void SetStage(int stage) override { PrepareStep(stage); }
    bool SpansSeveralDiscs() const { return false; }
    bool PrepareWriteAgain() const { return false; }

    // IDiscTypeFilter: blank or rewritable CD-R/RW and recordable DVDs (single and double
    // layer); no pressed discs, no Blu-ray or HD DVD.
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t discType) const override;
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t category) const override;

    // IProjectAndDiscImageCreatorProvider: none before step 1 made them.
    vorx::Ref<vorx::IProject> GetProject() override;
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return m_creator; }

    // IVideoFolderManager
    void SetFolder(const std::u16string& folder) override { m_folder = folder; }
    std::u16string GetFolder() const override { return m_folder; }
    void SetTitle(const std::u16string& title) override { m_title = title; }
    std::u16string GetTitle() const override { return m_title; }
    void PrepareStep(int step) override;
    int GetStep() const override { return m_step; }
    std::u16string GetBuildError() const override { return m_buildError; }

    // The dispatcher's start of a project of this type: the default title.
    void InitProject() { SetDefaultTitle(); }
    // Whether the engine project holds the folder's content.
    bool IsContentBuilt() const { return m_contentBuilt; }

private:
    void SetDefaultTitle() { m_title = DefaultTitle(); }
    void ReleaseEngineObjects();
    // A new data project with its file systems and disc-image creator; false when the engine
    // made none.
    bool CreateEngineProject();
    // Fills the project's AUDIO_TS (empty) and VIDEO_TS folders from the source folder; false
    // when the folder cannot be listed, a file cannot be added (named in m_buildError and the
    // run report) or fewer than three DVD-Video files were added.
    bool BuildContent();
    void Log(const std::u16string& line) const;
    void LogError(const std::u16string& line) const;

    std::function<SProjectEngine()> m_engineSource;
    std::function<CSessionReport*()> m_report;
    std::u16string m_folder;
    bool m_contentBuilt = false;
    std::u16string m_title;
    SProjectEngine m_engine;
    vorx::Ref<vorx::IInterface> m_creator;
    vorx::Ref<vorx::IDataProject> m_project;
    int m_step = kStepNone;
    std::u16string m_buildError;
};
