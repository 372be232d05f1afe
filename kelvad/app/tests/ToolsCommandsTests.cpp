// The tools commands, link targets, the problem guide's pages and window, and the credits of the
// outside components.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvad/app/Credits.h"
#include "kelvad/app/tests/QuietWxProjectManager.h"
#include "kelvad/app/tests/ShellTestApp.h"

namespace {

// A guide window that notes what it is asked.
class CRecordingGuideWindow : public IProblemGuideWindow {
public:
    explicit CRecordingGuideWindow(std::vector<std::string>& log) : m_log(log) {}
    void LoadAddress(const std::u16string& address) override {
        m_log.push_back("load " + vanto::String(address.c_str()).toStdString());
    }
    void ShowAndRepaint() override { m_log.push_back("show"); }
    wxWindow* GetWindow() override { return nullptr; }

private:
    std::vector<std::string>& m_log;
};

ShellTestAppPtr toolsApp(const char* name, CFeatureSet features) {
    // Settings of its own: nothing an earlier run stored stays.
    const std::string folder = std::string(::testing::TempDir()) + "kelvad-tools-" + name;
    // Has to happen before the application is made over the folder. The name keeps the tests'
    // folders apart, and each round of a looped test needs its own.
    std::filesystem::remove_all(folder);
    ShellTestAppPtr app = makeShellTestApp(folder, features);
    app->GetSessionReport().Init();
    return app;
}

// Gives the application a recording window and a renderer that returns the address in angle
// brackets, so a test can read from the page text which page was asked for.
struct SGuide {
    explicit SGuide(CKelvadApp& app) {
        // The factory holds a pointer to this object, so an SGuide must stay in place, neither
        // copied nor moved, while the application may still ask for a window.
        app.SetProblemGuideWindowFactory(
            [this](const CProblemGuide& guide, wxWindow*, const wxString&) {
                ++windows;
                EXPECT_FALSE(guide.GetProblems().empty());
                return std::make_unique<CRecordingGuideWindow>(log);
            });
        app.SetProblemGuideRenderer([](const CProblemGuide&, const std::u16string& address) {
            return u"<page " + address + u">";
        });
    }
    int windows = 0;
    std::vector<std::string> log;
};

TEST(ProblemGuide, TopicsShowInTheOneWindow) {
    const ShellTestAppPtr app = toolsApp("guide", CFeatureSet::ThisBuild());
    // The settings store outlives an application object: another test may have switched it off.
    app->GetSettings().SetShowProblemGuide(true);
    SGuide guide(*app);
    EXPECT_TRUE(app->ShowProblemGuideTopic(3));
    EXPECT_TRUE(app->ShowProblemGuideTopic(16));
    EXPECT_TRUE(app->ShowProblemGuideTopic(15));
    EXPECT_EQ(guide.windows, 1);
    // Topics 3 and 15 have pages of their own; 16 leads to the empty address instead. Each request
    // loads first and shows afterwards, in the window made for the first one.
    EXPECT_EQ(guide.log, (std::vector<std::string>{"load problem/3", "show", "load ", "show",
                                                   "load problem/15", "show"}));
    // The last write's errors: none here, so the page lists none.
    app->ShowProblemGuide();
    EXPECT_EQ(vanto::String(app->GetProblemPageText().c_str()).toStdString(), "<page problems/>");
    ASSERT_FALSE(guide.log.empty());
    EXPECT_EQ(guide.log.back(), "show");
}

TEST(ProblemGuide, SwitchedOffItShowsAndMakesNoWindow) {
    const ShellTestAppPtr app = toolsApp("guide-off", CFeatureSet::ThisBuild());
    app->GetSettings().SetShowProblemGuide(false);
    SGuide guide(*app);
    EXPECT_FALSE(app->ShowProblemGuideTopic(2));
    // The page of the errors is still made and kept.
    app->ShowProblemGuide();
    EXPECT_EQ(vanto::String(app->GetProblemPageText().c_str()).toStdString(), "<page problems/>");
    // The factory was not called at all, so the setting takes effect before a window is made and
    // not just before it is shown.
    EXPECT_EQ(guide.windows, 0);
    EXPECT_TRUE(guide.log.empty());
    EXPECT_EQ(app->GetProblemGuideWindow(), nullptr);
}

TEST(ToolsCommands, SkinChoiceFollowsTheSkinFeatures) {
    struct SCase {
        CFeatureSet features;
        bool commandAsks;
        const char* menuArgs;
        const char* commandArgs;
    };
    // The arguments are written in the order the dialog gets them. In these rows the fourth, a
    // flag, depends on features 55 and 56: 55 sets it for ShowSkinSelection alone, 56 for the
    // command as well. The last tells the two ways apart, 0 for ShowSkinSelection and 1 for the
    // command. Without feature 54 no dialog is asked.
    const SCase cases[] = {
        {CFeatureSet{}, false, "", ""},
        {CFeatureSet{54}, true, "1 1 0 0 1 0", "1 1 0 0 1 1"},
        {CFeatureSet{54, 55}, true, "1 1 0 1 1 0", "1 1 0 0 1 1"},
        {CFeatureSet{54, 56}, true, "1 1 0 1 1 0", "1 1 0 1 1 1"},
    };
    int round = 0;
    for (const SCase& test : cases) {
        // The temporary string lives until the call returns, and toolsApp has copied it by then.
        // round is already raised afterwards, so a failure in the first row reports 1.
        const ShellTestAppPtr app =
            toolsApp(("skins" + std::to_string(round++)).c_str(), test.features);
        std::vector<std::string> asked;
        SToolsDialogs dialogs;
        dialogs.skinSelection = [&asked](int a, int b, int c, bool d, int e, int f) {
            asked.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) +
                            " " + std::to_string(d) + " " + std::to_string(e) + " " +
                            std::to_string(f));
            return true;
        };
        app->SetToolsDialogs(dialogs);
        // ShowSkinSelection returns false when no dialog is asked, while the command on the next
        // line reports true either way.
        EXPECT_EQ(app->ShowSkinSelection(), test.commandAsks);
        EXPECT_TRUE(app->OnToolsCommand(kCmdChooseSkin));
        const std::vector<std::string> expected =
            test.commandAsks ? std::vector<std::string>{test.menuArgs, test.commandArgs}
                             : std::vector<std::string>{};
        EXPECT_EQ(asked, expected) << round;
        EXPECT_TRUE(app->shown.empty());
    }
}

