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

// Borrows the text, so a caller that gets an owned string from a getter wraps it in an adopting
// Ref, whose temporary lives until this call has returned. A null string and an empty one both
// give "", so a comparison with "" cannot tell a missing label from an empty one.
std::string utf8(vorx::IString* text) {
    return text ? vanto::String(text->GetWideText(), text->GetLength()).toStdString() : "";
}

// "name" lines of a data directory's tree, sorted; directories end in "/".
void listData(vorx::IDataDirectory* dir, const std::string& prefix,
              std::vector<std::string>& lines) {
    // adopt takes over the reference the call hands out, so nothing here is released by hand. A
    // directory without an enumerator simply adds no lines.
    auto children = vorx::Ref<vorx::IEnum>::adopt(dir->EnumerateChildren(7));
    while (children && children->HasMore()) {
        // The cast relies on Next having been asked for kIdDataNode; the id and the type of the
        // cast must change together.
        auto node = vorx::Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        const std::string name =
            prefix + utf8(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
        // Whether a node is a directory is decided by asking it for the directory view; a null
        // answer means a file. A directory adds its own line first and then passes that line on as
        // the prefix, so b.jpg in sub gives "sub/" and "sub/b.jpg", and an empty directory still
        // shows up.
        if (auto sub = vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            lines.push_back(name + "/");
            listData(sub.get(), name + "/", lines);
        } else {
            lines.push_back(name);
        }
    }
}

// A project without a data component gives the same empty list as one with an empty tree. A test
// that has to tell the two apart checks DataComponent() itself.
std::vector<std::string> dataTree(const CKelvadApp& app) {
    std::vector<std::string> lines;
    const auto data = app.DataComponent();
    if (!data) {
        return lines;
    }
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    listData(root.get(), "", lines);
    // Sorting makes the result independent of the order the engine enumerates in. The order is by
    // bytes, so expected lists must be written that way: capitals before small letters, and "sub/"
    // before "sub/b.jpg".
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Gives each test the installed engine and a page host that outlives the application, as the host
// belongs to the fixture and the application is a local of the test body. The deleter of
// ProjectAppPtr only deletes the object, so a test that calls start() ends with StopEngine(),
// which closes the project and runs the tear-down steps.
class ProjectEngineTest : public ::testing::Test {
protected:
    void SetUp() override { vorx::engine::install(); }

    // The arguments are parsed inside makeProjectApp, before the engine starts, but no project is
    // started here: a test that passes some calls StartRequestedProject() afterwards. The
    // recording pages and the host are in place before any flow can be built.
    ProjectAppPtr start(std::vector<std::string> arguments = {}) {
        ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild(), std::move(arguments));
        recording::registerAll(*app);
        app->SetMainPageHost(&host);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(app->StartEngine());
        return app;
    }

    CHost host;
};

// One application goes through all the types in turn, so every start after the first also replaces
// the project of the type before it. Nothing marks these projects as changed, so no question gets
// in the way.
TEST_F(ProjectEngineTest, ANewDataProjectGetsTheTypesLabelAndSubType) {
    struct SCase {
        std::int32_t type;
        std::string label;
        std::string subType;
        std::int32_t multisessionValue;
    };
    // The sub-types are expected in small letters. A sub-type does not imply a multisession value
    // of 1: type 18 has one and still expects 0, while type 2 expects "project.subtype.mp3"
    // together with 1.
    const SCase cases[] = {
        {1, "My Files", "", 0},
        {2, "My MP3 Files", "project.subtype.mp3", 1},
        {8, "My Music", "project.subtype.pp.music", 1},
        {13, "My WMA Files", "project.subtype.pp.wma", 1},
        {14, "DVD-Video", "project.subtype.pp.video_ts", 1},
        {18, "My Files", "project.subtype.pp.expert.data", 0},
        {27, "Blu-ray Video", "project.subtype.pp.bdmv.data", 1},
        {29, "My Disc", "", 0},
        {31, "My Music Files", "project.subtype.pp.multiformatCD", 1},
        {32, "My Files", "project.subtype.pp.discspanning.data", 1},
        {34, "My Files", "project.subtype.pp.crypted.data", 1},
    };
    const ProjectAppPtr app = start();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        // StartProject only selects the type and its flow; with no project handed in, the engine
        // object appears with the CreateEngineProject call that follows. The assertion is fatal
        // because the lines below dereference what these two calls leave behind.
        ASSERT_TRUE(app->StartProject(c.type, 1, {}, 0, STaskRequest{}));
        app->CreateEngineProject();
        ASSERT_TRUE(app->GetEngineProject());
        EXPECT_EQ(app->GetEngineProject()->GetProjectKind(), vorx::kProjectData);
        const auto data = app->DataComponent();
        ASSERT_TRUE(data);
        EXPECT_EQ(utf8(vorx::Ref<vorx::IString>::adopt(data->GetLabel()).get()), c.label);
        EXPECT_EQ(app->GetEngineProjectSubType(app->GetEngineProject().get()), c.subType);
        const auto multisession = app->MultisessionPart();
        ASSERT_TRUE(multisession);
        EXPECT_EQ(multisession->GetMultisessionValue(), c.multisessionValue);
        EXPECT_FALSE(multisession->HasImportedSession());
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
    // The type 5 project of the loop above was still there, so the null project below also shows
    // that starting a type without an engine project lets go of the previous one.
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
    // The folder has a fixed name, so what an interrupted earlier run left behind is cleared
    // first; a stray file in photos would turn up in the tree.
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "photos" / "sub");
    std::ofstream(folder / "photos" / "a.jpg") << "a";
    std::ofstream(folder / "photos" / "sub" / "b.jpg") << "b";
    std::ofstream(folder / "notes.txt") << "n";
    const stdfs::path list = folder / "list.txt";
    // The unnamed stream is closed at the end of this statement, so the list is complete on disk
    // before the application reads it. Its last entry, gone.txt, is never created and is expected
    // to be passed over without stopping the rest.
    std::ofstream(list) << (folder / "photos").string() << "\n"
                        << (folder / "notes.txt").string() << "\n"
                        << (folder / "gone.txt").string() << "\n";
    const ProjectAppPtr app = start({"-datacd", list.string()});
    ASSERT_TRUE(app->StartRequestedProject());
    ASSERT_EQ(app->GetProjectType(), 1);
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeNew);
    // Entering the first page makes the engine project, which takes the files.
    app->CreateEngineProject();
    // The listed folder itself does not appear: photos/a.jpg becomes "a.jpg" and photos/sub keeps
    // its level as "sub/", next to the singly listed notes.txt.
    EXPECT_EQ(dataTree(*app),
              (std::vector<std::string>{"a.jpg", "notes.txt", "sub/", "sub/b.jpg"}));
    // The command line's request starts once: a later task command starts its own type.
    ASSERT_TRUE(app->OnTaskCommand(32786));
    app->OnIdle(0);
    // The new type is waited for with events running, not read straight after the command. Type 3
    // here, and not 1 again, shows that the request of the command line is used up.
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor([&] { return app->GetProjectType() == 3; }));
    // Once per run: the next data project starts empty.
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    EXPECT_TRUE(dataTree(*app).empty());
    app->StopEngine();
    stdfs::remove_all(folder);
}

