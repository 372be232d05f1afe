// The editor modules made on demand: once per kind, through the factories their subsystems
// register, with the loader's messages when one fails; and the graphics acceleration check of
// the movie-disc graphics.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/skin/SkinnedMessageDialog.h"
#include "kelvad/app/MovieDiscGraphicsSettings.h"
#include "kelvad/app/tests/QuietWxProjectManager.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "moviedisc/handler/CindervoxError.h"
#include "moviedisc/handler/MovieDiscHandler.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace gt = vanto::gui::win32::testing;

// Begins the loader's error messages. It ends with a line break, so the reason that follows stands
// on a line of its own.
constexpr const char* kWrongInstallation =
    "The program was not installed correctly, please reinstall it.\n";

// A module manager of a wx-hosted module that counts the pages it made.
class CCountingManager : public CQuietWxProjectManager {
public:
    void CreatePages(IMainPageHost&) override { ++pagesMade; }
    int pagesMade = 0;
};

// Gives each test its own data folder. The application is made by the test through makeApp and not
// in SetUp, because the features differ from test to test and have to be known when it is made.
class ModuleLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep test programs that run at the same time out
        // of each other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-modules-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        // The application goes first, while the folder it was given still exists. The adapter test
        // is set for the whole process and not for one application, so it is cleared here or it
        // would act in later tests.
        m_app.reset();
        moviedisc::handler::setAdapterTest({});
        std::filesystem::remove_all(m_folder);
    }
    // Features: the image browser (30), the autorun editor (22), DVD authoring (23).
    void makeApp(CFeatureSet features = CFeatureSet{22, 23, 30}) {
        // The new application is made before the assignment destroys an old one. Tests that make
        // several therefore reset m_app first, so that two do not exist at the same time.
        m_app = makeShellTestApp(m_folder.string(), std::move(features));
        m_app->GetSessionReport().Init();
    }
    // Registers a factory for kind that counts what it makes; throwing makes it raise that.
    int* registerCounting(std::int32_t kind, std::function<void()> throwing = {}) {
        // The factory and m_counters share the counter, so the returned pointer stays valid until
        // the fixture ends, even after the application and its factories are gone.
        auto counter = std::make_shared<int>(0);
        m_counters.push_back(counter);
        m_app->GetPageFactories().registerModule(
            kind, [counter, throwing](CKelvadApp&) -> std::shared_ptr<IModuleManager> {
                // Counted before the throw, so that failed attempts count as well.
                ++*counter;
                if (throwing) {
                    throwing();
                }
                return std::make_shared<CCountingManager>();
            });
        return counter.get();
    }

    std::filesystem::path m_folder;
    ShellTestAppPtr m_app;
    std::vector<std::shared_ptr<int>> m_counters;
};

TEST_F(ModuleLoading, AKindIsMadeOnceAndLaterCallsAskForNoWaitWindow) {
    makeApp();
    int* const browsers = registerCounting(kModuleImageBrowser);
    ASSERT_TRUE(m_app->LoadModule(kModuleImageBrowser, true));
    EXPECT_EQ(*browsers, 1);
    const auto browser = m_app->FindWxProjectManager(kImageBrowserProjectType);
    ASSERT_TRUE(browser);
    // The first call made the graphics layer too, under one wait window.
    EXPECT_EQ(m_app->waits.size(), 1u);
    EXPECT_TRUE(m_app->GetWxApp(kModuleGraphics));

    // Both kinds exist by now: the calls succeed, but the factory does not run again and no second
    // wait window is opened, although the argument asks for one.
    EXPECT_TRUE(m_app->LoadModule(kModuleImageBrowser, true));
    EXPECT_TRUE(m_app->LoadModule(kModuleGraphics, true));
    EXPECT_EQ(*browsers, 1);
    EXPECT_EQ(m_app->FindWxProjectManager(kImageBrowserProjectType), browser);
    EXPECT_EQ(m_app->waits.size(), 1u);
    EXPECT_TRUE(m_app->shown.empty());
}