TEST(ToolsCommands, AnalysisAndStatisticsOpenTheirDialogs) {
    const ShellTestAppPtr app = toolsApp("dialogs", CFeatureSet::ThisBuild());
    // Not part of the program yet: the user is told, nothing else happens.
    EXPECT_TRUE(app->OnToolsCommand(kCmdAnalyzeDisc));
    EXPECT_EQ(app->shown, (std::vector<std::string>{"This task is not available yet."}));
    std::vector<std::string> opened;
    SToolsDialogs dialogs;
    dialogs.analyzeDisc = [&opened](wxWindow*, int first, int second) {
        opened.push_back("analyze " + std::to_string(first) + " " + std::to_string(second));
    };
    dialogs.statistics = [&opened](wxWindow*) { opened.push_back("statistics"); };
    app->SetToolsDialogs(dialogs);
    EXPECT_TRUE(app->OnToolsCommand(kCmdAnalyzeDisc));
    EXPECT_TRUE(app->OnToolsCommand(kCmdStatistics));
    // False is for a number that is no tools command; a command that could only show its message
    // has returned true above.
    EXPECT_FALSE(app->OnToolsCommand(4711));
    EXPECT_EQ(opened, (std::vector<std::string>{"analyze 10 4", "statistics"}));
    EXPECT_EQ(app->shown.size(), 1u);
}

// The authoring module's manager with its two start questions answered as the test says.
class CSlideshowManager : public CQuietWxProjectManager, public ISlideshowStartQuestions {
public:
    // The two answers differ and the numbers are noted, so a test can tell from asked which
    // question was put and from the pending request whether its answer was obeyed.
    bool AskFirstStartQuestion() override {
        asked.push_back(1);
        return true;
    }
    bool AskSecondStartQuestion() override {
        asked.push_back(2);
        return false;
    }
    std::vector<int> asked;
};

