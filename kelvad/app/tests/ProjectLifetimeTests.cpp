// Engine projects of the project types, command-line starts and files, and the close of a
// project, with the real engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/TaskCommands.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/engine/Install.h"

namespace {

namespace stdfs = std::filesystem;
using recording::CHost;

std::string utf8(vorx::IString* text) {
    return text ? vanto::String(text->GetWideText(), text->GetLength()).toStdString() : "";
}

// "name" lines of a data directory's tree, sorted; directories end in "/".
void listData(vorx::IDataDirectory* dir, const std::string& prefix,
              std::vector<std::string>& lines) {
    auto children = vorx::Ref<vorx::IEnum>::adopt(dir->EnumerateChildren(7));
    while (children && children->HasMore()) {
        auto node = vorx::Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        const std::string name =
            prefix + utf8(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
        if (auto sub = vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            lines.push_back(name + "/");
            listData(sub.get(), name + "/", lines);
        } else {
            lines.push_back(name);
        }
    }
}

std::vector<std::string> dataTree(const CKelvadApp& app) {
    std::vector<std::string> lines;
    const auto data = app.DataComponent();
    if (!data) {
        return lines;
    }
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    listData(root.get(), "", lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ProjectEngineTest : public ::testing::Test {
protected:
    void SetUp() override { vorx::engine::install(); }

    ProjectAppPtr start(std::vector<std::string> arguments = {}) {
        ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild(), std::move(arguments));
        recording::registerAll(*app);
        app->SetMainPageHost(&host);
        EXPECT_TRUE(app->StartEngine());
        return app;
    }

    CHost host;
};

TEST_F(ProjectEngineTest, ANewDataProjectGetsTheTypesLabelAndSubType) {
    struct SCase {
        std::int32_t type;
        std::string label;
        std::string subType;
    };
    const SCase cases[] = {
        {1, "My Files", ""},
        {2, "My MP3 Files", "project.subtype.mp3"},
        {8, "My Music", "project.subtype.pp.music"},
        {13, "My WMA Files", "project.subtype.pp.wma"},
        {14, "DVD-Video", "project.subtype.pp.video_ts"},
        {18, "My Files", "project.subtype.pp.expert.data"},
        {27, "Blu-ray Video", "project.subtype.pp.bdmv.data"},
        {29, "My Disc", ""},
        {31, "My Music Files", "project.subtype.pp.multiformatCD"},
        {32, "My Files", "project.subtype.pp.discspanning.data"},
        {34, "My Files", "project.subtype.pp.crypted.data"},
    };
    const ProjectAppPtr app = start();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(app->StartProject(c.type, 1, {}, 0, STaskRequest{}));
        app->CreateEngineProject();
        ASSERT_TRUE(app->GetEngineProject());
        EXPECT_EQ(app->GetEngineProject()->GetProjectKind(), vorx::kProjectData);
        const auto data = app->DataComponent();
        ASSERT_TRUE(data);
        EXPECT_EQ(utf8(vorx::Ref<vorx::IString>::adopt(data->GetLabel()).get()), c.label);
        EXPECT_EQ(app->GetProjectState().subType, c.subType);
        EXPECT_TRUE(app->IsEngineProjectCreated());
    }
    // The other kinds, and the types that need no engine project.
    struct SKind {
        std::int32_t type;
        std::int32_t kind;
    };
    for (const SKind& k : {SKind{0, vorx::kProjectAudio}, SKind{3, vorx::kProjectCopy},
                           SKind{4, vorx::kProjectDiscImage}, SKind{5, vorx::kProjectDump}}) {
        ASSERT_TRUE(app->StartProject(k.type, 1, {}, 0, STaskRequest{}));
        app->CreateEngineProject();
        ASSERT_TRUE(app->GetEngineProject()) << k.type;
        EXPECT_EQ(app->GetEngineProject()->GetProjectKind(), k.kind);
    }
    ASSERT_TRUE(app->StartProject(15, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    EXPECT_FALSE(app->GetEngineProject());
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeContinue);
    ASSERT_TRUE(app->StartProject(10, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    EXPECT_FALSE(app->GetEngineProject());
    EXPECT_FALSE(app->GetProjectState().imageCreator);
    app->StopEngine();
}

TEST_F(ProjectEngineTest, ADataCdListPutsAFoldersContentUnderTheRoot) {
    const stdfs::path folder = stdfs::path(::testing::TempDir()) / "kelvad-datacd";
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "photos" / "sub");
    std::ofstream(folder / "photos" / "a.jpg") << "a";
    std::ofstream(folder / "photos" / "sub" / "b.jpg") << "b";
    std::ofstream(folder / "notes.txt") << "n";
    const stdfs::path list = folder / "list.txt";
    std::ofstream(list) << (folder / "photos").string() << "\n"
                        << (folder / "notes.txt").string() << "\n"
                        << (folder / "gone.txt").string() << "\n";
    const ProjectAppPtr app = start({"-datacd", list.string()});
    ASSERT_TRUE(app->StartRequestedProject());
    ASSERT_EQ(app->GetProjectType(), 1);
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeNew);
    // Entering the first page makes the engine project, which takes the files.
    app->CreateEngineProject();
    EXPECT_EQ(dataTree(*app),
              (std::vector<std::string>{"a.jpg", "notes.txt", "sub/", "sub/b.jpg"}));
    // Once per run: the next data project starts empty.
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    EXPECT_TRUE(dataTree(*app).empty());
    app->StopEngine();
    stdfs::remove_all(folder);
}

TEST_F(ProjectEngineTest, ACommandLineFileStartsByItsExtensionWhateverItsCase) {
    struct SCase {
        std::string file;
        std::int32_t type;
        bool opened;
    };
    const SCase cases[] = {
        {"/tmp/x.iso", 4, false},    {"/tmp/MOVIE.ISO", 4, false}, {"/tmp/disc.Cue", 4, false},
        {"/tmp/x.zubprj", -1, true}, {"/tmp/X.ZUBPRJ", -1, true},  {"/tmp/photo.jpg", 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ProjectAppPtr app = start({"-open", c.file});
        std::vector<std::string> opened;
        app->GetMessageRouter().setHandler(kAppMsgOpenProjectFile, [&](CAppMessageEvent& event) {
            const auto text =
                vorx::query<vorx::IString>(event.takePayload().get(), vorx::kIdString);
            opened.push_back(utf8(text.get()));
        });
        EXPECT_TRUE(app->StartRequestedProject());
        EXPECT_EQ(app->GetProjectType(), c.type);
        app->OnIdle(0);
        if (c.opened) {
            ASSERT_TRUE(vanto::gui::win32::testing::waitFor([&] { return !opened.empty(); }));
            EXPECT_EQ(opened, std::vector<std::string>{c.file});
        } else {
            vanto::gui::win32::testing::yieldToEvents();
            EXPECT_TRUE(opened.empty());
        }
        app->StopEngine();
    }
}

TEST_F(ProjectEngineTest, CloseReleasesTheProjectAndConfirmAsksOnlyForChanges) {
    const ProjectAppPtr app = start();
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    ASSERT_TRUE(app->GetEngineProject());
    ASSERT_TRUE(app->GetProjectState().volume);
    // Never saved: only "save as".
    EXPECT_FALSE(app->CanExecuteFileCommand(kCmdSaveProjectFile));
    EXPECT_TRUE(app->CanExecuteFileCommand(kCmdSaveProjectFileAs));
    EXPECT_TRUE(app->CanExecuteFileCommand(kCmdOpenProjectFile));
    host.enabled = false;
    EXPECT_FALSE(app->CanExecuteFileCommand(kCmdOpenProjectFile));
    host.enabled = true;
    // An unchanged project goes without a question; a changed one asks, and No keeps it.
    EXPECT_TRUE(app->ConfirmNewProject());
    EXPECT_TRUE(app->shown.empty());
    app->SetProjectModified(true);
    app->answer = CKelvadApp::kIdNo;
    EXPECT_FALSE(app->ConfirmNewProject());
    EXPECT_TRUE(app->IsProjectModified());
    EXPECT_FALSE(app->StartProject(3, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(app->GetProjectType(), 1);
    app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(app->ConfirmNewProject());
    EXPECT_FALSE(app->IsProjectModified());
    EXPECT_EQ(app->shown.size(), 3u);

    app->CloseProject();
    EXPECT_EQ(app->GetProjectType(), kNoProjectType);
    EXPECT_FALSE(app->GetEngineProject());
    EXPECT_FALSE(app->GetProjectState().volume);
    EXPECT_FALSE(app->GetProjectState().imageCreator);
    EXPECT_FALSE(app->IsEngineProjectCreated());
    EXPECT_TRUE(app->IsFreshProject());
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeNone);
    // A second close finds nothing to do.
    app->CloseProject();
    EXPECT_EQ(app->GetProjectType(), kNoProjectType);
    app->StopEngine();
}

}  // namespace
