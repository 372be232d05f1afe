// The application object inside the test process: its message routing, the pre-GUI step and
// the small services, with a feature set of the test's own and message boxes recorded.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/CountedEngineObject.h"
#include "kelvad/app/tests/TestMainWindow.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/ValueStore.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

class CTestApp : public CKelvadApp {
public:
    explicit CTestApp(CFeatureSet features) : m_features(std::move(features)) {
        installTestMainWindow(*this);
    }

    int ShowMessage(const wxString& text, const wxString&, std::uint32_t) override {
        shown.push_back(text.ToStdString());
        return kIdOk;
    }
    // The parts of the start that come before the GUI, as the starter runs them.
    bool StartBeforeGui(std::vector<std::string> arguments) {
        SetArguments(std::move(arguments));
        InitFeatureSet();
        ParseCommandLine();
        return HandlePreGuiParams();
    }

    using CKelvadApp::LoadEngine;
    using CKelvadApp::RunGui;

    std::vector<std::string> shown;
    // What the run step saw of the started program.
    std::function<void(wxDialog&)> onRun;

protected:
    CFeatureSet MakeFeatureSet() const override { return m_features; }
    void RunMainWindow(wxDialog& window) override {
        if (onRun) {
            onRun(window);
        }
    }

private:
    CFeatureSet m_features;
};

