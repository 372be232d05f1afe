// The check of a data project's sources when it is opened from a project file: a file gone
// since the project was saved is asked about, then removed or kept without data and marked.
#include "kelvad/datadisc/CheckNodeSourceCallback.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include "kelvad/app/ProjectFileUrl.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/Objects.h"
#include "vorx/engine/Install.h"

namespace {

namespace gt = vanto::gui::win32::testing;
namespace stdfs = std::filesystem;

vorx::Ref<vorx::IString> text(const std::string& value) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeWideText(vanto::String::fromUTF8Bytes(value).toStdU16String().c_str(), -1));
}

// Answers each remove question with the button, the apply-to-all box as given.
class CRemoveAnswers : public wxModalDialogHook {
public:
    CRemoveAnswers(int button, bool tick) : m_button(button), m_tick(tick) { Register(); }
    ~CRemoveAnswers() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* const question = dynamic_cast<CConfirmRemoveDlg*>(dialog);
        if (!question) {
            ++others;
            return wxID_CANCEL;
        }
        messages.push_back(question->GetMessageText()->GetLabel().ToStdString(wxConvUTF8));
        question->CallAfter([question, this] {
            question->GetApplyToAllBox()->SetValue(m_tick);
            wxButton* const button = m_button == 6   ? question->GetYesButton()
                                     : m_button == 7 ? question->GetNoButton()
                                                     : question->GetCancelButton();
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> messages;
    int others = 0;

private:
    int m_button;
    bool m_tick;
};

class LoadedProjectCheck : public ::testing::Test {
protected:
    void SetUp() override {
        vorx::engine::install();
        m_folder =
            stdfs::path(::testing::TempDir()) / ("tw-source-check-" + std::to_string(::getpid()));
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder / "music");
        m_app = makeProjectApp(CFeatureSet::ThisBuild());
        recording::registerAll(*m_app);
        m_app->SetMainPageHost(&m_host);
        m_app->SetNodeStateManagerFactory(makeProjectNodeStateManager);
        ASSERT_TRUE(m_app->StartEngine());
        InstallNodeSourceCheck(*m_app);
    }
    void TearDown() override {
        if (m_app) {
            m_app->CloseProject();
            m_app->StopEngine();
        }
        m_app.reset();
        stdfs::remove_all(m_folder);
    }

    // A data project of three files in "music", saved as a project file; answers its path.
    stdfs::path saveProject() {
        EXPECT_TRUE(m_app->StartProject(1, 1, {}, 0, STaskRequest{}));
        callbacks::createEngineProject(*m_app);
        const auto data = m_app->DataComponent();
        EXPECT_TRUE(data);
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        const auto music = vorx::Ref<vorx::IDataDirectory>::adopt(
            root->CreateDirectory(text("music").get(), text("music").get(), nullptr));
        for (const char* name : {"one.ogg", "two.ogg", "three.ogg"}) {
            const stdfs::path source = m_folder / "music" / name;
            std::ofstream(source) << "twelve bytes";
            EXPECT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
                music->AddFile(text(name).get(), text(name).get(),
                               text(projectPathToUrl(source.string())).get(), 12)));
        }
        const stdfs::path path = m_folder / "songs.zubprj";
        m_app->savePath = vanto::String::fromUTF8Bytes(path.string()).toStdU16String();
        m_app->OnFileSaveAs();
        EXPECT_TRUE(stdfs::exists(path));
        return path;
    }
    // Opens the project file as the program does: the open message, then the first page's
    // entry, which completes the engine project.
    void reopen(const stdfs::path& path) {
        ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
        m_app->OnIdle(0);
        for (int round = 0; round < 20; ++round) {
            gt::yieldToEvents();
        }
        ASSERT_TRUE(m_app->IsProjectLoaded());
        callbacks::createEngineProject(*m_app);
    }
    vorx::Ref<vorx::IDataNode> song(const char* name) {
        const auto project =
            vorx::query<vorx::IDataProject>(m_app->GetEngineProject().get(), vorx::kIdDataProject);
        return project ? vorx::Ref<vorx::IDataNode>::adopt(
                             project->FindNode(text(std::string("/music/") + name).get()))
                       : vorx::Ref<vorx::IDataNode>();
    }
    std::int32_t kindOf(const char* name) {
        const auto manager = applicationNodeStateManager(*m_app);
        return manager ? manager->GetNodeKind(song(name).get()) : -1;
    }

    stdfs::path m_folder;
    ProjectAppPtr m_app;
    recording::CHost m_host;
};

}  // namespace

