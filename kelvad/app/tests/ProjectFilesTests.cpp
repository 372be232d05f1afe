// Projects saved and opened through the engine's project serializer, and autosaved on the main
// window's timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectFileUrl.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/audio/tests/CdAudioWav.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/Objects.h"
#include "vorx/engine/Install.h"

namespace {

using recording::CHost;
namespace gt = vanto::gui::win32::testing;

// The project dialogs answered with a path.
class CFileTestApp : public CProjectTestApp {
public:
    using CProjectTestApp::CProjectTestApp;
    // Keeps the request for later checks and answers at once with answer16, so no window waits for
    // input. BrowseForBackupFile takes an empty answer as nothing chosen.
    std::u16string RunOpenProjectDialog(const kelvat::SFileRequest& request) override {
        requests.push_back(request);
        return answer16;
    }
    std::u16string RunSaveProjectDialog(const kelvat::SFileRequest& request) override {
        requests.push_back(request);
        return answer16;
    }
    std::u16string answer16;
    std::vector<kelvat::SFileRequest> requests;
};

// Deleting an application object also touches wxWidgets' one global application pointer. The
// deleter puts back the instance that was current before, so the rest of the test program keeps
// its own application.
struct SFileAppDeleter {
    void operator()(CFileTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using FileAppPtr = std::unique_ptr<CFileTestApp, SFileAppDeleter>;

// Only borrows the text, so the caller keeps the reference alive during the call. Null gives an
// empty string.
std::string utf8(vorx::IString* text) {
    return text ? vanto::String(text->GetWideText()).toStdString() : std::string();
}

vorx::Ref<vorx::IString> text(const std::string& value) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeWideText(vanto::String::fromUTF8Bytes(value).toStdU16String().c_str(), -1));
}

// Walks the tree depth first and writes one line per node with its full path. A folder ends in "/"
// and has no size, a file is followed by its size: the project of makeDataProject gives "Docs #
// 1/" and "Docs # 1/nötes.txt 12".
void listData(vorx::IDataDirectory* dir, const std::string& prefix,
              std::vector<std::string>& lines) {
    auto children = vorx::Ref<vorx::IEnum>::adopt(dir->EnumerateChildren(7));
    while (children && children->HasMore()) {
        auto node = vorx::Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        const std::string name =
            prefix + utf8(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
        // The node itself tells whether it is a folder: the query yields a directory interface
        // only for one, and anything else is listed as a file.
        if (auto sub = vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            lines.push_back(name + "/");
            listData(sub.get(), name + "/", lines);
        } else {
            lines.push_back(name + " " + std::to_string(node->GetSize()));
        }
    }
}

// The lines are sorted, so two trees compare equal whatever order the engine enumerates them in.
// Without a data component the list is empty, which is why a test should check the size of the
// tree it compares with.
std::vector<std::string> dataTree(const CKelvadApp& app) {
    std::vector<std::string> lines;
    if (const auto data = app.DataComponent()) {
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        listData(root.get(), "", lines);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each test gets an empty folder of its own and starts the application itself, since the feature
// set differs between tests. Tests that loop over cases stop the engine and drop the application
// at the end of each round; TearDown does it for the last one left.
class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        vorx::engine::install();
        // The process id keeps test programs that run side by side out of each other's folder.
        // What an aborted run may have left under the same name is removed first.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("tw-project-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        const std::string root = m_folder.string() + "/";
        // The XDG base directories are redirected before an application exists, so whatever is
        // looked up through them lands in the test folder and goes away with it.
        for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
            ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
        }
    }
    void TearDown() override {
        // The engine stops while its application still exists, then the application goes, and the
        // folder is removed last, when neither can still use its files.
        if (m_app) {
            m_app->StopEngine();
        }
        m_app.reset();
        std::filesystem::remove_all(m_folder);
    }
    // Brings up an application with the given features. Pages and host are in place before the
    // engine starts. The function returns void because ASSERT_TRUE needs that.
    void start(CFeatureSet features = CFeatureSet::ThisBuild()) {
        // The constructor makes the new object wxWidgets' current application; the previous one is
        // put back right after, matching SFileAppDeleter.
        wxAppConsole* const current = wxApp::GetInstance();
        m_app.reset(new CFileTestApp(std::move(features)));
        wxApp::SetInstance(current);
        m_app->StartWith({});
        recording::registerAll(*m_app);
        m_app->SetMainPageHost(&m_host);
        ASSERT_TRUE(m_app->StartEngine());
    }
    // A data project with a folder and a file of the test folder.
    void makeDataProject() {
        ASSERT_TRUE(m_app->StartProject(1, 1, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        const auto data = m_app->DataComponent();
        ASSERT_TRUE(data);
        const std::filesystem::path source = m_folder / "source.txt";
        // The text is exactly 12 bytes long, the size handed to AddFile below. The temporary
        // stream has closed the file by the end of this statement.
        std::ofstream(source) << "twelve bytes";
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        const auto folder = vorx::Ref<vorx::IDataDirectory>::adopt(
            root->CreateDirectory(text("Docs # 1").get(), text("Docs # 1").get(), nullptr));
        ASSERT_TRUE(folder);
        // The file node is only checked for existence and its reference dropped at once; the
        // folder keeps the entry, as the later listings show. The source is given as an address,
        // not as a path.
        ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
            folder->AddFile(text("nötes.txt").get(), text("nötes.txt").get(),
                            text(projectPathToUrl(source.string())).get(), 12)));
    }
    // Lets the application handle its queued messages.
    void handleMessages() {
        // Opening a project only queues the work, so a test has to call this before it looks at
        // the result. The repeated rounds give messages that are posted by other handlers their
        // turn as well.
        m_app->OnIdle(0);
        for (int round = 0; round < 20; ++round) {
            gt::yieldToEvents();
        }
    }

    std::filesystem::path m_folder;
    FileAppPtr m_app;
    // The application keeps a pointer to this host. TearDown deletes the application before the
    // members are destroyed, so the pointer never outlives the host.
    CHost m_host;
};

TEST_F(ProjectFiles, ADataProjectSavedAndOpenedAgainHasTheSameTree) {
    // The folder names put a space, the characters "#", "%" and "?", and a non-ASCII letter into
    // the path, each of which has to be escaped in the address and restored from it.
    for (const char* folderName : {"plain", "my projects", "#1 100%?", "Bücher"}) {
        SCOPED_TRACE(folderName);
        start();
        makeDataProject();
        // Taken before saving, as the reference for the reopened project. The size check makes
        // sure that two empty lists can't pass as equal.
        const std::vector<std::string> tree = dataTree(*m_app);
        ASSERT_EQ(tree.size(), 2u);
        // A project that was never saved has nothing to save to: Save does nothing.
        EXPECT_FALSE(m_app->CanSaveProject());
        // Without a project file Save neither writes nor falls back to the Save As dialog, so no
        // request is recorded.
        m_app->OnFileSave();
        EXPECT_TRUE(m_app->requests.empty());

        const std::filesystem::path path = m_folder / folderName / "project one.zubprj";
        std::filesystem::create_directories(path.parent_path());
        m_app->answer16 = vanto::String::fromUTF8Bytes(path.string()).toStdU16String();
        m_app->OnFileSaveAs();
        ASSERT_TRUE(std::filesystem::exists(path));
        // The application stores the project file as an address; the next line turns it back into
        // the path that was chosen.
        EXPECT_EQ(m_app->GetProjectFile(), projectPathToUrl(path.string()));
        EXPECT_EQ(projectUrlToPath(m_app->GetProjectFile()), path.string());
        EXPECT_TRUE(m_app->CanSaveProject());
        EXPECT_FALSE(m_app->IsProjectModified());
        ASSERT_EQ(m_app->requests.size(), 1u);
        EXPECT_EQ(m_app->requests[0].moduleKey, u"OnSaveAs");

        // Save writes the same file again.
        std::filesystem::remove(path);
        // The file was deleted just before, so its presence afterwards proves that Save wrote it.
        m_app->OnFileSave();
        EXPECT_TRUE(std::filesystem::exists(path));

        ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
        handleMessages();
        EXPECT_TRUE(m_app->shown.empty());
        ASSERT_TRUE(m_app->GetEngineProject());
        EXPECT_EQ(dataTree(*m_app), tree);
        EXPECT_EQ(m_app->GetProjectFile(), projectPathToUrl(path.string()));
        // The next round builds a new application, so this one is taken down here in the same
        // order as in TearDown.
        m_app->StopEngine();
        m_app.reset();
    }
}

// The audio CD's playlist: what is added reaches the engine project, and a project file brings
// back the same tracks with their pauses and normalisation.
TEST_F(ProjectFiles, AnAudioCdSavedAndOpenedAgainHasTheSameTracksPausesAndNormalisation) {
    start();
    ASSERT_TRUE(m_app->StartProject(0, 1, {}, 0, STaskRequest{}));
    m_app->CreateEngineProject();
    // This reference is used until the end of the test: opening and closing projects refills and
    // empties the same playlist object.
    CPrjPlaylist& playlist = m_app->GetPrjPlaylist();
    ASSERT_TRUE(playlist.GetAudioProject());
    std::vector<std::u16string> files;
    for (const char* name : {"first song.wav", "second, song.wav", "third.wav"}) {
        const std::filesystem::path path = m_folder / name;
        // 44100 samples at the CD rate of 44100 per second last one second, which is the length of
        // 1000 checked after reopening.
        cdaudiowav::write(path, cdaudiowav::silence(44100));
        files.push_back(vanto::String::fromUTF8Bytes(path.string()).toStdU16String());
        ASSERT_TRUE(m_app->AddAudioFile(files.back()));
    }
    // A file without audio is refused and leaves nothing behind.
    const std::filesystem::path text = m_folder / "notes.txt";
    std::ofstream(text) << "words";
    EXPECT_FALSE(m_app->AddAudioFile(vanto::String::fromUTF8Bytes(text.string()).toStdU16String()));
    ASSERT_EQ(playlist.GetCount(), 3);
    EXPECT_EQ(playlist.GetAudioProject()->GetTrackCount(), 3);
    // The title comes from the file name without its extension, and the comma in it stays.
    EXPECT_EQ(vanto::String(playlist.GetEntry(1).GetTitle().c_str()).toStdString(), "second, song");
    // The three pauses differ, so a mix-up of tracks would show. Moving the third entry to the
    // front then makes the order third, first, second with pauses 2.0, 0.0 and 4.5.
    playlist.GetEntry(0).SetPause(0.0);
    playlist.GetEntry(1).SetPause(4.5);
    playlist.GetEntry(2).SetPause(2.0);
    playlist.SetPauseMode(CPlaylist::kPausePerTrack);
    playlist.SetNormalization(CPlaylist::kNormalizeManual, 87.0);
    playlist.MoveEntry(2, 0);

    const std::filesystem::path path = m_folder / "audio cd.zubprj";
    m_app->answer16 = vanto::String::fromUTF8Bytes(path.string()).toStdU16String();
    m_app->OnFileSaveAs();
    // On failure the message shows the first text the application reported, if there is one.
    ASSERT_TRUE(std::filesystem::exists(path)) << (m_app->shown.empty() ? "" : m_app->shown[0]);

    ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
    handleMessages();
    EXPECT_TRUE(m_app->shown.empty());
    EXPECT_EQ(m_app->GetProjectType(), 0);
    // The playlist is checked only after this call, the same one that connected a new project to
    // its audio project above.
    m_app->CreateEngineProject();
    ASSERT_EQ(playlist.GetCount(), 3);
    const std::vector<std::u16string> order = {files[2], files[0], files[1]};
    // The moved track took the standard pause of its new place; the others keep theirs.
    const double pauses[] = {2.0, 0.0, 4.5};
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(playlist.GetEntry(i).GetSource(), order[static_cast<std::size_t>(i)]) << i;
        EXPECT_DOUBLE_EQ(playlist.GetEntry(i).GetPause(), pauses[i]) << i;
        EXPECT_EQ(playlist.GetEntry(i).GetLength(), 1000);
    }
    EXPECT_EQ(playlist.GetPauseMode(), CPlaylist::kPausePerTrack);
    EXPECT_TRUE(playlist.IsNormalizationEnabled());
    EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), 87.0);
    // Closing the project empties the playlist.
    m_app->CloseProject();
    // The application and its playlist object live on after the project; only the entries and the
    // audio project are let go.
    EXPECT_EQ(playlist.GetCount(), 0);
    EXPECT_FALSE(playlist.GetAudioProject());
}