TEST_F(ModuleLoading, ImageHandlersAloneNeverMakeTheGraphicsLayer) {
    makeApp();
    // The call asks for a wait window, yet none appears, as this kind does not bring in the
    // graphics layer that would open it.
    EXPECT_TRUE(m_app->LoadModule(kModuleImageHandlers, true));
    EXPECT_TRUE(m_app->waits.empty());
    // Kind 0 makes it on its first call only.
    EXPECT_TRUE(m_app->LoadModule(kModuleGraphics, true));
    EXPECT_EQ(m_app->waits.size(), 1u);
    EXPECT_TRUE(m_app->LoadModule(kModuleGraphics, true));
    EXPECT_EQ(m_app->waits.size(), 1u);
}

TEST_F(ModuleLoading, FeaturesAndFailuresDecideWhatIsMadeAndShown) {
    struct SCase {
        const char* name;
        std::int32_t kind;
        std::int32_t type;
        CFeatureSet features;
        std::function<void()> throwing;
        bool result;
        std::string message;
        int made;
    };
    // The result does not simply say whether a module was made. A missing feature gives true with
    // no factory call, and the failing image browser gives true with one. A framework error shows
    // its own text, while anything else, even a thrown int, shows the fixed text of its kind.
    const SCase cases[] = {
        {"autorun made",
         kModuleAutorunEditor,
         kAutorunProjectType,
         CFeatureSet{22},
         {},
         true,
         "",
         1},
        {"autorun without its feature",
         kModuleAutorunEditor,
         kAutorunProjectType,
         CFeatureSet{},
         {},
         true,
         "",
         0},
        {"autorun raises a framework error", kModuleAutorunEditor, kAutorunProjectType,
         CFeatureSet{22},
         [] {
             throw vanto::CException(vanto::String(u"The menu templates are missing."),
                                     vanto::String(u"Autorun"));
         },
         false, std::string(kWrongInstallation) + "The menu templates are missing.", 1},
        {"autorun raises anything", kModuleAutorunEditor, kAutorunProjectType, CFeatureSet{22},
         [] { throw 7; }, false,
         std::string(kWrongInstallation) + "Can not load autoruneditor plugin", 1},
        {"mobile backup raises", kModuleMobileBackup, kMobileBackupProjectType, CFeatureSet{16},
         [] { throw std::runtime_error("no device"); }, false,
         std::string(kWrongInstallation) + "Can not load Backupmanager for mobile devices plugin",
         1},
        {"car wizard raises", kModuleCarWizard, kCarWizardProjectType, CFeatureSet{82},
         [] { throw std::runtime_error("no wizard"); }, false,
         std::string(kWrongInstallation) + "Can not load car wizard plugin", 1},
        // The image browser fails silently.
        {"image browser raises", kModuleImageBrowser, kImageBrowserProjectType, CFeatureSet{30},
         [] { throw std::runtime_error("no browser"); }, true, "", 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh application, as modules made and messages shown would otherwise
        // carry over.
        makeApp(test.features);
        int* const made = registerCounting(test.kind, test.throwing);
        EXPECT_EQ(m_app->LoadModule(test.kind, true), test.result);
        EXPECT_EQ(*made, test.made);
        if (test.message.empty()) {
            EXPECT_TRUE(m_app->shown.empty());
        } else {
            ASSERT_EQ(m_app->shown.size(), 1u);
            EXPECT_EQ(m_app->shown[0], test.message);
            EXPECT_EQ(m_app->styles[0], CKelvadApp::kMbIconError);
        }
        // A manager is registered only if the factory ran and returned. Without the feature made
        // is 0, and in the throwing cases it is 1 but nothing came back; both must find no
        // manager.
        EXPECT_EQ(m_app->FindWxProjectManager(test.type) != nullptr,
                  test.made == 1 && !test.throwing);
        if (test.throwing) {
            // A failed module is tried again by the next call.
            m_app->LoadModule(test.kind, true);
            EXPECT_EQ(*made, 2);
        }
        m_app.reset();
    }
}

TEST_F(ModuleLoading, ACoverEditorThatFailsRegistersNothingAndSaysNothing) {
    makeApp();
    // Throws an int, which no handler for std::exception would catch, so the loader has to catch
    // everything for this kind.
    int* const made = registerCounting(kModuleCoverEditor, [] { throw 1; });
    // The failure is not reported through the result either; only the missing document manager
    // below shows it.
    EXPECT_TRUE(m_app->LoadModule(kModuleCoverEditor, true));
    EXPECT_EQ(*made, 1);
    EXPECT_FALSE(m_app->FindDocumentManager(kCoverProjectType));
    EXPECT_TRUE(m_app->shown.empty());
}

// The loader's message is a real message box of the program; the start goes on after it.
TEST_F(ModuleLoading, AThrowingModuleShowsItsMessageAndTheProgramGoesOn) {
    // With the control skin (feature 81) the program's message boxes are its own windows.
    BoxShowingTestAppPtr app = makeBoxShowingTestApp(m_folder.string(), CFeatureSet{22, 30, 81});
    ASSERT_TRUE(app->LoadEngine());
    app->GetPageFactories().registerModule(
        kModuleAutorunEditor, [](CKelvadApp&) -> std::shared_ptr<IModuleManager> {
            throw vanto::CException(vanto::String(u"The autorun editor's menu templates are "
                                                  u"missing."),
                                    vanto::String(u"Autorun"));
        });
    app->GetPageFactories().registerModule(kModuleImageBrowser,
                                           [](CKelvadApp&) -> std::shared_ptr<IModuleManager> {
                                               return std::make_shared<CCountingManager>();
                                           });

    std::string saved;
    bool ending = false;
    bool loaded = true;
    bool goesOn = false;
    // Runs inside RunGui. LoadModule does not return while its message box is open, so the box has
    // to be answered from a timer that fires in the box's own event loop.
    app->onRun = [&](wxDialog&) {
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* const dialog = dynamic_cast<common::skin::CSkinnedMessageDialog*>(window);
                // Processing events below can fire this timer again while the same box is still
                // open. The flag keeps that inner call from photographing and closing the box a
                // second time.
                if (dialog && dialog->IsShown() && dialog->IsModal() && !ending) {
                    ending = true;
                    // An error from the screenshot is turned into a test failure here, so that it
                    // does not leave the event handler and EndModal is still reached; without that
                    // the box would stay open and the test would hang.
                    try {
                        gt::yieldToEvents();
                        saved = gt::saveScreenshot(gt::captureWindow(*dialog), "module-load-error");
                    } catch (const std::exception& error) {
                        ADD_FAILURE() << error.what();
                    }
                    // Ends the box's event loop, which lets the waiting LoadModule call return.
                    dialog->EndModal(wxID_OK);
                    ending = false;
                }
            }
        });
        // Repeats every 100 ms, so it does not matter when the box appears: ticks before that find
        // no dialog and do nothing.
        timer.Start(100);
        loaded = app->LoadModule(kModuleAutorunEditor, true);
        timer.Stop();
        // The rest of the program is usable: another module loads.
        goesOn = app->LoadModule(kModuleImageBrowser, true) &&
                 app->FindWxProjectManager(kImageBrowserProjectType) != nullptr;
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(goesOn);
    // Has to stop the test, since back() and front() below need at least one message.
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(),
              std::string(kWrongInstallation) + "The autorun editor's menu templates are missing.");
    EXPECT_EQ(app->shown.size(), 1u) << app->shown.front();
    EXPECT_FALSE(saved.empty());
    // The wx instance is global to the process. It is noted before the application is destroyed
    // and put back afterwards, so that the destruction does not change it for the tests that
    // follow.
    wxAppConsole* const before = wxApp::GetInstance();
    app.reset();
    wxApp::SetInstance(before);
}

