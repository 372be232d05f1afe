#pragma once
// The wizard's pages in the program's main window, as the mobile backup hosts them: the
// module set up over the application's control skin with the shipped wizard skin from the build
// tree, a host that records what the pages ask of it, and a main-window page that holds a
// wizard page over its whole area.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "backupsyncerlib/App.h"
#include "backupsyncerlib/Wizard.h"
#include "common/skin/BaseSkinProvider.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/taskpages/tests/TestInfoProvider.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace wizardtest {

// What the pages asked of their host: moves on, and the messages shown (answered with OK).
class CRecordingWizard : public backupsyncerlib::IWizard {
public:
    struct SMessage {
        wxString text;
        wxString caption;
        long style = 0;
    };
    void updateButtons() override { ++nextRequests; }
    void enableNext(bool enable) override { nextEnabled.push_back(enable); }
    void enableBack(bool enable) override { backEnabled.push_back(enable); }
    int messageBox(wxWindow*, const wxString& message, const wxString& caption,
                   long style) override {
        messages.push_back({message, caption, style});
        return wxOK;
    }

    int nextRequests = 0;
    std::vector<bool> nextEnabled;
    std::vector<bool> backEnabled;
    std::vector<SMessage> messages;
};

// The module as the host sets it up: the program's folders, the wizard's skin folder of the
// build tree and the application's control skin.
inline void setUpModule(CKelvadApp& app) {
    const vanto::P<backupsyncerlib::CApp>& module = backupsyncerlib::getApp();
    module->setSkinFolder(wxFileName::DirName(TW_RESOURCE_DIR "/skins/backupsyncer/"));
    module->setLanguageFolder(wxFileName::DirName(TW_RESOURCE_DIR "/lang/"));
    module->setSkinProvider(app.GetControlSkinProvider());
}

// A main-window page whose area is one wizard page, made by the factory under it.
class CWizardHostPage : public CMainPage {
public:
    using Factory = std::function<wxWindow*(wxWindow* parent)>;
    explicit CWizardHostPage(Factory factory) : m_factory(std::move(factory)) {}

    bool CreatePage(wxWindow* parent) override {
        if (!Create(parent)) {
            return false;
        }
        SetHasTitlebar(true);
        SetPageTitle("Create a backup of an external device");
        m_content = m_factory(this);
        m_content->SetSize(GetClientSize());
        GetLayout().AddWindow(m_content,
                              anchor::kLeft | anchor::kTop | anchor::kRight | anchor::kBottom);
        return true;
    }
    wxWindow* content() const { return m_content; }

private:
    Factory m_factory;
    wxWindow* m_content = nullptr;
};

// A plain page of the flow, standing in for the module's first page.
class CStandInPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// The mobile backup's project type, whose flow is the hosted module's pages.
inline constexpr std::int32_t kHostedModuleType = 33;

// The program's default control skin from the build tree.
inline vanto::P<vanto::gui::IBaseSkinProvider> defaultControlSkin() {
    return common::skin::newBaseSkinProvider(*vanto::uriOfNativePath(
        vanto::String::fromUTF8Bytes(TW_RESOURCE_DIR "/skins/default/default/baseskin/")));
}

// The main window with the program's skin, at its smallest size, running a hosted module's
// project whose manager stands in for the mobile backup's.
class CWizardWindow : public insertpagestest::CInsertWindow {
public:
    CWizardWindow() : manager(std::make_shared<managedtest::CTestModuleManager>(first)) {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        app->RegisterWxProjectManager(kHostedModuleType, manager);
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(kHostedModuleType, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CStandInPage>();
                    });
            }
        }
        EXPECT_TRUE(app->StartProject(kHostedModuleType, 1, {}, 0, STaskRequest{}));
        vanto::gui::win32::testing::yieldToEvents();
        setUpModule(*app);
    }
    ~CWizardWindow() {
        window->ShowPage(0, false);
        vanto::gui::win32::testing::yieldToEvents();
        backupsyncerlib::getApp()->setSkinProvider(nullptr);
    }

    CStandInPage first;
    std::shared_ptr<managedtest::CTestModuleManager> manager;

    // The page made in the window and shown; the factory's window is the wizard page.
    template <class Panel>
    Panel& host(std::function<Panel*(wxWindow*)> make) {
        Panel* made = nullptr;
        pages.push_back(std::make_unique<CWizardHostPage>([&](wxWindow* parent) {
            made = make(parent);
            return made;
        }));
        const int index = window->AddPage(pages.back().get());
        window->ShowPage(index, true);
        // The wizard's pages go back and on.
        window->SetVisibleButtons(wizard::kBack | wizard::kNext | wizard::kHelp);
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_NE(made, nullptr);
        return *made;
    }
    void screenshot(const std::string& name) {
        vanto::gui::win32::testing::yieldToEvents();
        vanto::gui::win32::testing::saveScreenshot(
            vanto::gui::win32::testing::captureWindow(*window), name);
    }
};

}  // namespace wizardtest
