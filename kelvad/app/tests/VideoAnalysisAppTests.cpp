// Video files checked before they join a video-CD project, links of the modules, and the
// disc-image formats of the image pages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <wx/button.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kelvad/app/ProjectFileUrl.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "vorx/Objects.h"
#include "vorx/engine/Install.h"
#include "vorx/video/VideoCDAnalyzer.h"

namespace {

// A simple-video project: its part "SimpleVideo" holds the standard's options.
class CVideoProject : public vorx::CInterface_Impl<vorx::IProject, vorx::kIdProject> {
public:
    // The project part that carries the standard. It answers GetOptions; the item methods are
    // inert stubs that report an empty list and refuse changes.
    class CPart
        : public vorx::CInterface_Impl<vorx::ISimpleVideoComponent, vorx::kIdSimpleVideoComponent> {
    public:
        // adopt takes over the reference that createVideoCDOptions hands out, so the part keeps
        // the options for its whole life.
        explicit CPart(vorx::VideoCDStandard standard)
            : m_options(vorx::Ref<vorx::IVideoCDOptions>::adopt(
                  vorx::video::createVideoCDOptions(standard))) {}
        // Detaches a temporary Ref and not m_options itself, so the member still holds the options
        // after the call and the method can be called again.
        vorx::IVideoCDOptions* GetOptions() override {
            return vorx::Ref<vorx::IVideoCDOptions>(m_options).detach();
        }
        // The analysis reads only the options.
        vorx::IString* GetTitle() override { return nullptr; }
        void SetTitle(vorx::IString*) override {}
        std::int32_t GetItemCount() override { return 0; }
        vorx::ISimpleVideoItem* GetItem(std::int32_t) override { return nullptr; }
        vorx::ISimpleVideoItem* InsertItem(std::int32_t, vorx::IInterface*) override {
            return nullptr;
        }
        bool RemoveItem(vorx::ISimpleVideoItem*) override { return false; }
        bool MoveItem(std::int32_t, std::int32_t) override { return false; }

    private:
        vorx::Ref<vorx::IVideoCDOptions> m_options;
    };
    explicit CVideoProject(vorx::VideoCDStandard standard)
        : m_part(vorx::Ref<CPart>::adopt(new CPart(standard))) {}
    // Compares the whole name, case included, and answers null for other parts. The name must not
    // be null, since a std::string is built from it. The part is handed out through a temporary
    // Ref, so m_part stays set.
    vorx::IInterface* GetComponent(const char* name) override {
        return std::string(name) == "SimpleVideo" ? vorx::Ref<vorx::IInterface>(m_part).detach()
                                                  : nullptr;
    }
    vorx::IFinalizePolicy* GetFinalizePolicy() override { return nullptr; }
    vorx::IFinalizeSetting* GetFinalizeSetting() override { return nullptr; }
    std::int32_t GetProjectKind() override { return 0; }

private:
    vorx::Ref<CPart> m_part;
};

// Application double that records what the user would see: the style of each message and the text
// of each wait window. The tests read these lists after an analysis.
class CVideoTestApp : public CProjectTestApp {
public:
    using CProjectTestApp::CProjectTestApp;
    // Notes the style first and then leaves the rest to the base class, so styles grows by one
    // entry per message, in the order the messages appear.
    int ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style) override {
        styles.push_back(style);
        return CProjectTestApp::ShowMessage(text, caption, style);
    }
    std::unique_ptr<CPleaseWait> MakePleaseWait(const wxString& text, std::int32_t delayMs,
                                                std::uint32_t flags) override {
        waits.push_back(text.ToStdString(wxConvUTF8));
        // Calls the CKelvadApp version directly, skipping CProjectTestApp, so that the test works
        // with the application's own wait object.
        auto wait = CKelvadApp::MakePleaseWait(text, delayMs, flags);
        lastWait = wait.get();
        return wait;
    }
    std::vector<std::uint32_t> styles;
    std::vector<std::string> waits;
    // Not owned: the caller of MakePleaseWait holds the object, and nothing sets this back to null
    // when it is destroyed. Use it only while the analysis that asked for the window is running.
    CPleaseWait* lastWait = nullptr;
};