TEST_F(ProjectFiles, AProjectThatContinuesADiscIsOpenedAgainAsOne) {
    // Both values make the trip through the file, so a loader that always reported an imported
    // session would fail as surely as one that lost it.
    for (const bool imported : {false, true}) {
        SCOPED_TRACE(imported);
        start();
        makeDataProject();
        // The mark is set by hand, so the test needs no drive and no disc.
        m_app->MultisessionPart()->SetSessionImported(imported);
        EXPECT_FALSE(m_app->IsProjectBasedOnDisc()) << "only a loaded project is based on a disc";
        const std::filesystem::path path = m_folder / "continued.zubprj";
        m_app->answer16 = vanto::String::fromUTF8Bytes(path.string()).toStdU16String();
        m_app->OnFileSaveAs();
        ASSERT_TRUE(std::filesystem::exists(path));

        ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
        handleMessages();
        ASSERT_TRUE(m_app->GetEngineProject());
        EXPECT_EQ(m_app->MultisessionPart()->HasImportedSession(), imported);
        EXPECT_EQ(m_app->IsProjectBasedOnDisc(), imported);
        m_app->StopEngine();
        m_app.reset();
    }
}

TEST_F(ProjectFiles, AFileTheEngineCannotReadIsReportedAndTheStartGoesBack) {
    start();
    const std::filesystem::path path = m_folder / "broken.zubprj";
    std::ofstream(path) << "this is no project";
    // True only means that the request was accepted. The file is read when the queued messages are
    // handled, and the failure shows up there.
    ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
    handleMessages();
    ASSERT_EQ(m_app->shown.size(), 1u);
    EXPECT_EQ(m_app->shown[0], "Project could not be opened.");
    EXPECT_FALSE(m_app->GetEngineProject());
    EXPECT_TRUE(m_app->GetProjectFile().empty());
    // A missing file is refused the same way.
    ASSERT_TRUE(m_app->OpenProjectFile((m_folder / "missing.zubprj").string()));
    handleMessages();
    // The count includes the message of the broken file, so the missing one added exactly one
    // more.
    EXPECT_EQ(m_app->shown.size(), 2u);
    // An empty path opens nothing.
    EXPECT_FALSE(m_app->OpenProjectFile(""));
}

