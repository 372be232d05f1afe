#pragma once
// The write pages' test bed over the insert windows' one: the program's page callbacks, task
// pages, managers and status pages installed, a folder of the test's own for sources and
// images, the simulation and verification off, a data project with small files, and the fake
// drives as engine drives and current recorder.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/app/PageFlows.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vorx/Drive.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectSource.h"

namespace writepagetest {

// A page of the flow that the program does not have yet: an empty page of the main window.
class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

class CWritePageBed : public insertpagestest::CInsertWindow {
protected:
    // prefix names the test's folder below the temporary folder.
    explicit CWritePageBed(const std::string& prefix) {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        InstallStatusPages(*app);
        m_folder = std::filesystem::temp_directory_path() /
                   (prefix + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "src");
        // Each test starts with the simulation and the verification off.
        const vorx::Ref<vorx::IOptions>& options = app->GetWriteOptions();
        options->SetInt(1, 0);
        options->SetInt(4, 0);
    }
    ~CWritePageBed() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A data project with the files (name, content) in its root, written into the test's
    // folder first. The pages of its flow that the program has not got are plain pages.
    void StartDataProject(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(1, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CPlainPage>();
                    });
            }
        }
        ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
        app->CreateEngineProject();
        const auto data = app->DataComponent();
        ASSERT_TRUE(data);
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = m_folder / "src" / name;
            std::ofstream(path) << bytes;
            const auto source = app->MakeEngineString(vorx::engine::fileLocatorOf(path.string()));
            const auto n = app->MakeEngineString(std::u16string(name.begin(), name.end()));
            ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
                root->AddFile(n.get(), n.get(), source.get(), bytes.size())));
        }
    }

    // The engine's drive of the fake slot (none, with a failure, when the engine lists none).
    vorx::Ref<vorx::IDrive> EngineDrive(pelk2::testsupport::FakeSlot slot) {
        using pelk2::testsupport::CFakeDriveSet;
        const auto& manager = app->GetEngineManager();
        const std::string path = CFakeDriveSet::path(slot);
        for (int i = 0; i < manager->GetDriveCount(); ++i) {
            auto drive = vorx::Ref<vorx::IDrive>::adopt(manager->GetDrive(i));
            std::uint8_t record[vorx::driveinfo::kSize] = {};
            if (drive && drive->GetInfo(record, sizeof record)) {
                const std::string text(reinterpret_cast<const char*>(record), sizeof record);
                if (text.find(path) != std::string::npos ||
                    text.find(CFakeDriveSet::product(slot)) != std::string::npos) {
                    return drive;
                }
            }
        }
        ADD_FAILURE() << "no engine drive for " << path;
        return {};
    }

    // The drive becomes the current drive and recorder, as the insert-and-options page leaves
    // it.
    void UseRecorder(pelk2::testsupport::FakeSlot slot) {
        const vorx::Ref<vorx::IDrive> drive = EngineDrive(slot);
        app->SetCurrentRecorder(vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder));
        app->SetCurrentDrive(drive);
    }

    std::filesystem::path m_folder;
};

}  // namespace writepagetest