// ---- Hardware acceleration ----

class GraphicsAcceleration : public ModuleLoading {
protected:
    // The default of -99 is no value the program stores, so a missing entry cannot pass for a
    // stored 0.
    std::int32_t stored() {
        return m_app->GetProfileInt(u"Graphics", u"HardwareAcceleration", -99);
    }
};

TEST_F(GraphicsAcceleration, RefusalsGiveTheirMessagesAndStoreSoftwareRendering) {
    const std::string second =
        "\nHowever, this will not be a problem since the graphics will be done in software.";
    struct SCase {
        int code;
        std::string message;
    };
    // Codes 20, 21 and 22 have messages of their own; 5 stands for the remaining codes, which
    // share the general one. The closing sentence is the same for all.
    const SCase cases[] = {
        {20,
         "The graphics hardware cannot be used because DirectX 9.0c or higher is not "
         "installed." +
             second},
        {21, "The graphics hardware is not compatible to allow hardware acceleration." + second},
        {22, "There is no graphics hardware available." + second},
        {5, "The graphics hardware on this computer cannot be used." + second},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.code);
        makeApp();
        const int code = test.code;
        // Takes the place of the real adapter check and refuses with the case's code. The code is
        // captured by value, because the function stays set after this pass of the loop ends.
        moviedisc::handler::setAdapterTest([code] { throw CCindervoxError(code, "refused"); });
        // Acceleration has to be stored as on, or the adapter would not be asked at all.
        m_app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 1);
        // The movie-disc graphics made by the loader run the check (not silent).
        EXPECT_TRUE(m_app->LoadModule(kModuleMovieDiscGraphics, true));
        // Has to stop the test, as the settings are dereferenced below.
        ASSERT_NE(m_app->GetMovieDiscGraphicsSettings(), nullptr);
        ASSERT_EQ(m_app->shown.size(), 1u);
        EXPECT_EQ(m_app->shown[0], test.message);
        EXPECT_EQ(m_app->styles[0], CKelvadApp::kMbIconInformation);
        // The refusal overwrites the stored 1, so the next start does not ask for acceleration
        // again.
        EXPECT_EQ(stored(), 0);
        EXPECT_FALSE(m_app->GetMovieDiscGraphicsSettings()->IsHardwareAccelerated());
        // The run report holds the engine's error.
        EXPECT_NE(m_app->GetSessionReport().ToString().find("CCindervoxError"), std::string::npos);
        m_app.reset();
    }
}