TEST_F(ProjectFiles, AutosaveIntervalsFollowTheirTable) {
    struct SCase {
        std::int32_t enabled;
        std::int32_t minutes;
        bool active;
        std::int32_t interval;
    };
    // The interval is held between 1 and 30 minutes: 45 gives 30, and -3 gives 1. A stored value
    // of 0 or less also switches autosave off although the enabled flag is 1. The interval is
    // still reported when autosave is off, as the case with flag 0 and 10 minutes shows.
    const SCase cases[] = {
        {1, 0, false, 1},   {1, 45, true, 30}, {1, 10, true, 10},
        {0, 10, false, 10}, {1, -3, false, 1}, {1, 1, true, 1},
    };
    start(CFeatureSet{1, 61});
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.minutes);
        m_app->WriteProfileInt(u"General", u"AutoSaveEnabled", test.enabled);
        m_app->WriteProfileInt(u"General", u"AutoSaveIntervall", test.minutes);
        EXPECT_EQ(m_app->IsAutoSaveEnabled(), test.active);
        EXPECT_EQ(m_app->GetAutoSaveInterval(), test.interval);
        // Cleared so that a timer started in the previous round can't pass for one started in this
        // round.
        m_host.timerMinutes = 0;
        m_app->StartAutoSaveTimer();
        // The main window's timer runs interval x 60000 ms; none without autosave.
        EXPECT_EQ(m_host.timerMinutes, test.active ? test.interval : 0);
    }
    // SetAutoSave limits the minutes before it stores them, also when it switches autosave off: 0
    // is stored as 1 and 99 as 30. An interval of 0 given here therefore doesn't disable autosave
    // as a stored 0 does.
    m_app->SetAutoSave(true, 0);
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AutoSaveEnabled", -1), 1);
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AutoSaveIntervall", -1), 1);
    m_app->SetAutoSave(false, 99);
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AutoSaveEnabled", -1), 0);
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AutoSaveIntervall", -1), 30);
}