// Deletes the application without disturbing wxWidgets' global instance pointer, which the wxApp
// destructor clears. It expects that the deleted application is not the current instance; SetUp
// sees to that by restoring the previous one.
struct SVideoAppDeleter {
    void operator()(CVideoTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};

// Fixture for the analysis with real video files. The files are made once for the suite, while
// each test gets its own application and engine start. Tests open a project with openVideoProject
// and then pass file names to analyze.
class VideoAnalysisApp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorx::engine::install();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        s_folder = std::filesystem::path(::testing::TempDir()) /
                   ("tw-video-app-" + std::to_string(::getpid()));
        std::filesystem::create_directories(s_folder);
        // One file that meets the Video CD standard, one made for Super Video CD, whose name also
        // has a blank and a '#' that must survive the conversion to a URL, and one that differs
        // from the first by its audio bit-rate of 128k.
        const struct {
            const char* name;
            const char* options;
        } files[] = {{"clip.mpg", "-r 25 -target pal-vcd"},
                     {"clip svcd #1.mpg", "-r 30 -target ntsc-svcd"},
                     {"low audio.mpg", "-r 25 -target pal-vcd -b:a 128k"}};
        for (const auto& file : files) {
            // Each file gets two seconds of generated picture and tone. The output path is put in
            // single quotes for the shell because of the blank in one name, so the folder's path
            // must not contain a single quote.
            const std::string command =
                "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi "
                "-i sine=frequency=440:sample_rate=48000 -t 2 " +
                std::string(file.options) + " '" + (s_folder / file.name).string() + "'";
            // Without the files the tests would say nothing about the verdicts, so a failing
            // ffmpeg ends the setup here and shows the command.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_folder); }

    void SetUp() override {
        // The settings folders lie below the suite's folder and are shared by its tests. They are
        // set before the application is constructed, so that it does not work on the user's own
        // settings.
        const std::string root = (s_folder / "settings").string() + "/";
        for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
            ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
        }
        // The wxApp constructor makes the new object the current instance. The previous one is put
        // back at once, so the wxWidgets set-up of the test program stays in charge.
        wxAppConsole* const current = wxApp::GetInstance();
        m_app.reset(new CVideoTestApp(CFeatureSet::ThisBuild()));
        wxApp::SetInstance(current);
        m_app->StartWith({});
        recording::registerAll(*m_app);
        m_app->SetMainPageHost(&m_host);
        // When this fails the test body is skipped, but GoogleTest still calls TearDown.
        ASSERT_TRUE(m_app->StartEngine());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the page host is taken away first, then the engine is stopped,
        // and the application is deleted last.
        m_app->SetMainPageHost(nullptr);
        m_app->StopEngine();
        m_app.reset();
    }
    // Starts a project of the given type and gives it the standard to check against. The tests
    // pair type 6 with Video CD and type 7 with Super Video CD. A failing assertion leaves this
    // helper, not the calling test.
    void openVideoProject(std::int32_t type, vorx::VideoCDStandard standard) {
        ASSERT_TRUE(m_app->StartProject(type, 1, {}, 0, STaskRequest{}));
        // Set after StartProject, so that the analysis finds the test's project here and not what
        // the start left behind.
        m_app->GetProjectState().engineProject =
            vorx::Ref<vorx::IProject>::adopt(new CVideoProject(standard));
    }
    // Analyzes a file of the suite's folder and tells whether it may be added. The path goes
    // through projectPathToUrl, since a raw '#' in a URL would begin a fragment and cut the file
    // name off.
    bool analyze(const std::string& name) {
        const std::string url = projectPathToUrl((s_folder / name).string());
        const auto source = vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(url.c_str(), -1));
        return m_app->AnalyzeVideoFile(source.get());
    }

    // Static because SetUpTestSuite runs before a fixture object exists.
    static inline std::filesystem::path s_folder;
    recording::CHost m_host;
    // Declared after m_host, so it would be destroyed before the host it points to even if
    // TearDown had not reset it.
    std::unique_ptr<CVideoTestApp, SVideoAppDeleter> m_app;
};