TEST_F(ProjectEngineTest, ADataCdListTakesEveryFileUnderTheNameItHas) {
    // Every character but '/' is an ordinary name character here, also those a name mask
    // gives a meaning.
    const std::vector<std::string> names = {
        "plain.txt",
        "with  two spaces .txt",
        "back\\slash.txt",
        "ends in backslash\\",
        "\"double\" and 'single' quotes.txt",
        "\xC3\x84pfel \xE2\x82\xAC \xF0\x9F\x8E\xB5.txt",
        "[draft] star*question?.txt",
    };
    // The process id keeps test programs that run side by side out of each other's folder.
    const stdfs::path folder =
        stdfs::path(::testing::TempDir()) / ("kelvad-datacd-names-" + std::to_string(::getpid()));
    stdfs::remove_all(folder);
    stdfs::create_directories(folder);
    std::ofstream list(folder / "list.txt");
    for (const std::string& name : names) {
        std::ofstream(folder / name) << name;
        // Each path is written raw, one per line, without quoting or escaping, so blanks, quotes
        // and a backslash at the end have to survive the reading of the list as they are.
        list << (folder / name).string() << "\n";
    }
    // Siblings that a name read as a mask would take in its place.
    std::ofstream(folder / "backslash.txt") << "other";
    // As a mask, "[draft] star*question?.txt" fits this file: the bracket takes the "d", the star
    // one blank and the question mark the other. Likewise "back\slash.txt" with its backslash
    // taken as an escape is "backslash.txt".
    std::ofstream(folder / "d star question .txt") << "other";
    // Unlike the unnamed streams above, this one stays open through the loop; without the close
    // its buffered lines might not be in the file when the application reads it.
    list.close();
    const ProjectAppPtr app = start({"-datacd", (folder / "list.txt").string()});
    ASSERT_TRUE(app->StartRequestedProject());
    app->CreateEngineProject();
    // The two siblings and list.txt lie in the same folder but are not listed, so they must be
    // missing from the tree.
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dataTree(*app), expected);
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
    // A fresh application for each case, since the command line is taken once, before the engine
    // starts. The test creates none of these files: the type follows from the name alone.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ProjectAppPtr app = start({"-open", c.file});
        std::vector<std::string> opened;
        // Set before the start, so that the message finds it. It only notes the path, which is why
        // the type of a project file is still expected to be -1 afterwards.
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
            // There is no event to wait for when nothing should come, so pending events get a turn
            // before the list is checked to be empty.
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
    // With the host disabled even opening is refused, though the project is the same as a line
    // earlier; it is switched back on for the rest of the test.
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
    // Starting another type puts the same question as ConfirmNewProject, and No leaves both the
    // type and the project in place.
    EXPECT_FALSE(app->StartProject(3, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(app->GetProjectType(), 1);
    app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(app->ConfirmNewProject());
    EXPECT_FALSE(app->IsProjectModified());
    // Three questions: the refused confirm, the refused start of type 3 and the confirm answered
    // Yes. The first confirm, on the unchanged project, added none.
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

namespace {

// The start blocks of an image's sessions as xorriso lists them.
std::vector<std::int64_t> sessionStarts(const std::string& image) {
    // Stays empty when the command cannot be run or prints no session line, so the caller checks
    // the count before it uses an index.
    std::vector<std::int64_t> starts;
    const std::string command = "xorriso -indev stdio:'" + image + "' -toc 2>/dev/null";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            int number = 0;
            long long start = 0;
            // A blank in the format matches any run of blanks, including none, so the column
            // padding does not matter. A line such as "ISO session  :   2 ,   416 , ..." gives
            // 416; lines that do not yield both numbers are skipped.
            if (std::sscanf(line, "ISO session : %d , %lld", &number, &start) == 2) {
                starts.push_back(start);
            }
        }
        ::pclose(p);
    }
    return starts;
}

TEST_F(ProjectEngineTest, TheLastSessionOfAMultisessionImageIsImported) {
    if (std::system("command -v xorriso >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xorriso is not installed";
    }
    const stdfs::path folder = stdfs::path(::testing::TempDir()) / "kelvad-multisession";
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "first");
    stdfs::create_directories(folder / "second" / "deep");
    std::ofstream(folder / "first" / "one.txt") << "one";
    std::ofstream(folder / "second" / "two.txt") << "two";
    std::ofstream(folder / "second" / "deep" / "d.txt") << "d";
    const std::string image = (folder / "disc.img").string();
    // Both rounds write to the same image: the first makes its first session and the second adds
    // another, which works because "-close off" leaves the image open. Mapping the folder to "/"
    // puts its files at the root, without "first" or "second" in their paths.
    for (const char* part : {"first", "second"}) {
        const std::string command = "xorriso -dev stdio:'" + image +
                                    "' -joliet on -volid SECOND -map '" + (folder / part).string() +
                                    "' / -commit -close off >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::vector<std::int64_t> starts = sessionStarts(image);
    // Fatal, because both start blocks are used by index below.
    ASSERT_EQ(starts.size(), 2u);
    const ProjectAppPtr app = start();
    ASSERT_TRUE(app->StartProject(1, 2, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    // An audio track after the data track of the last session is passed over.
    std::vector<std::vector<CKelvadApp::SDiscTrack>> sessions = {
        {{starts[0], 2048, true}}, {{starts[1], 2048, true}, {starts[1] + 500, 2352, false}}};
    // The import has to pick the data track at starts[1]: the first session alone would lack
    // two.txt and deep/, and the audio track 500 blocks further on holds no file system.
    ASSERT_TRUE(app->ImportLastSession("file://" + image, sessions));
    // The second session holds the first one's files too, as xorriso carries them over.
    EXPECT_EQ(dataTree(*app),
              (std::vector<std::string>{"deep/", "deep/d.txt", "one.txt", "two.txt"}));
    EXPECT_FALSE(app->IsFreshProject());
    EXPECT_TRUE(app->MultisessionPart()->HasImportedSession());
    // A disc whose only track is audio leaves the project as it is.
    EXPECT_FALSE(app->ImportLastSession("file://" + image, {{{0, 2352, false}}}));
    app->StopEngine();
    stdfs::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(ProjectEngineTest, ALoadedProjectStartsTheTypeOfItsKind) {
    const ProjectAppPtr app = start();
    // An audio project handed in with the data-disc type starts the audio type and is kept.
    vorx::IInterface* made = nullptr;
    // The entry point hands out a reference through the pointer, which the adopting Ref in the
    // next statement takes over. The pointer is set back to null before it is used for the data
    // project.
    ASSERT_TRUE(app->GetEngine().Entries().Project_CreateAudioProject(vorx::kIdProject, &made));
    const auto audio = vorx::query<vorx::IProject>(vorx::Ref<vorx::IInterface>::adopt(made).get(),
                                                   vorx::kIdProject);
    ASSERT_TRUE(app->StartProject(1, 1, audio, 0, STaskRequest{}));
    EXPECT_EQ(app->GetProjectType(), 0);
    EXPECT_EQ(app->GetEngineProject().get(), audio.get());
    // With a project already handed in, this call must keep it and not put a new one in its place;
    // comparing the pointers shows that.
    app->CreateEngineProject();
    EXPECT_EQ(app->GetEngineProject().get(), audio.get());
    // A data project's sub-type names its type, whatever type the caller asked for.
    made = nullptr;
    ASSERT_TRUE(app->GetEngine().Entries().Project_CreateDataProject(vorx::kIdProject, &made));
    const auto data = vorx::query<vorx::IDataProject>(
        vorx::Ref<vorx::IInterface>::adopt(made).get(), vorx::kIdDataProject);
    // Written in mixed case on purpose of the lookup: type 34 is found although the table of the
    // first test has this sub-type in small letters.
    data->SetSubType(app->MakeEngineString(u"Project.SubType.PP.Crypted.Data").get());
    ASSERT_TRUE(app->StartProject(0, 1, vorx::query<vorx::IProject>(data.get(), vorx::kIdProject),
                                  0, STaskRequest{}));
    EXPECT_EQ(app->GetProjectType(), 34);
    // The message of a type to start: type in the low, parameter in the high half.
    app->OnIdle(0);
    // (1 << 16) | 3 is 65539: the low half gives type 3, the high half parameter 1.
    app->PostAppMessage(kAppMsgStartProjectType, (1 << 16) | 3, 0);
    ASSERT_TRUE(vanto::gui::win32::testing::waitFor([&] { return app->GetProjectType() == 3; }));
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeNew);
    app->StopEngine();
}

TEST_F(ProjectEngineTest, WithoutTheStartPageTheFlowBeginsAtTheFirstIndex) {
    // The engine is never started in this test, as only the pages of the flow are looked at; for
    // the same reason there is no StopEngine at the end.
    const ProjectAppPtr app = makeProjectApp(CFeatureSet{1, 47, 48});
    recording::registerAll(*app);
    app->SetMainPageHost(&host);
    ASSERT_TRUE(app->StartProject(3, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(recording::nameOf(host.pages.at(0)), "CInsertForCopy(0)");
    EXPECT_EQ(host.shown.back(), 0);
    // A start with parameter 0 builds the flow and shows the start page.
    const ProjectAppPtr other = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*other);
    CHost second;
    other->SetMainPageHost(&second);
    ASSERT_TRUE(other->StartProject(3, 0, {}, 0, STaskRequest{}));
    EXPECT_EQ(second.pages.size(), 5u);
    EXPECT_EQ(second.shown.back(), 0);
}

}  // namespace

namespace {

TEST_F(ProjectEngineTest, ANodeOfTheDataTreeIsFoundByItsPathAndSeenThroughTheAskedView) {
    const ProjectAppPtr app = start();
    // Before any project is started, both lookups must answer with null and not fail.
    EXPECT_FALSE(app->GetProjectNodeProperty(vanto::String(u"/"), vorx::kIdDataNode))
        << "no project";
    EXPECT_FALSE(app->GetFsOptionsObject());
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    const auto data = app->DataComponent();
    ASSERT_TRUE(data);
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    // Returns an owning reference; the temporaries made from it in the calls below live until the
    // call they are passed to has ended.
    const auto name = [&](const char16_t* text) {
        return app->MakeEngineString(std::u16string(text));
    };
    const auto docs = vorx::Ref<vorx::IDataDirectory>::adopt(
        root->CreateDirectory(name(u"Docs 1").get(), name(u"Docs 1").get(), nullptr));
    ASSERT_TRUE(docs);
    // The node is made in the tree only; the test puts no file on disk for it.
    ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(docs->AddFile(
        name(u"nötes.txt").get(), name(u"nötes.txt").get(), name(u"null:").get(), 3)));
    struct SCase {
        const char16_t* address;
        std::int32_t property;
        const char* found;  // the node's name, nullptr for none
    };
    // "/" and "" both lead to the root, whose name is empty. A slash after a directory is allowed,
    // but an empty step in the middle, a path that goes on below a file and a path without the
    // leading slash find nothing.
    const SCase cases[] = {
        {u"/Docs 1/nötes.txt", vorx::kIdDataNode, "nötes.txt"},
        {u"/Docs 1/", vorx::kIdDataDirectory, "Docs 1"},
        {u"/", vorx::kIdDataDirectory, ""},
        {u"", vorx::kIdDataNode, ""},
        {u"/Docs 1/nötes.txt", vorx::kIdDataDirectory, nullptr},  // a file is no directory
        {u"/docs 1/nötes.txt", vorx::kIdDataNode, nullptr},       // names compare exactly
        {u"/Docs 1/nötes.txt/more", vorx::kIdDataNode, nullptr},
        {u"/Docs 1//nötes.txt", vorx::kIdDataNode, nullptr},
        {u"Docs 1", vorx::kIdDataNode, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(vanto::String(c.address).toUTF8().toStdString());
        const auto object = app->GetProjectNodeProperty(vanto::String(c.address), c.property);
        // nullptr stands for "nothing found" and is not the same as "", which is the root found
        // under its empty name.
        if (!c.found) {
            EXPECT_FALSE(object);
            continue;
        }
        // The object comes back in the view that was asked for, perhaps the directory one, so the
        // node view is queried again to read the name.
        const auto node = vorx::query<vorx::IDataNode>(object.get(), vorx::kIdDataNode);
        ASSERT_TRUE(node);
        EXPECT_EQ(utf8(vorx::Ref<vorx::IString>::adopt(node->GetName()).get()), c.found);
    }
    // The file-system option pages work on the data part: what they set is the project's.
    const auto options = app->GetFsOptionsObject();
    ASSERT_TRUE(options);
    // Cleared first, so that the count of 1 read from the data part can only come from the file
    // system added through the options object.
    options->ClearFilesystems();
    ASSERT_TRUE(options->AddFileSystem(name(u"UDF 2.50").get()));
    EXPECT_EQ(data->GetFilesystemCount(), 1);
    // An audio project has none (its data part is not chosen on those pages).
    ASSERT_TRUE(app->StartProject(0, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    EXPECT_FALSE(app->GetFsOptionsObject());
    EXPECT_FALSE(app->GetProjectNodeProperty(vanto::String(u"/"), vorx::kIdDataNode));
    app->StopEngine();
}

}  // namespace