TEST_F(ProjectFiles, WithoutItsFeatureAutosaveStaysOff) {
    start(CFeatureSet{1});
    m_app->WriteProfileInt(u"General", u"AutoSaveEnabled", 1);
    m_app->WriteProfileInt(u"General", u"AutoSaveIntervall", 5);
    EXPECT_FALSE(m_app->IsAutoSaveEnabled());
    // Without feature 61 the setter leaves the stored interval alone: it stays at 5 and doesn't
    // become 20.
    m_app->SetAutoSave(false, 20);
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"AutoSaveIntervall", -1), 5);
    m_app->StartAutoSaveTimer();
    EXPECT_EQ(m_host.timerMinutes, 0);
}

TEST_F(ProjectFiles, ATickWritesTheAutosaveFileAndTheTearDownClearsTheFolder) {
    start(CFeatureSet{1, 61});
    m_app->SetAutoSave(true, 5);
    makeDataProject();
    m_app->StartAutoSaveTimer();
    ASSERT_EQ(m_host.timerMinutes, 5);
    // The folder text ends with its separator, so file names are appended to it directly.
    const std::string folder = m_app->GetAutoSaveFolder();
    ASSERT_FALSE(folder.empty());
    // A stale file goes: the folder holds one autosave at most.
    std::ofstream(folder + "old.zubprj") << "old";

    // A tick of another timer is not ours.
    EXPECT_FALSE(m_app->OnAutoSaveTimer(m_host.autoSaveTimerId + 1));
    EXPECT_FALSE(std::filesystem::exists(folder + "autosave.zubprj"));
    EXPECT_TRUE(m_app->OnAutoSaveTimer(m_host.autoSaveTimerId));
    EXPECT_TRUE(std::filesystem::exists(folder + "autosave.zubprj"));
    EXPECT_FALSE(std::filesystem::exists(folder + "old.zubprj"));
    // The timer runs again; the project keeps no file of its own and stays as it was.
    EXPECT_EQ(m_host.timerMinutes, 5);
    EXPECT_TRUE(m_app->GetProjectFile().empty());
    // The session report names the target file before the save and confirms it afterwards.
    const std::string report = m_app->GetSessionReport().ToString();
    EXPECT_NE(report.find("doing autosave to: " + folder + "autosave.zubprj"), std::string::npos);
    EXPECT_NE(report.find("autosave done"), std::string::npos);

    // The autosave is a project file like any other.
    const std::vector<std::string> tree = dataTree(*m_app);
    ASSERT_TRUE(m_app->OpenProjectFile(folder + "autosave.zubprj"));
    handleMessages();
    EXPECT_EQ(dataTree(*m_app), tree);

    // A normal end clears the folder.
    for (const SGuiStep& step : m_app->MakeGuiSequence().tearDown) {
        if (std::string(step.name) == "autosave folder") {
            step.run();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "autosave.zubprj"));
}

