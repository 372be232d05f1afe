// The page services that reach the engines: engine objects by name, the data project's populator
// object, the audio file filters with playlists, the movie-disc engine's codecs and log, and the
// troubleshooting window.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "moviedisc/handler/CindervoxError.h"
#include "moviedisc/handler/MovieDiscHandler.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Objects.h"
#include "vorx/Populate.h"
#include "vorx/Video.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace {

namespace stdfs = std::filesystem;

// Converts to a UTF-8 std::string, so that engine texts can be compared with plain literals,
// searched with the standard string functions and printed when a check fails.
std::string s(const vanto::String& text) {
    return text.toUTF8().toStdString();
}

// Reads in binary mode so that line ends stay as they were written. A file that cannot be opened
// gives an empty string, so a check for text that must be present fails in that case.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An application object with the engine started and the recording pages installed; the
// engine stops when it goes.
class CStartedApp {
public:
    // The comma expression makes install() run before makeProjectApp() within the same
    // initializer. StartEngine() is checked with EXPECT because the fatal ASSERT macros cannot be
    // used in a constructor, so a test body still runs after a failed start.
    explicit CStartedApp(CFeatureSet features = CFeatureSet::ThisBuild())
        : m_app((vorx::engine::install(), makeProjectApp(std::move(features)))) {
        recording::registerAll(*m_app);
        m_app->SetMainPageHost(&m_host);
        EXPECT_TRUE(m_app->StartEngine());
    }
    // The engine is stopped while the application and the host still exist, and the host is
    // detached after that. The members are destroyed only when this body has finished.
    ~CStartedApp() {
        m_app->StopEngine();
        m_app->SetMainPageHost(nullptr);
    }
    // Gives a non-const pointer from a const object, which is why the tests can declare the
    // wrapper const and still start and close projects through it.
    CProjectTestApp* operator->() const { return m_app.get(); }

private:
    // Declared before m_app on purpose of lifetime: members are destroyed in reverse order, so the
    // host outlives the application that was given its address.
    recording::CHost m_host;
    ProjectAppPtr m_app;
};

// An object is made only if three things hold together: the engine runs, the name is registered,
// and the object has the interface asked for. The test takes away one of them at a time and
// expects an empty result.
TEST(PageServicesEngine, EngineObjectsComeByTheNameTheirKindIsRegisteredUnder) {
    vorx::engine::install();
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    // Without the engine nothing is made.
    EXPECT_FALSE(app->CreateEngineObject("test.app.options", vorx::kIdOptions));
    ASSERT_TRUE(app->StartEngine());
    // The engine now runs but the name is still unknown, which separates this case from the one
    // before the start.
    EXPECT_FALSE(app->CreateEngineObject("test.app.options", vorx::kIdOptions));
    vorx::registerNamedObject("test.app.options",
                              [] { return static_cast<vorx::IInterface*>(vorx::makeOptions()); });
    const auto options = app->CreateEngineObject("test.app.options", vorx::kIdOptions);
    ASSERT_TRUE(options);
    EXPECT_TRUE(vorx::query<vorx::IOptions>(options.get(), vorx::kIdOptions));
    // An object without the interface asked for gives none.
    EXPECT_FALSE(app->CreateEngineObject("test.app.options", vorx::kIdProject));
    EXPECT_FALSE(app->CreateEngineObject("audio.filter.unknown", vorx::kIdOptions));
    vorx::registerNamedObject("test.app.options", nullptr);
    app->StopEngine();
}

TEST(PageServicesEngine, TheProductsKeyAndTheImagesFolder) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    EXPECT_EQ(app->GetRegistryKeyText(), "Software\\Quilmont\\Quilmont Tarnwell Suite 2017");
    EXPECT_EQ(s(app->GetAppImagesFolder()), "");
    ASSERT_TRUE(app->StartEngine());
    EXPECT_EQ(app->GetAppImagesFolder(), app->GetFolder(0, 28));
    // The comparison above would also hold if both folders were empty, so this check is needed to
    // show that a real path came back.
    EXPECT_NE(s(app->GetAppImagesFolder()), "");
    app->StopEngine();
}