// A wx application object becomes wx's current one when it is made and leaves none when it
// ends: the test process's own stays current around both.
struct SAppDeleter {
    void operator()(CTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using AppPtr = std::unique_ptr<CTestApp, SAppDeleter>;

AppPtr makeApp(CFeatureSet features = CFeatureSet{}) {
    // The settings the application object reads (and the keys it makes while reading) stay in
    // a folder of the test's own.
    // So do the run's folders, logs and temporary files.
    const std::string root = std::string(::testing::TempDir()) + "kelvad-app-";
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
    }
    wxAppConsole* const current = wxApp::GetInstance();
    AppPtr app(new CTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    return app;
}

TEST(KelvadAppTest, MessagesWaitForTheFirstIdleOfTheApplication) {
    const AppPtr app = makeApp();
    std::vector<int> received;
    app->GetMessageRouter().setHandler(
        1300, [&](CAppMessageEvent& event) { received.push_back(event.getWParam()); });
    for (int i = 0; i < 3; ++i) {
        app->PostAppMessage(1300, i, 0);
    }
    yieldToEvents();
    EXPECT_TRUE(received.empty());
    // The idle time of the loop reaches the application object as wx's idle event.
    wxIdleEvent idle;
    app->ProcessEvent(idle);
    app->PostAppMessage(1300, 3, 0);
    ASSERT_TRUE(waitFor([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (std::vector<int>{0, 1, 2, 3}));
}

TEST(KelvadAppTest, TwoNewProjectCommandsGiveOneStartRequest) {
    const AppPtr app = makeApp();
    int requests = 0;
    app->GetMessageRouter().setHandler(kAppMsgStartRequestedProject,
                                       [&](CAppMessageEvent&) { ++requests; });
    EXPECT_EQ(app->PreviewMainCommand(kAppCmdNewProject, 0), 0);
    EXPECT_EQ(app->PreviewMainCommand(kAppCmdNewProject, 0), 0);
    EXPECT_EQ(app->PreviewMainCommand(kAppCmdSameProject, 0), 0);
    app->OnIdle(0);
    ASSERT_TRUE(waitFor([&] { return requests == 1; }));
    yieldToEvents();
    EXPECT_EQ(requests, 1);
}

TEST(KelvadAppTest, ASkinPackageMessageReleasesItsTextWithOrWithoutTheFeatures) {
    for (const bool featuresOn : {false, true}) {
        SCOPED_TRACE(featuresOn);
        const AppPtr app = makeApp(featuresOn ? CFeatureSet{57, 58} : CFeatureSet{});
        std::atomic<int> alive{0};
        app->PostAppMessage(kAppMsgSkinPackageOpened, 0, 0,
                            vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive)));
        app->PostAppMessage(kAppMsgSkinPackageOpened, 0, 0);  // no text at all
        EXPECT_EQ(alive, 1);
        app->OnIdle(0);
        ASSERT_TRUE(waitFor([&] { return alive == 0; }));
        EXPECT_TRUE(app->shown.empty());
    }
}

TEST(KelvadAppTest, ANotifyStartShowsTheGuiWhileTheFeatureIsOff) {
    struct SCase {
        CFeatureSet features;
        std::vector<std::string> arguments;
        bool startsGui;
    } const cases[] = {
        {CFeatureSet{1}, {"-notify", "/tmp/twnotify_0000ABCD_TmpMsg"}, true},
        {CFeatureSet{1, 69}, {"-notify", "/tmp/twnotify_0000ABCD_TmpMsg"}, false},
        {CFeatureSet{1, 69}, {"-notify", "/tmp/message.txt"}, true},
        {CFeatureSet{1, 69}, {}, true},
    };
    for (const SCase& c : cases) {
        const AppPtr app = makeApp(c.features);
        EXPECT_EQ(app->StartBeforeGui(c.arguments), c.startsGui)
            << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

TEST(KelvadAppTest, SmallServices) {
    const AppPtr app = makeApp(CFeatureSet{23});
    app->SetPendingFilePath(u"/home/a/image.iso");
    EXPECT_EQ(app->TakePendingFilePath(), u"/home/a/image.iso");
    EXPECT_EQ(app->TakePendingFilePath(), u"");

    const auto first = vanto::newObject<vanto::CObject>();
    const auto second = vanto::newObject<vanto::CObject>();
    app->RegisterMenuItem(32837, first);
    app->RegisterMenuItem(32837, second);
    EXPECT_EQ(app->FindMenuItem(32837), second);
    EXPECT_EQ(app->FindMenuItem(32838), nullptr);

    EXPECT_TRUE(app->HasVideoDiscFeatures());
    EXPECT_FALSE(makeApp()->HasVideoDiscFeatures());
    // Without the control skin there is nothing to exclude from.
    EXPECT_EQ(app->GetControlSkin(), nullptr);
    app->ExcludeWindowFromSkin(nullptr);
    EXPECT_EQ(app->GetCurrentProjectType(), -1);
    EXPECT_EQ(app->GetMemoryManager()->getClassCount(), CKelvadApp::kMemoryClassCount);
}

TEST(KelvadAppTest, WithoutAnEngineManagerTheGuiDoesNotStart) {
    const AppPtr app = makeApp();
    bool ran = false;
    app->onRun = [&](wxDialog&) { ran = true; };
    // The engine was never bound: no manager can be made.
    EXPECT_EQ(app->RunGui(), 1);
    EXPECT_EQ(app->shown, std::vector<std::string>{"Could not create VORX Manager"});
    EXPECT_FALSE(ran);
    EXPECT_FALSE(app->GetEngineManager());
}

TEST(KelvadAppTest, TheGuiStartsRunsAndTearsDownInOrder) {
    // With the control-skin feature the program's windows are skinned in the default skin.
    for (const bool controlSkin : {false, true}) {
        SCOPED_TRACE(controlSkin);
        const AppPtr app = makeApp(controlSkin ? CFeatureSet{1, 81} : CFeatureSet{1});
        ASSERT_TRUE(app->LoadEngine());
        bool ran = false;
        app->onRun = [&](wxDialog& window) {
            ran = true;
            EXPECT_TRUE(app->GetEngineManager());
            EXPECT_TRUE(app->GetWriteOptions());
            EXPECT_EQ(app->GetCurrentProjectType(), -1);
            EXPECT_FALSE(app->GetLanguageTag().empty());
            EXPECT_EQ(app->GetAppDisplayName(), "Quilmont.Tech.Tarnwellsuite.2017");
            EXPECT_FALSE(window.GetTitle().empty());
            EXPECT_EQ(app->GetControlSkin() != nullptr, controlSkin);
            EXPECT_EQ(app->GetControlSkinProvider() != nullptr, controlSkin);
        };
        EXPECT_EQ(app->RunGui(), 0);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(app->shown.empty());
        // The tear-down let go of the engine, the language and the support services; the
        // application stays registered for them while it lives.
        EXPECT_EQ(app->GetPathManager(), nullptr);
        EXPECT_FALSE(app->GetTempFileContainer());
        EXPECT_FALSE(app->GetLogFileManager());
        EXPECT_FALSE(app->GetUsedFeatureLogger());
        EXPECT_EQ(getAppServices()->GetSessionReport(), &app->GetSessionReport());
        EXPECT_FALSE(app->GetEngineManager());
        EXPECT_FALSE(app->GetWriteOptions());
        EXPECT_THROW(app->GetLanguageHelper(), std::future_error);
        yieldToEvents();
    }
}

TEST(KelvadAppTest, HelpPagesOpenFromTheHelpFolderOfTheLanguage) {
    const AppPtr app = makeApp(CFeatureSet{1});
    ASSERT_TRUE(app->LoadEngine());
    // The opener records the one argument it gets.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    const std::filesystem::path opener = folder / "kelvad-help-opener.sh";
    const std::filesystem::path opened = folder / "kelvad-help-opened.txt";
    std::filesystem::remove(opened);
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    app->onRun = [&](wxDialog&) {
        app->SetDesktopOpener(opener.string());
        app->ShowHelpPage(wxString("burn.html"));
    };
    EXPECT_EQ(app->RunGui(), 0);
    // The opener runs detached; its line arrives shortly.
    std::string line;
    for (int round = 0; round < 50 && line.empty(); ++round) {
        std::ifstream in(opened);
        std::getline(in, line);
        if (line.empty()) {
            yieldToEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // The desktop gets the page's local path in the help folder of the language (en-US here).
    const std::string tail = "-en-US/burn.html";
    ASSERT_GT(line.size(), tail.size()) << line;
    EXPECT_EQ(line.front(), '/') << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

// Names of the sequence's steps in their order.
std::vector<std::string> stepNames(const std::vector<SGuiStep>& steps) {
    std::vector<std::string> names;
    for (const SGuiStep& step : steps) {
        names.emplace_back(step.name);
    }
    return names;
}

// Whether the names appear in this order (others may come between them).
bool inOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
    auto at = names.begin();
    for (const std::string& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) {
            return false;
        }
    }
    return true;
}

TEST(KelvadAppTest, AnEndedApplicationObjectLeavesNoWorkInTheCurrentOnesQueue) {
    // An application object that is not wx's current one (the tests make several) may end
    // with work it queued for itself; the current application must not run it afterwards.
    bool ran = false;
    {
        const AppPtr app = makeApp();
        app->CallAfter([&ran] { ran = true; });
    }
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(ran);
}

TEST(KelvadAppTest, SupportServicesTakeTheirPlacesInTheStartAndTearDown) {
    const AppPtr app = makeApp();
    const SGuiSequence sequence = app->MakeGuiSequence();
    for (const auto* steps : {&sequence.start, &sequence.tearDown}) {
        EXPECT_TRUE(std::is_sorted(
            steps->begin(), steps->end(),
            [](const SGuiStep& a, const SGuiStep& b) { return a.number < b.number; }));
    }
    const std::vector<std::string> start = stepNames(sequence.start);
    EXPECT_TRUE(inOrder(
        start, {"image loaders", "run report", "autoplay suppressor", "per-run state",
                "settings identity", "path manager", "engine manager", "directory helpers",
                "log files and used features", "language start", "temporary files", "main window"}))
        << ::testing::PrintToString(start);
    const std::vector<std::string> tearDown = stepNames(sequence.tearDown);
    // The path manager goes after the engine manager (which holds it) and the temporary files
    // (which live in its folder).
    EXPECT_TRUE(inOrder(tearDown, {"engine manager", "temporary files", "path manager",
                                   "autoplay suppressor", "framework singletons"}))
        << ::testing::PrintToString(tearDown);
}

TEST(KelvadAppTest, TheApplicationAnswersTheSupportServices) {
    {
        const AppPtr app = makeApp();
        IAppServices* const services = getAppServices();
        ASSERT_NE(services, nullptr);
        EXPECT_EQ(services->GetSessionReport(), &app->GetSessionReport());
        EXPECT_EQ(services->GetAppName(), u"Quilmont Tarnwell Suite 2017");
        EXPECT_EQ(services->GetRegistryKey(), u"Software\\Quilmont\\Quilmont Tarnwell Suite 2017");
        EXPECT_EQ(services->GetShortVersion(), u"18.0");
        EXPECT_FALSE(services->GetProductCode().empty());
        // No language start yet: the program's own language.
        EXPECT_EQ(services->GetLanguageIsoCode(), u"en-US");
        EXPECT_EQ(services->GetAppFolder(),
                  vanto::String::fromUTF8Bytes(app->GetAppFolder()).toStdU16String());
        EXPECT_EQ(services->GetResourceFolder().back(), u'/');
        // No skin manager yet.
        EXPECT_EQ(services->GetSkinFolder(), u"");

        // Settings go both ways between the services and the application's settings.
        EXPECT_TRUE(services->WriteProfileString(u"General", u"CachingFolderPath", u"/data/c/"));
        EXPECT_EQ(app->GetCachingFolder(true), "/data/c/");
        EXPECT_EQ(services->GetTempFolder(true), u"/data/c/");
        EXPECT_TRUE(services->WriteProfileInt(u"Logs", u"7", 3));
        EXPECT_EQ(app->GetProfileInt(vanto::String(u"Logs"), vanto::String(u"7"), 0), 3);
        EXPECT_EQ(services->GetProfileInt(u"logs", u"7", 0), 3);
        app->WriteProfileString(vanto::String(u"General"), vanto::String(u"CachingFolderPath"),
                                vanto::String());

        EXPECT_EQ(services->ShowMessageNoCaption(u"Folder missing", kMessageIconError),
                  CKelvadApp::kIdOk);
        EXPECT_EQ(app->shown, std::vector<std::string>{"Folder missing"});
    }
    // The application's end leaves the services without an application.
    EXPECT_EQ(getAppServices(), nullptr);
}

TEST(KelvadAppTest, TheGuiStartGivesTheSupportServicesTheirFoldersAndSweepsLeftovers) {
    const AppPtr app = makeApp(CFeatureSet{1});
    ASSERT_TRUE(app->LoadEngine());
    // A file an earlier, killed run recorded and never deleted.
    const std::filesystem::path leftover =
        std::filesystem::path(::testing::TempDir()) / "kelvad-app-leftover.kvttmp";
    std::ofstream(leftover) << "left behind";
    const std::u16string registryKey = getAppServices()->GetRegistryKey();
    {
        const vanto::P<vanto::IValueStore> records =
            vanto::globalObject<vanto::IValueStoreManager>()->createValueStore(
                tempFileRecordsUri(registryKey), vanto::kValueStoreReadWrite);
        ASSERT_TRUE(records);
        records->setString(u"TWX_TEMP_7FFFFF01", vanto::String::fromUTF8Bytes(leftover.string()));
    }
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        CPathManager* const paths = app->GetPathManager();
        ASSERT_NE(paths, nullptr);
        const std::u16string tempFolder = paths->GetTempFolder();
        ASSERT_FALSE(tempFolder.empty());
        EXPECT_NE(tempFolder.find(u"kelvad-app-CACHE"), std::u16string::npos);
        // The engine asks the path manager for its folders and works in its temporary folder.
        const vorx::Ref<vorx::IManager>& engine = app->GetEngineManager();
        const vorx::Ref<vorx::IInterface> folders =
            vorx::Ref<vorx::IInterface>::adopt(engine->GetFolderManager());
        EXPECT_EQ(folders.get(),
                  static_cast<vorx::IInterface*>(static_cast<vorx::IFolderManager*>(paths)));
        const vorx::Ref<vorx::IString> working =
            vorx::Ref<vorx::IString>::adopt(engine->GetWorkingFolder());
        ASSERT_TRUE(working);
        EXPECT_EQ(
            vanto::uriOfNativePath(
                vanto::String(tempFolder.c_str(), static_cast<std::int32_t>(tempFolder.size())))
                ->toString()
                .toStdU16String(),
            std::u16string(working->GetWideText()));
        // The temporary files are made in the path manager's folder.
        ASSERT_TRUE(app->GetTempFileContainer());
        EXPECT_EQ(app->GetTempFileContainer()->GetTempFile(u"page").rfind(tempFolder, 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(leftover));
        // The log files go to the run's log folder.
        ASSERT_TRUE(app->GetLogFileManager());
        std::string logPath;
        EXPECT_TRUE(app->GetLogFileManager()->CreateLogFile(kLogFileTempLog, &logPath));
        EXPECT_NE(logPath.find("kelvad-app-STATE"), std::string::npos) << logPath;
        ASSERT_TRUE(app->GetUsedFeatureLogger());
        // The run report was started before anything else wrote into it.
        EXPECT_FALSE(app->GetSessionReport().ToString().empty());
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(app->shown.empty());
}

}  // namespace