// Goes through the three outcomes with one application: added silently, refused, and left to the
// user's answer. The recorded lists grow through the whole test, so the checks look at their sizes
// or their last entries.
TEST_F(VideoAnalysisApp, VerdictsDecideWhetherTheFileIsAdded) {
    openVideoProject(6, vorx::VideoCDStandard::kVideoCD);
    // The counter may already hold checks of earlier tests, so the end of the test compares with
    // this start value. The analyze calls below each add 65536, whether the file is accepted or
    // refused, and a file checked twice counts twice.
    const std::int32_t counted = m_app->GetProfileInt(u"General", u"MPGRatio", 0);
    // A Video CD file joins a Video CD silently.
    EXPECT_TRUE(analyze("clip.mpg"));
    EXPECT_TRUE(m_app->shown.empty());
    ASSERT_EQ(m_app->waits.size(), 1u);
    // The wait window names the plain path, not the URL that was handed to the analysis.
    EXPECT_EQ(m_app->waits[0], "Analyzing " + (s_folder / "clip.mpg").string() + " ...");

    // A Super Video CD file will not work: refused with the warning.
    EXPECT_FALSE(analyze("clip svcd #1.mpg"));
    // Exactly one message so far, so the accepted file before it added none.
    ASSERT_EQ(m_app->shown.size(), 1u);
    EXPECT_EQ(m_app->styles.back(), 48u);
    const std::string refused = m_app->shown.back();
    EXPECT_TRUE(refused.starts_with((s_folder / "clip svcd #1.mpg").string() + "\nLength: "))
        << refused;
    // The problems stand one per line under their heading, with the standard's name filled in from
    // the project.
    EXPECT_NE(refused.find("The following properties are not according to the "
                           "VideoCD-standard:\nwidth and/or height\nvideo bit-rate\nencoding "
                           "of the video stream\n"),
              std::string::npos)
        << refused;
    EXPECT_TRUE(refused.ends_with("Please re-encode the video-file.\n")) << refused;

    // A rate off the standard asks; No leaves it out, Yes adds it.
    m_app->answer = CKelvadApp::kIdNo;
    // The answer is set before the call because the message is answered inside the analysis. The
    // same file gives false here and true below, so the user's answer alone decides.
    EXPECT_FALSE(analyze("low audio.mpg"));
    EXPECT_EQ(m_app->styles.back(), 36u);
    EXPECT_NE(m_app->shown.back().find("audio bit-rate\n"), std::string::npos);
    EXPECT_NE(m_app->shown.back().find("Would you still like to add this file?"),
              std::string::npos);
    m_app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(analyze("low audio.mpg"));

    // The same file in a Super Video CD project.
    openVideoProject(7, vorx::VideoCDStandard::kSuperVideoCD);
    // This file was refused above. The verdict depends on the project's standard as well as on the
    // file.
    EXPECT_TRUE(analyze("clip svcd #1.mpg"));

    // Four MPEG files, counted in the high half.
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"MPGRatio", 0), counted + (5 << 16));
}

// An unreadable file is not added, and the message that names it replaces the list of problems.
// The check is still counted.
TEST_F(VideoAnalysisApp, AFileThatCannotBeReadIsNamed) {
    openVideoProject(6, vorx::VideoCDStandard::kVideoCD);
    const std::int32_t counted = m_app->GetProfileInt(u"General", u"MPGRatio", 0);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the analysis opens the file.
    std::ofstream(s_folder / "broken.avi") << "not a video";
    EXPECT_FALSE(analyze("broken.avi"));
    ASSERT_EQ(m_app->shown.size(), 1u);
    EXPECT_EQ(m_app->shown[0],
              "Could not read video file'" + (s_folder / "broken.avi").string() + "'");
    // Other extensions count in the low half.
    EXPECT_EQ(m_app->GetProfileInt(u"General", u"MPGRatio", 0), counted + 1);
}

TEST_F(VideoAnalysisApp, ACancelledAnalysisAddsNothingAndWaitsForTheWorker) {
    // An analyzer that runs until the engine's cancel question is answered.
    class CSlowAnalyzer : public vorx::CThreadSafeInterface_Impl<vorx::IVideoCDSourceAnalyzer,
                                                                 vorx::kIdVideoCDSourceAnalyzer> {
    public:
        // Keeps a reference to the test's flag, so the flag must outlive the analyzer; below it is
        // declared first for that reason.
        explicit CSlowAnalyzer(std::atomic<bool>& ended) : m_ended(ended) {}
        bool Analyze(vorx::IInterface*, vorx::IInterface*, std::int32_t) override {
            // Longer than the wait window's delay, so the user sees it and cancels.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            // Set after the sleep, as the last step of the work. If the flag is true when
            // RunVideoAnalysis returns, the call waited for the analyzer to finish.
            m_ended = true;
            return true;
        }
        std::int32_t GetProblems() override { return 0; }
        // A good verdict on purpose: the -1 expected below can then come from the cancellation and
        // not from the result.
        std::int32_t GetVerdict() override { return vorx::kVerdictCompatible; }
        vorx::IVideoFileInfo* GetFileInfo() override { return nullptr; }

    private:
        // Atomic, since the worker writes it and the test's thread reads it.
        std::atomic<bool>& m_ended;
    };
    std::atomic<bool> ended{false};
    const auto analyzer = vorx::Ref<vorx::IVideoCDSourceAnalyzer>::adopt(new CSlowAnalyzer(ended));
    const auto source = vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText("/v/clip.mpg", -1));
    // The user cancels as soon as the window is there.
    wxTimer timer;
    // Runs on the test's thread while RunVideoAnalysis dispatches events. Until the window exists
    // a tick does nothing, and later ticks click again, so the analysis must bear repeated
    // cancelling.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (m_app->lastWait && m_app->lastWait->GetDialog()) {
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(m_app->lastWait->GetDialog()->GetCancelButton());
            m_app->lastWait->GetDialog()->GetCancelButton()->ProcessWindowEvent(click);
        }
    });
    // Looks every 50 ms, which leaves many tries within the analyzer's 2500 ms.
    timer.Start(50);
    // Calls the inner step directly, without a project, and passes null for the options, which
    // this analyzer ignores.
    EXPECT_EQ(m_app->RunVideoAnalysis(analyzer.get(), source.get(), nullptr), -1);
    timer.Stop();
    EXPECT_TRUE(ended);
    // The user cancelled and knows it, so no message follows.
    EXPECT_TRUE(m_app->shown.empty());
}