// The object is there from CreateEngineProject() to CloseProject(). Starting the project alone is
// not what the test relies on, so the engine project is created explicitly before the object is
// asked for.
TEST(PageServicesEngine, ADataProjectKeepsTheManagersPopulatorObjectUntilItCloses) {
    const CStartedApp app;
    EXPECT_FALSE(app->GetTaskEngineObject());
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    // This reference keeps the object itself alive past CloseProject(). The last check therefore
    // shows that the application has let go of it, not that the object was destroyed.
    const vorx::Ref<vorx::IInterface> object = app->GetTaskEngineObject();
    ASSERT_TRUE(object);
    EXPECT_TRUE(vorx::query<vorx::ILocatorTranslator>(object.get(), vorx::kIdLocatorTranslator));
    app->CloseProject();
    EXPECT_FALSE(app->GetTaskEngineObject());
}

TEST(PageServicesEngine, VideoCdProjectsGetTheSimpleVideoPartOfTheirStandard) {
    const CStartedApp app;
    // Pairs each project type with the standard expected of it, 6 with Video CD and 7 with Super
    // Video CD, and runs both through the same application object.
    for (const auto& [type, standard] : {std::pair{6, vorx::VideoCDStandard::kVideoCD},
                                         std::pair{7, vorx::VideoCDStandard::kSuperVideoCD}}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(app->StartProject(type, 1, {}, 0, STaskRequest{}));
        app->CreateEngineProject();
        // The component is fetched by name and interface id, then queried once more to get a typed
        // reference whose GetOptions() can be called.
        const auto part = vorx::query<vorx::ISimpleVideoComponent>(
            app->GetProjectComponent("SimpleVideo", vorx::kIdSimpleVideoComponent).get(),
            vorx::kIdSimpleVideoComponent);
        ASSERT_TRUE(part);
        const auto options = vorx::Ref<vorx::IVideoCDOptions>::adopt(part->GetOptions());
        EXPECT_EQ(options->GetStandard(), int32_t(standard));
        // The engine project as a whole has to offer the simple video interface too, not just the
        // component inside it.
        EXPECT_TRUE(vorx::query<vorx::ISimpleVideoProject>(app->GetEngineProject().get(),
                                                           vorx::kIdSimpleVideoProject));
        // Closes the project so that the next type starts without the engine project of this one.
        app->CloseProject();
    }
}

