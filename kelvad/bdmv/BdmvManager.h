#pragma once
// The project manager of Blu-ray Video discs written from a finished BDMV folder (project type
// 27, "BDMV Disc Project"): it checks the folder the folder page gives it, asks the user about
// missing items, names in another letter case and missing backup copies, and builds the engine
// data project of the disc (UDF 2.50 only, the title as label, BDMV and CERTIFICATE at its root
// with the chosen repairs). It accepts recordable Blu-ray discs only. GUI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/VideoFolderManager.h"
#include "kelvad/bdmv/BdmvFolder.h"
#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/Project.h"

class CKelvadApp;

class CBdmvManager final : public IDocumentManager,
                           public IProjectManager,
                           public IDiscTypeFilter,
                           public IProjectAndDiscImageCreatorProvider,
                           public IBdmvManager {
public:
    static constexpr std::int32_t kProjectType = 27;
    static constexpr int kStepNone = 0;
    static constexpr int kStepEmptyProject = 1;
    static constexpr int kStepBuilt = 2;
    static constexpr int kStepBuildFailed = 6;

    // Shows a message without caption in Win32 style and answers the Win32 button id.
    using ShowMessage = std::function<int(const std::u16string& text, std::uint32_t style)>;

    // engine is asked when the first project is made; appName fills %APPNAME%.
    CBdmvManager(std::function<SProjectEngine()> engine, ShowMessage showMessage,
                 std::u16string appName);

    static std::u16string DefaultTitle();

    // IDocumentManager
    void NewProject() override { Reset(); }
    void Reset() override;
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    void SetFileName(const std::string&) override {}
    bool Save() override { return false; }
    bool Load() override { return false; }
    int GetStage() override { return m_step; }

    // IProjectManager
    std::string GetLocationText() override;
    void AddSource(const std::string& path) override;
    void SetStage(int stage) override { PrepareStep(stage); }

    // IDiscTypeFilter: the engine's Blu-ray types 14 to 16, category 2.
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t discType) const override;
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t category) const override { return category == 2; }

    // IProjectAndDiscImageCreatorProvider
    vorx::Ref<vorx::IProject> GetProject() override { return m_project; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return m_creator; }

    // IBdmvManager
    void SetFolder(const std::u16string& folder) override { m_folder = folder; }
    std::u16string GetFolder() const override { return m_folder; }
    void SetTitle(const std::u16string& title) override { m_title = title; }
    std::u16string GetTitle() const override { return m_title; }
    void PrepareStep(int step) override;
    int GetStep() const override { return m_step; }
    std::u16string GetBuildError() const override { return m_buildError; }
    // fixCase and createBackups become the user's answers (true for Yes).
    bool CheckFolder(bool* fixCase, bool* createBackups) override;

private:
    std::string LocalFolder() const;
    bool CreateEngineProject();
    bool BuildProject();
    // The text of key with its English default, %MISSINGITEMS% and %APPNAME% filled.
    std::u16string Text(const char16_t* key, const char16_t* english,
                        const std::u16string& items) const;

    std::function<SProjectEngine()> m_engineSource;
    ShowMessage m_showMessage;
    std::u16string m_appName;
    std::u16string m_folder;
    std::u16string m_title;
    SProjectEngine m_engine;
    vorx::Ref<vorx::IInterface> m_creator;
    vorx::Ref<vorx::IDataProject> m_project;
    int m_step = kStepNone;
    bool m_built = false;
    std::u16string m_buildError;
    bdmv::SFolderCheck m_check;
};

// Makes the manager of the application's Blu-ray Video projects and registers it for type 27.
void InstallBdmvManager(CKelvadApp& app);