TEST_F(LoadedProjectCheck, AReopenedProjectWithAFileMissingMarksItAndAsks) {
    const stdfs::path path = saveProject();
    stdfs::remove(m_folder / "music" / "two.ogg");
    {
        CRemoveAnswers answers(7, false);  // keep it
        reopen(path);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.others, 0);
        EXPECT_NE(answers.messages[0].find("'two.ogg'"), std::string::npos);
        EXPECT_NE(answers.messages[0].find((m_folder / "music" / "two.ogg").string()),
                  std::string::npos);
    }
    // Kept with no data, marked; the others keep their data and the state of new files.
    ASSERT_TRUE(song("two.ogg"));
    EXPECT_EQ(song("two.ogg")->GetSize(), 0u);
    EXPECT_EQ(song("one.ogg")->GetSize(), 12u);
    EXPECT_EQ(kindOf("two.ogg"), CCheckNodeSourceCallback::kKindKeptEmpty);
    EXPECT_EQ(kindOf("one.ogg"), 2);
    EXPECT_TRUE(m_app->IsProjectModified());
    // A project started afresh is not checked.
    m_app->SetProjectModified(false);
    CRemoveAnswers none(6, false);
    ASSERT_TRUE(m_app->StartProject(1, 1, {}, 0, STaskRequest{}));
    callbacks::createEngineProject(*m_app);
    EXPECT_TRUE(none.messages.empty());
}

TEST_F(LoadedProjectCheck, YesForAllRemovesEveryMissingFileAfterOneQuestion) {
    const stdfs::path path = saveProject();
    stdfs::remove(m_folder / "music" / "one.ogg");
    stdfs::remove(m_folder / "music" / "three.ogg");
    CRemoveAnswers answers(6, true);
    reopen(path);
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(song("one.ogg"));
    EXPECT_FALSE(song("three.ogg"));
    ASSERT_TRUE(song("two.ogg"));
    EXPECT_EQ(song("two.ogg")->GetSize(), 12u);
}

TEST_F(LoadedProjectCheck, CancelStopsAskingAndLeavesTheRestAsItWas) {
    const stdfs::path path = saveProject();
    for (const char* name : {"one.ogg", "two.ogg", "three.ogg"}) {
        stdfs::remove(m_folder / "music" / name);
    }
    CRemoveAnswers answers(2, true);
    reopen(path);
    EXPECT_EQ(answers.messages.size(), 1u);
    // The question's file is kept as it was; the check asked nothing more.
    for (const char* name : {"one.ogg", "two.ogg", "three.ogg"}) {
        ASSERT_TRUE(song(name)) << name;
    }
    for (const char* name : {"one.ogg", "two.ogg", "three.ogg"}) {
        EXPECT_EQ(song(name)->GetSize(), 12u) << name;
    }
}

// The callback's own rules: kinds by node type and flags, the throttled wait text.
TEST_F(LoadedProjectCheck, KindsAndTheWaitText) {
    struct Case {
        std::int32_t type;
        std::int32_t flags;
        std::int32_t kind;
    };
    const Case cases[] = {
        {vorx::kDataFile, vorx::kSourceMissing | vorx::kSourceKeptEmpty, 3},
        {vorx::kDataFile, vorx::kSourceMissing, 2},
        {vorx::kDataFile, 0, 2},
        {vorx::kDataImportedFile, vorx::kSourceKeptEmpty, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCheckNodeSourceCallback::KindForNode(c.type, c.flags), c.kind);
    }
    saveProject();
    std::uint32_t now = 50'000;
    const auto callback = vorx::Ref<CCheckNodeSourceCallback>::adopt(
        new CCheckNodeSourceCallback(*m_app, nullptr, [&now] { return now; }));
    const auto root =
        vorx::Ref<vorx::IDataDirectory>::adopt(m_app->DataComponent()->GetRootDirectory());
    const auto music = vorx::Ref<vorx::IDataDirectory>::adopt(song("one.ogg")->GetParent());
    callback->OnStart();
    callback->OnFolder(root.get());
    EXPECT_EQ(callback->GetShownText(), "Please wait...\nchecking files in:\n/");
    now += 300;
    callback->OnFolder(music.get());
    EXPECT_EQ(callback->GetShownText(), "Please wait...\nchecking files in:\n/");
    now += 201;
    EXPECT_FALSE(callback->IsCancelled());
    EXPECT_EQ(callback->GetShownText(), "Please wait...\nchecking files in:\n/music/");
    // Nothing was asked.
    EXPECT_EQ(callback->GetRemoveDialog().GetAnswer(), 1);
}