TEST(PageServicesEngine, TheImageFileOfADiscImageProjectIsKeptAsTheEngineLocator) {
    // The test needs a real image, which the external xorriso tool makes. The shell's command -v
    // returns a status other than 0 when the tool is not found, and the test is then skipped
    // instead of failing.
    if (std::system("command -v xorriso >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xorriso is not installed";
    }
    const CStartedApp app;
    // The names contain a space, "#" and "%", characters with a meaning of their own in URL-like
    // texts. They show whether the path survives being turned into a locator and back.
    const stdfs::path folder = stdfs::path(::testing::TempDir()) / "image source #1";
    stdfs::create_directories(folder / "files");
    std::ofstream(folder / "files" / "a.txt") << "a";
    const std::string image = (folder / "disc 50%.iso").string();
    // The single quotes keep the shell from splitting the paths at the space or reading "#" as the
    // start of a comment. The stdio: prefix makes xorriso write to a file instead of a drive.
    ASSERT_EQ(std::system(("xorriso -outdev stdio:'" + image + "' -map '" +
                           (folder / "files").string() + "' / -commit >/dev/null 2>&1")
                              .c_str()),
              0);
    // A data project has no image part.
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    // A refused source also leaves the stored one empty, as the next line checks.
    EXPECT_FALSE(app->SetDiscImageSource(image));
    EXPECT_EQ(app->GetDiscImageSource(), "");
    ASSERT_TRUE(app->StartProject(4, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    // The project type is right this time but the file is plain text, so the refusal comes from
    // the file and not from a missing image part.
    EXPECT_FALSE(app->SetDiscImageSource((folder / "files" / "a.txt").string()));
    ASSERT_TRUE(app->SetDiscImageSource(image));
    // The stored text is a locator and need not look like the path that went in, so it is
    // converted back to a local path before the two are compared.
    EXPECT_EQ(vorx::engine::localPathOf(app->GetDiscImageSource()), image)
        << app->GetDiscImageSource();
    stdfs::remove_all(folder);
}

// Walks one project through a restart and then through both forms of release, checking at each
// step what is kept and what is dropped.
TEST(PageServicesEngine, ARestartedTaskIsFreshAndTheReleasedObjectsAreGone) {
    const CStartedApp app;
    // With no project open there is nothing to restart, and the call reports that by returning
    // false.
    EXPECT_FALSE(app->RestartProject());
    const auto module = std::make_shared<recording::CModuleManager>(1, 0, -1);
    // Registers the manager directly for type 2, so that there is a listener for the modified mark
    // without a module factory.
    app->RegisterWxProjectManager(2, module);
    ASSERT_TRUE(app->StartProject(2, 1, {}, 0, STaskRequest{}));
    app->CreateEngineProject();
    // The hosted module's manager hears the mark too.
    app->SetModified(true);
    EXPECT_TRUE(app->IsProjectModified());
    EXPECT_TRUE(module->modified);
    // Set before the restart and taken after it, to show that a file path waiting to be used is
    // not lost with the old project.
    app->SetPendingFilePath(u"/home/u/kept.iso");
    // Holding this reference keeps the old engine project alive. Its address cannot be given to
    // the new one, so the comparison of the two pointers further down is reliable.
    const vorx::Ref<vorx::IProject> before = app->GetEngineProject();
    ASSERT_TRUE(app->RestartProject());
    EXPECT_EQ(app->GetCurrentProjectType(), 2);
    EXPECT_FALSE(app->IsProjectModified());
    // The restart brings back the task but not its engine project; that has to be created again
    // before it can be used.
    EXPECT_FALSE(app->IsEngineProjectCreated());
    app->CreateEngineProject();
    EXPECT_NE(app->GetEngineProject().get(), before.get());
    EXPECT_EQ(app->TakePendingFilePath(), u"/home/u/kept.iso");
    // The short form keeps the engine project, the full form lets go of it too.
    ASSERT_TRUE(app->GetProjectState().volume);
    app->ReleaseProjectObjects(false);
    EXPECT_FALSE(app->GetProjectState().volume);
    EXPECT_TRUE(app->GetEngineProject());
    app->ReleaseProjectObjects(true);
    EXPECT_FALSE(app->GetEngineProject());
    EXPECT_FALSE(app->GetDiscImageCreator());
}

// The first argument of GetAudioFileFilter() asks for playlists and the second for the summary
// entries. Playlists appear only if they are asked for and feature 27 is on, so both feature sets
// go through the same calls.
TEST(PageServicesEngine, AudioFiltersNamePlaylistsOnlyWithTheFeatureAndWhenAskedFor) {
    for (const bool feature : {false, true}) {
        const CStartedApp app(feature ? CFeatureSet{1, 27} : CFeatureSet{1});
        const std::string plain = s(app->GetAudioFileFilter(false, false));
        const std::string withLists = s(app->GetAudioFileFilter(true, false));
        // The decodable formats (the engine's audio plug-ins) come first in both.
        EXPECT_EQ(withLists.rfind(plain, 0), 0u) << withLists;
        EXPECT_EQ(plain.find("Playlist"), std::string::npos);
        if (!feature) {
            EXPECT_EQ(withLists, plain);
            EXPECT_EQ(s(app->GetAudioExtensionList(true)), s(app->GetAudioExtensionList(false)));
        } else {
            // Everything after the plain part has to be the playlist entries and nothing else, in
            // this order.
            EXPECT_EQ(withLists.substr(plain.size()),
                      "m3u Playlist|*.m3u|m3u8 Playlist|*.m3u8|wpl Playlist|*.wpl|"
                      "xml Playlist|*.xml|txt Playlist|*.txt|xspf Playlist|*.xspf|"
                      "pls Playlist|*.pls|");
            const std::string list = s(app->GetAudioExtensionList(true));
            // The expected ending is 38 characters long, so the cut has to change along with the
            // text if a playlist format is added. The formats before it depend on the audio
            // plug-ins and are left out of the comparison.
            EXPECT_EQ(list.substr(list.size() - 38), ".m3u|.m3u8|.wpl|.xml|.txt|.xspf|.pls||");
            // The summary collects the playlists with the audio files.
            const std::string summary = s(app->GetAudioFileFilter(true, true));
            EXPECT_EQ(summary.rfind("All supported audio files|*.", 0), 0u) << summary;
            EXPECT_NE(summary.find("*.m3u;*.m3u8;*.wpl;*.xml;*.txt;*.xspf;*.pls|"),
                      std::string::npos)
                << summary;
            // The last 20 characters are the "All Files" entry with the double bar that ends the
            // list.
            EXPECT_EQ(summary.substr(summary.size() - 20), "All Files(*.*)|*.*||");
        }
    }
}

// Plants other values between the calls to see which call writes: the second plain call must leave
// them alone, and the forced call must replace them.
TEST(PageServicesEngine, TheHardwareCodecsAreHandedOverOncePerRunUnlessForced) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    // The application is never given this object, yet its calls change what the object returns.
    // The codec masks are therefore shared and not held by a single handler.
    moviedisc::handler::CMovieDiscHandler engine;
    // Starting from 0 makes sure that the values read after the first call were put there by that
    // call.
    engine.setAllowedDecoderCodecs(0, 0);
    engine.setAllowedEncoderCodecs(0, 0);
    app->ApplyHardwareEncoderSetting(false);
    EXPECT_EQ(engine.getAllowedDecoderCodecs(), 517100u);
    EXPECT_EQ(engine.getAllowedEncoderCodecs(), 517100u);
    engine.setAllowedDecoderCodecs(1, 2);
    engine.setAllowedEncoderCodecs(3, 0);
    app->ApplyHardwareEncoderSetting(false);
    // The two arguments of the setter are the low and the high 32 bits of one mask. With 1 and 2
    // the result is 2 * 4294967296 + 1 = 8589934593, so the planted value is still in place.
    EXPECT_EQ(engine.getAllowedDecoderCodecs(), (2ull << 32) | 1u);
    EXPECT_EQ(engine.getAllowedEncoderCodecs(), 3u);
    // The general settings force it again.
    app->ApplyHardwareEncoderSetting(true);
    EXPECT_EQ(engine.getAllowedDecoderCodecs(), 517100u);
    EXPECT_EQ(engine.getAllowedEncoderCodecs(), 517100u);
}

// The troubleshooting window the test installs: a plain frame that records how it was made.
struct SGuideWindowLog {
    int made = 0;
    int destroyed = 0;
    wxString title;
    wxWindow* parent = nullptr;
    std::size_t problems = 0;
};

// Stands in for the real window and reports to the log it is given. It keeps a reference, so the
// log has to outlive the window, which is why the test declares the log outside the GUI run.
class CRecordingGuideWindow : public IProblemGuideWindow {
public:
    CRecordingGuideWindow(SGuideWindowLog& log, wxWindow* parent, const wxString& title)
        : m_log(log),
          m_frame(new wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(320, 200))) {}
    ~CRecordingGuideWindow() override {
        ++m_log.destroyed;
        // A wxWidgets frame is closed with Destroy() and not with delete, as the library puts off
        // the deletion until pending events for the window have been handled.
        m_frame->Destroy();
    }
    // Gives the test access to the real frame, whose position is compared with the main window.
    wxWindow* GetWindow() override { return m_frame; }
    void LoadAddress(const std::u16string&) override {}
    void ShowAndRepaint() override {}

private:
    SGuideWindowLog& m_log;
    wxFrame* const m_frame;
};

TEST(PageServicesEngine, APageIsCentredAcrossItsParentsClientWidth) {
    wxFrame parent(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxSize(500, 300));
    // Sets the client area directly, because the borders included in the outer 500 x 300 vary with
    // the platform.
    parent.SetClientSize(400, 260);
    wxWindow page(&parent, wxID_ANY, wxPoint(10, 20), wxSize(100, 50));
    const wxRect rect = CKelvadApp::GetCentredRect(page);
    // Only x changes: (400 - 100) / 2 = 150. The y of 20 and the size of 100 x 50 are kept as the
    // page had them.
    EXPECT_EQ(rect, wxRect(150, 20, 100, 50));
}

class PageServicesGui : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders. Anything left there under the same id is removed before the application
        // is made.
        m_folder = stdfs::temp_directory_path() / ("page-services-" + std::to_string(::getpid()));
        stdfs::remove_all(m_folder);
        m_app = makeShellTestApp(m_folder.string(), CFeatureSet::ThisBuild());
        m_app->GetSessionReport().Init();
        ASSERT_TRUE(m_app->LoadEngine());
    }
    void TearDown() override {
        // The application goes first because it works in this folder, and the folder is deleted
        // afterwards.
        m_app.reset();
        stdfs::remove_all(m_folder);
    }
    // Runs the checks inside the GUI run, with the main window passed in. When this returns, the
    // tear-down of the run is over, so tests put their checks on released objects after the call.
    void runInGui(const std::function<void(wxDialog&)>& checks) {
        bool ran = false;
        m_app->onRun = [&](wxDialog& window) {
            ran = true;
            checks(window);
        };
        EXPECT_EQ(m_app->RunGui(), 0);
        // Without the flag, a run that returned 0 but never reached the callback would pass with
        // none of its checks made.
        EXPECT_TRUE(ran);
    }

    stdfs::path m_folder;
    ShellTestAppPtr m_app;
};