TEST(ToolsCommands, ASlideshowStartsWhenTheModuleSaysSo) {
    const ShellTestAppPtr app = toolsApp("slideshow", CFeatureSet{23});
    // Shared with the factory below, which hands out this same object on every call, so the test
    // can read what the application asked it.
    const auto manager = std::make_shared<CSlideshowManager>();
    app->GetPageFactories().registerModule(
        kModuleAuthoring,
        [manager](CKelvadApp&) -> std::shared_ptr<IModuleManager> { return manager; });
    // The second form's question answers no: nothing starts.
    EXPECT_TRUE(app->OnToolsCommand(kCmdMovieSlideshowSecond));
    EXPECT_EQ(manager->asked, std::vector<int>{2});
    // The command returned true although nothing starts: it was handled, and the type of -1 says
    // that no request is pending.
    EXPECT_EQ(app->GetPendingRequest().type, -1);
    // The first form's answers yes: the slideshow task is requested with its key and info.
    EXPECT_TRUE(app->OnToolsCommand(kCmdMovieSlideshow));
    EXPECT_EQ(manager->asked, (std::vector<int>{2, 1}));
    EXPECT_EQ(app->GetPendingRequest().type, kAuthoringProjectType);
    EXPECT_EQ(app->GetPendingRequest().featureKey, u"tw.mainmenu.movies.movieslideshow");
    EXPECT_EQ(app->GetPendingRequest().info, 3);
}

// The cover editor's manager, answering whether it may start.
class CCoverManager : public IDocumentManager, public ICoverEditorStartQuestion {
public:
    void NewProject() override {}
    void Reset() override {}
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    // Counts each question, so a test can see that the answer is asked for anew with every command
    // and not remembered.
    bool MayStart() override {
        ++asked;
        return mayStart;
    }
    bool mayStart = false;
    int asked = 0;
};

TEST(ToolsCommands, TheCoverEditorStartsWhenItsManagerAllows) {
    const ShellTestAppPtr app = toolsApp("cover", CFeatureSet::ThisBuild());
    const auto manager = std::make_shared<CCoverManager>();
    app->GetPageFactories().registerModule(
        kModuleCoverEditor,
        [manager](CKelvadApp&) -> std::shared_ptr<IModuleManager> { return manager; });
    EXPECT_TRUE(app->OnToolsCommand(kCmdCoverEditorModule));
    EXPECT_EQ(manager->asked, 1);
    EXPECT_EQ(app->GetPendingRequest().type, -1);
    // The factory returns this same manager, so the changed answer takes effect without
    // registering again.
    manager->mayStart = true;
    EXPECT_TRUE(app->OnToolsCommand(kCmdCoverEditorModule));
    EXPECT_EQ(manager->asked, 2);
    EXPECT_EQ(app->GetPendingRequest().type, kCoverProjectType);
    EXPECT_EQ(app->GetPendingRequest().featureKey, u"tw.mainmenu.covereditor");
}

TEST(LinkTargets, AFailingServiceLeavesTheAddressEmpty) {
    const ShellTestAppPtr app = toolsApp("links", CFeatureSet::ThisBuild());
    EXPECT_EQ(app->MakeLinkTargetSimple(vanto::String(u"support")).toStdString(), "");
    app->SetLinkResolver([](const vanto::String& target) -> vanto::String {
        if (target.toStdString() == "broken") {
            throw std::runtime_error("service failure");
        }
        return vanto::String(u"https://links.example.com/") + target;
    });
    // The exception stops inside MakeLinkTarget and becomes an empty address; callers have to test
    // for that instead of catching.
    EXPECT_EQ(app->MakeLinkTarget(vanto::String(u"broken"), vanto::String(u"x")).toStdString(), "");
    EXPECT_FALSE(app->OpenLinkTargetSimple(vanto::String(u"broken")));
    EXPECT_EQ(app->MakeLinkTargetSimple(vanto::String(u"support")).toStdString(),
              "https://links.example.com/support");
}