TEST_F(ProjectFiles, APageThatMustNotBeLeftStopsTheAutosave) {
    start(CFeatureSet{1, 61});
    m_app->SetAutoSave(true, 5);
    makeDataProject();
    // A page that could be discarded but doesn't allow saving. It counts the calls of BeforeSave,
    // to show that the refusal comes before the page is asked to prepare.
    class CBusyPage : public IMainPage {
    public:
        bool MayDiscard() override { return true; }
        bool MaySave() override { return false; }
        void BeforeSave() override { ++hooks; }
        int hooks = 0;
    } page;
    m_host.current = &page;
    m_app->StartAutoSaveTimer();
    // The tick counts as handled although nothing is written, because the timer id was the right
    // one.
    EXPECT_TRUE(m_app->OnAutoSaveTimer(m_host.autoSaveTimerId));
    EXPECT_FALSE(std::filesystem::exists(m_app->GetAutoSaveFolder() + "autosave.zubprj"));
    EXPECT_EQ(page.hooks, 0);
    EXPECT_EQ(m_host.timerMinutes, 5);
    // The page is a local of this test, while the host lives on into TearDown, so the host must
    // let go of it here.
    m_host.current = nullptr;
}

TEST_F(ProjectFiles, ABackupFileIsChosenInTheFolderOfTheStartPath) {
    start();
    std::u16string path = u"kept";
    // An empty answer stands for a dialog closed without a choice: the call returns false and
    // leaves the caller's path as it was.
    m_app->answer16 = u"";
    EXPECT_FALSE(m_app->BrowseForBackupFile(u"/home/u/backups/last.zubbak", u"", path));
    EXPECT_EQ(path, u"kept");
    ASSERT_EQ(m_app->requests.size(), 1u);
    // This reference points into the vector and holds only until the next dialog adds a request,
    // which may move the elements. The second request is therefore read by its index.
    const kelvat::SFileRequest& first = m_app->requests[0];
    // The empty title passed in is replaced by this default; the second call shows that a given
    // title is kept.
    EXPECT_EQ(first.title, u"Select Backup File");
    // The start path is cut after its last slash, so the dialog gets the folder and not the file
    // name.
    EXPECT_EQ(first.initialPath, u"/home/u/backups/");
    EXPECT_EQ(first.filterText, u"Quilmont Backup Files (*.zubbak)|*.zubbak|All Files|*.*||");
    EXPECT_EQ(first.moduleKey, u"OnFileOpen");
    m_app->answer16 = u"/media/disc/set #2.zubbak";
    EXPECT_TRUE(m_app->BrowseForBackupFile(u"set.zubbak", u"Restore from", path));
    EXPECT_EQ(path, u"/media/disc/set #2.zubbak");
    EXPECT_EQ(m_app->requests[1].title, u"Restore from");
    // A start path without a folder is taken whole.
    EXPECT_EQ(m_app->requests[1].initialPath, u"set.zubbak");
}