TEST_F(VideoAnalysisApp, ImageFormatsFollowTheProjectType) {
    // Starts a project of the type and collects the identifiers of its image formats in the order
    // offered. A null enumeration gives an empty list. EXPECT is used because ASSERT cannot stand
    // in a lambda that returns a value.
    const auto names = [this](std::int32_t type) {
        EXPECT_TRUE(m_app->StartProject(type, 1, {}, 0, STaskRequest{}));
        std::vector<std::string> list;
        const vorx::Ref<vorx::IEnum> formats = m_app->EnumProjectImageFormats();
        while (formats && formats->HasMore()) {
            // The cast relies on Next returning an object of the interface whose id is passed, so
            // the id and the cast type must be changed together.
            const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
                static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
            // The temporary Ref lives to the end of the statement, long enough for push_back to
            // copy the text into a std::string.
            list.push_back(vorx::Ref<vorx::IString>::adopt(format->GetIdentifier())->GetText());
        }
        return list;
    };
    // The order counts as well as the content. Type 1 below offers the same two formats and the
    // ISO image after them.
    EXPECT_EQ(names(6), (std::vector<std::string>{"fileformat.discimage.cuebin",
                                                  "fileformat.discimage.vorx"}));
    EXPECT_EQ(names(1),
              (std::vector<std::string>{"fileformat.discimage.cuebin", "fileformat.discimage.vorx",
                                        "fileformat.discimage.iso"}));
    // Asked while the type 1 project is the current one, which is why ISO is in the list.
    EXPECT_EQ(m_app->GetDiscImageTypeList().toStdString(), "ISO, CUE/BIN and ZUBDISC");
}

TEST_F(VideoAnalysisApp, ModuleLinksOpenOnlyWebAddresses) {
    // The opener records the one argument it gets.
    const std::filesystem::path opener = s_folder / "opener.sh";
    // The script appends, so several runs leave one line each, and a refused address that was
    // opened after all would show up as an extra line.
    const std::filesystem::path opened = s_folder / "opened.txt";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    ::chmod(opener.c_str(), 0755);
    m_app->SetDesktopOpener(opener.string());
    std::string address;
    // The resolver reads address by reference, so each round of the loop can decide what the same
    // link name "buy" leads to. It must not be called after the test has returned.
    m_app->SetLinkResolver(
        [&address](const vanto::String&) { return vanto::String::fromUTF8Bytes(address); });
    struct SCase {
        const char* address;
        bool opened;
    };
    // Accepted are http and https with a host. A local path, other schemes and an https address
    // without a host must be turned down before the opener is started.
    const SCase cases[] = {
        {"https://www.example.com/help?topic=1", true},
        {"http://example.com/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const SCase& test : cases) {
        address = test.address;
        EXPECT_EQ(m_app->OpenLinkTarget(vanto::String(u"buy")), test.opened) << test.address;
    }
    // The opener runs detached; its two lines arrive shortly.
    std::string lines;
    // Waits up to 50 times 100 ms, about five seconds. Line ends are counted, so a line still
    // being written does not end the wait too early.
    for (int round = 0; round < 50; ++round) {
        // Opened anew in each round to read from the start; while the file does not exist yet, the
        // text is just empty.
        std::ifstream in(opened);
        lines.assign(std::istreambuf_iterator<char>(in), {});
        if (std::count(lines.begin(), lines.end(), '\n') >= 2) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Each opener runs on its own, so their lines come in any order.
    std::vector<std::string> got;
    std::istringstream stream(lines);
    for (std::string line; std::getline(stream, line);) {
        got.push_back(line);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"http://example.com/",
                                             "https://www.example.com/help?topic=1"}));
}

}  // namespace
