#pragma once
// The start pages in a main window over a test application that runs the program's skin start
// (the shipped default skin from the build tree's resources), with the main window's menu
// content installed as the program installs it.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/startmenu/MenuInterfaces.h"
#include "kelvad/startpage/SelectImageProjectDlg.h"
#include "kelvad/startpage/SelectProjectTypeDlg.h"
#include "kelvad/startpage/StartPages.h"
#include "kelvad/taskmenu/KelvadTaskMenuHost.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace startpagetest {

// Moves the pointer onto the middle of an animated menu's item and clicks it there.
inline void clickMenuItem(wxWindow* native, diraredezu4::IMenuItem& item) {
    const vanto::CRect box = item.getBounds();
    const wxPoint at(box.x + box.width / 2, box.y + box.height / 2);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(native);
        native->GetEventHandler()->ProcessEvent(event);
    }
}

// The application's answers to the menus, with the test's main window as their target.
class CTestTaskMenuHost : public CKelvadTaskMenuHost {
public:
    using CKelvadTaskMenuHost::CKelvadTaskMenuHost;
    wxWindow* GetMainWindow() override { return mainWindow; }
    bool IsFileCommandAvailable(int) override { return true; }
    wxWindow* mainWindow = nullptr;
};

// Dialogs a command opens are noted by title and answered Cancel without being shown; other
// windows it opens (the program's own modal frames) are noted and closed once they show.
class CDialogRecorder : public wxModalDialogHook {
public:
    CDialogRecorder() {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseNewWindows(); });
    }
    int Enter(wxDialog* dialog) override {
        opened.push_back(dialog->GetTitle().ToStdString(wxConvUTF8));
        return wxID_CANCEL;
    }
    // The windows shown now are not the command's; watching runs until Stop.
    void Watch() {
        m_known.clear();
        for (wxWindow* const window : wxTopLevelWindows) {
            m_known.insert(window);
        }
        m_timer.Start(100);
    }
    void Stop() { m_timer.Stop(); }

    std::vector<std::string> opened;

private:
    void CloseNewWindows() {
        for (wxWindow* const window : wxTopLevelWindows) {
            if (m_known.count(window) == 0 && window->IsShown()) {
                m_known.insert(window);
                opened.push_back(window->GetLabel().ToStdString(wxConvUTF8));
                window->Close(true);
            }
        }
    }

    wxTimer m_timer;
    std::set<wxWindow*> m_known;
};

// A main window that records the commands that reach it, in order.
class CStartWindow {
public:
    explicit CStartWindow(CFeatureSet features = featuresToStart(1))
        : app(makeProjectApp(std::move(features))), host(*app) {
        // The pages scale by the desktop's monitors, as the program's start has them.
        CKelvadStarter::UseDisplayMonitors();
        RunSteps(kStartSteps, app->MakeGuiSequence().start);
        setTaskMenuHost(&host);
        window = new CMainDlg(*app);
        host.mainWindow = window;
        app->SetMainPageHost(window);
        window->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            received.push_back(event.GetId());
            event.Skip();
        });
        menus = std::make_unique<CMainMenus>(host);
        menus->FillMainMenus();
        setMainMenus(menus.get());
        InstallStartPages(*app);
    }
    ~CStartWindow() {
        window->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
        setMainMenus(nullptr);
        setTaskMenuHost(nullptr);
        pages.clear();
        RunSteps(kStopSteps, app->MakeGuiSequence().tearDown);
    }
    CStartWindow(const CStartWindow&) = delete;
    CStartWindow& operator=(const CStartWindow&) = delete;

    template <class Page>
    Page& Make(const char* className) {
        std::unique_ptr<IMainPage> made = app->GetPageFactories().makePage(className, *app, {});
        auto* const page = dynamic_cast<Page*>(made.get());
        EXPECT_NE(page, nullptr) << className;
        pages.push_back(std::move(made));
        return *page;
    }
    // The window shown at the size it gives itself on the screen, with the start page the
    // application puts first in every flow.
    CSelectProjectTypeDlg& ShowStartPage() {
        if (!window->IsShown()) {
            window->Show();
            vanto::gui::win32::testing::waitFor([this] { return window->IsShownOnScreen(); });
        }
        vanto::gui::win32::testing::yieldToEvents();
        if (dynamic_cast<CSelectProjectTypeDlg*>(window->GetCurrentPage()) == nullptr) {
            app->StartRequestedProject();
            vanto::gui::win32::testing::yieldToEvents();
        }
        auto* const page = dynamic_cast<CSelectProjectTypeDlg*>(window->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        page->Update();
        vanto::gui::win32::testing::yieldToEvents();
        return *page;
    }

    ProjectAppPtr app;
    CTestTaskMenuHost host;
    CMainDlg* window = nullptr;
    std::unique_ptr<CMainMenus> menus;
    std::vector<std::unique_ptr<IMainPage>> pages;
    std::vector<int> received;

private:
    // The audio check as the program runs it: without a sound card the media system's silent
    // output counts as the device, so the main window's start-up work warns of nothing.
    static inline const std::set<std::string> kStartSteps = {
        "image loaders",  "run report", "per-run state", "settings identity", "path manager",
        "language start", "skins",      "control skin",  "audio check"};
    static inline const std::set<std::string> kStopSteps = {"language helper", "skin manager",
                                                            "path manager"};
    static void RunSteps(const std::set<std::string>& names, const std::vector<SGuiStep>& steps) {
        for (const SGuiStep& step : steps) {
            if (names.count(step.name) && !step.run()) {
                ADD_FAILURE() << "step " << step.name;
            }
        }
    }
};

}  // namespace startpagetest
