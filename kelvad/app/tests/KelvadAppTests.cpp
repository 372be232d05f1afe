// The application object inside the test process: its message routing, the pre-GUI step and
// the small services, with a feature set of the test's own and message boxes recorded.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/Object.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

class CTestApp : public CKelvadApp {
public:
    explicit CTestApp(CFeatureSet features) : m_features(std::move(features)) {}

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
    ::setenv("XDG_CONFIG_HOME", (std::string(::testing::TempDir()) + "kelvad-app-config").c_str(),
             1);
    wxAppConsole* const current = wxApp::GetInstance();
    AppPtr app(new CTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    return app;
}

// An engine text object that counts how many of its kind are alive.
class CCountedText : public vorx::IInterface {
public:
    explicit CCountedText(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override {
        const int32_t left = --m_count;
        if (left == 0) {
            --m_alive;
            delete this;
        }
        return left;
    }
    bool QueryInterface(int32_t, void** out) override {
        *out = nullptr;
        return false;
    }

private:
    ~CCountedText() override = default;
    std::atomic<int32_t> m_count{1};
    std::atomic<int>& m_alive;
};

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
                            vorx::Ref<vorx::IInterface>::adopt(new CCountedText(alive)));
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
    app->SetPendingImagePath(u"/home/a/image.iso");
    EXPECT_EQ(app->TakePendingImagePath(), u"/home/a/image.iso");
    EXPECT_EQ(app->TakePendingImagePath(), u"");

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
        // The tear-down let go of the engine and the language.
        EXPECT_FALSE(app->GetEngineManager());
        EXPECT_FALSE(app->GetWriteOptions());
        EXPECT_THROW(app->GetLanguageHelper(), std::future_error);
        yieldToEvents();
    }
}

}  // namespace