TEST_F(GraphicsAcceleration, SilentChecksStoredChoicesAndAWorkingAdapter) {
    makeApp();
    int tests = 0;
    // Counts before it refuses, so tests tells how often the adapter was asked, whatever the
    // outcome.
    moviedisc::handler::setAdapterTest([&tests] {
        ++tests;
        throw CCindervoxError(20, "refused");
    });
    m_app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 1);
    // Silent suppresses only the message: the refusal is still stored as 0.
    m_app->CheckGraphicsAdapter(true);
    EXPECT_TRUE(m_app->shown.empty());
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(tests, 1);

    // A stored 2 counts as off: nothing is tested and 0 is written.
    m_app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 2);
    // This call is not silent, so the empty message list shows that no refusal took place, and the
    // count stays at 1.
    m_app->CheckGraphicsAdapter(false);
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(m_app->shown.empty());

    // An adapter that passes keeps acceleration on.
    moviedisc::handler::setAdapterTest([&tests] { ++tests; });
    // The first application is destroyed before the second is made; the graphics then load for the
    // first time again and run their check.
    m_app.reset();
    makeApp();
    m_app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 1);
    EXPECT_TRUE(m_app->LoadModule(kModuleMovieDiscGraphics, true));
    // One refusal from the first application and one pass from the second. The pass leaves the
    // stored 1 as it was.
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(m_app->GetMovieDiscGraphicsSettings()->IsHardwareAccelerated());
    EXPECT_TRUE(m_app->shown.empty());

    // Switching it off never asks the adapter.
    m_app->ApplyHardwareAcceleration(false, false);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(m_app->GetMovieDiscGraphicsSettings()->IsHardwareAccelerated());
}

TEST_F(GraphicsAcceleration, TheEngineRendersInSoftwareSoItsOwnTestRefusesWithCode22) {
    makeApp();
    m_app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 1);
    // No adapter test is set in this test, so the engine's own check runs. It refuses, and the
    // module still loads: a refusal costs the acceleration, not the graphics.
    EXPECT_TRUE(m_app->LoadModule(kModuleMovieDiscGraphics, false));
    // Silent because no wait window was asked for.
    EXPECT_TRUE(m_app->shown.empty());
    EXPECT_EQ(stored(), 0);
    EXPECT_NE(m_app->GetSessionReport().ToString().find("22"), std::string::npos);
}

}  // namespace