TEST(Credits, ParagraphsOfTheBuiltInComponents) {
    using C = ECreditComponent;
    // Turns a list of components into the array of flags, indexed by the enum's value; flags not
    // named stay as SCreditFacts sets them.
    const auto facts = [](std::initializer_list<C> built, bool sounds) {
        SCreditFacts made;
        for (const C component : built) {
            made.builtIn[static_cast<std::size_t>(component)] = true;
        }
        made.soundEffects = sounds;
        return made;
    };
    const auto text = [](const SCreditFacts& made) {
        return vanto::String(buildCreditsText(made).c_str()).toStdString();
    };
    // Nothing to credit gives no text at all, not an empty about element.
    EXPECT_EQ(text(facts({}, false)), "");
    // Only the movie-disc engine: only the ffmpeg paragraph.
    EXPECT_EQ(text(facts({C::Ffmpeg}, false)),
              "<about><p>%LONGAPPNAME% uses parts of the ffmpeg.library (https://ffmpeg.org), "
              "which is copyright (c)2001 the FFmpeg developers. The library is covered by the "
              "GNU Lesser General Public License version 2.1 "
              "(file:///usr/share/common-licenses/LGPL-2.1).</p></about>");
    // The licence texts are those the system's packages install.
    const std::string curl = text(facts({C::Curl}, false));
    // The closing tags right after the path show that this paragraph is the last one and that the
    // path was put in.
    EXPECT_NE(curl.find("(file:///usr/share/doc/libcurl4/copyright)</p></about>"),
              std::string::npos)
        << curl;
    // %LICENSE% has to be replaced by now, while %LONGAPPNAME% still stands in the text, as the
    // ffmpeg paragraph above shows.
    EXPECT_EQ(curl.find("%LICENSE%"), std::string::npos);
    for (const char* installed :
         {"/usr/share/doc/libcurl4/copyright", "/usr/share/common-licenses/LGPL-2.1"}) {
        // Tests the machine rather than the code: both files must be installed where the tests
        // run, because the credits point readers to them.
        EXPECT_TRUE(std::filesystem::is_regular_file(installed)) << installed;
    }
    // Order of the credits, whatever order the facts come in.
    const std::string all =
        text(facts({C::WxWidgets, C::MpegAudioDecoder, C::Flac, C::OggVorbis}, true));
    const std::vector<std::string> order = {"DecMPA", "OggVorbis", "FLAC library", "wxWidgets",
                                            "sounds from"};
    std::size_t at = 0;
    for (const std::string& part : order) {
        // Each search begins where the last part was found, so a part that comes too early counts
        // as missing. After a miss the position stays, and the remaining parts are still checked.
        const std::size_t found = all.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << " in " << all;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(all.find("SwiftShader"), std::string::npos);
}

// The shared libraries this test program was linked with, as the dynamic linker lists them.
std::string linkedLibraries() {
    std::string out;
    // The process id is written out because /proc/self would mean a process that popen starts, not
    // this program.
    const std::string command = "ldd /proc/" + std::to_string(::getpid()) + "/exe";
    // Closes the pipe on every way out. unique_ptr does not call pclose for a null pointer, so a
    // failed popen ends as an empty result, which the test below asserts against.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

TEST(Credits, TheProgramCreditsWhatItIsLinkedWith) {
    const ShellTestAppPtr app = toolsApp("credits", CFeatureSet::ThisBuild());
    const std::string credits = app->GetCreditsText().toStdString();
    const std::string libraries = linkedLibraries();
    ASSERT_FALSE(libraries.empty());
    const struct {
        const char* library;
        const char* credit;
    } rows[] = {
        {"libmpg123.so", "DecMPA"},     {"libvorbis.so", "OggVorbis"},
        {"libFLAC.so", "FLAC library"}, {"libcurl", "uses libcurl"},
        {"libavcodec.so", "ffmpeg"},    {"libwx_gtk3u_core", "wxWidgets"},
    };
    for (const auto& row : rows) {
        // Both sides must agree: a linked library without a credit fails, and so does a credit
        // without the library. The names are searched as parts, so "libcurl" matches whatever
        // follows it.
        EXPECT_EQ(libraries.find(row.library) != std::string::npos,
                  credits.find(row.credit) != std::string::npos)
            << row.library;
    }
    // Nothing stands in for the software renderer; feature 24 is off in this build.
    EXPECT_EQ(credits.find("SwiftShader"), std::string::npos);
    EXPECT_EQ(credits.find("sounds from"), std::string::npos);
}

}  // namespace