// A backup file, in any letter case, and with the encrypted discs' feature an encrypted disc's
// archive start the restore with the file as its backup; without the feature the archive is
// a file no task opens.
TEST_F(ProjectFiles, BackupFilesAndEncryptedDiscArchivesOpenInTheRestore) {
    struct SCase {
        bool encryptedDiscs;
        const char* name;
        bool restores;
    };
    const SCase cases[] = {
        {false, "Daily.001.zubbak", true},
        {false, "DAILY.ZUBBAK", true},
        {true, "Image 16.12.2026 05-03.zubsec", true},
        {true, "IMAGE.ZUBSEC", true},
        {false, "Image.zubsec", false},
    };
    for (const SCase& c : cases) {
        // Feature 50 is the one that opens encrypted disc archives. Backup files need no feature
        // beyond the basic set.
        start(c.encryptedDiscs ? CFeatureSet{1, 50} : CFeatureSet{1});
        const std::filesystem::path path = m_folder / c.name;
        // The content is the same in each round, so the different outcomes come from the file name
        // and the feature set alone.
        std::ofstream(path) << "ZUBSECURE and more";
        ASSERT_TRUE(m_app->OpenProjectFile(path.string()));
        handleMessages();
        if (c.restores) {
            // Type 16 is the restore, which receives the opened file as its archive path.
            EXPECT_EQ(m_app->GetProjectType(), 16) << c.name;
            EXPECT_EQ(m_app->GetArchivePath().toStdString(), path.string()) << c.name;
            // The message part is evaluated only when the check fails, and then the list has a
            // first element to show.
            EXPECT_TRUE(m_app->shown.empty()) << c.name << ": " << m_app->shown.front();
        } else {
            EXPECT_NE(m_app->GetProjectType(), 16) << c.name;
            // The refused archive gives the same single message as a project file that can't be
            // read.
            ASSERT_EQ(m_app->shown.size(), 1u) << c.name;
            EXPECT_EQ(m_app->shown[0], "Project could not be opened.");
        }
        m_app->StopEngine();
        m_app.reset();
    }
}

}  // namespace