TEST_F(PageServicesGui, TheMovieDiscEngineWritesIntoTheLogOfTheRunUntilTheTearDown) {
    // Declared outside the callback because the file is read again after the run has ended.
    std::string path;
    runInGui([&](wxDialog&) {
        path = m_app->GetLogFileManager()->GetModuleLogPath(3);
        // A log of an earlier run keeps its lines.
        std::ofstream(path, std::ios::binary) << "earlier run\n";
        m_app->OpenMovieDiscLog();
        const vanto::P<vanto::ILog> log = m_app->GetMovieDiscLog();
        ASSERT_TRUE(log);
        m_app->OpenMovieDiscLog();
        // Opening the log a second time has to keep the log that is already there, so the same
        // object comes back.
        EXPECT_EQ(m_app->GetMovieDiscLog().get(), log.get());
        moviedisc::handler::logEngineLine(vanto::kLogWarning, vanto::String(u"encoder started"));
        // The engine's refusal of the graphics adapter is one of its lines.
        moviedisc::handler::CMovieDiscHandler handler;
        // The call has to throw and also leave a line in the log; that line is looked for after
        // the run.
        EXPECT_THROW(handler.checkGraphicsAdapter(1), CCindervoxError);
    });
    EXPECT_FALSE(m_app->GetMovieDiscLog());
    // Logged after the tear-down, when the log is detached. The line must not reach the file,
    // which the last check confirms.
    moviedisc::handler::logEngineLine(vanto::kLogInfo, vanto::String(u"after the run"));
    const std::string text = readFile(path);
    // The earlier line has to be at the very start of the file, which shows that the log was
    // appended to and not overwritten.
    EXPECT_EQ(text.rfind("earlier run\n", 0), 0u) << text;
    EXPECT_NE(text.find("[WARNING] moviedisc: encoder started"), std::string::npos) << text;
    EXPECT_NE(text.find("no graphics hardware available"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the run"), std::string::npos) << text;
}

TEST_F(PageServicesGui, TheTroubleshootingWindowIsMadeOnceCentredOverTheMainWindow) {
    SGuideWindowLog log;
    runInGui([&](wxDialog& main) {
        // Without a window factory only the guide is made.
        m_app->ShowProblemGuideWindow();
        EXPECT_EQ(m_app->GetProblemGuideWindow(), nullptr);
        EXPECT_FALSE(m_app->GetProblemGuide().GetProblems().empty());
        // The factory fills the log each time it is called, so log.made counts the windows really
        // created, not the requests to show one.
        m_app->SetProblemGuideWindowFactory(
            [&](const CProblemGuide& guide, wxWindow* parent, const wxString& title) {
                ++log.made;
                log.title = title;
                log.parent = parent;
                log.problems = guide.GetProblems().size();
                return std::make_unique<CRecordingGuideWindow>(log, parent, title);
            });
        main.SetSize(100, 80, 700, 500);
        m_app->ShowProblemGuideWindow();
        // The second request has to find the existing window, which is why the count stays at 1.
        m_app->ShowProblemGuideWindow();
        EXPECT_EQ(log.made, 1);
        EXPECT_EQ(log.title, "Troubleshooting");
        EXPECT_EQ(log.parent, &main);
        EXPECT_GT(log.problems, 0u);
        ASSERT_NE(m_app->GetProblemGuideWindow(), nullptr);
        const wxRect window = m_app->GetProblemGuideWindow()->GetWindow()->GetRect();
        // The frame's rectangle is in screen coordinates, so the corner of the main window's
        // client area is converted to them before the centres are compared.
        const wxPoint client = main.ClientToScreen(wxPoint(0, 0));
        const wxSize area = main.GetClientSize();
        // Compares centres, not corners: half of the frame's width added to its left edge has to
        // meet the middle of the client area. Title bar and borders of the main window do not
        // count.
        EXPECT_EQ(window.x + window.width / 2, client.x + area.x / 2);
        EXPECT_EQ(window.y + window.height / 2, client.y + area.y / 2);
    });
    // The tear-down lets go of the window before the main window goes.
    EXPECT_EQ(log.destroyed, 1);
}

}  // namespace
