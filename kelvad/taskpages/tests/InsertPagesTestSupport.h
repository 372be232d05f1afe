#pragma once
// The insert windows over the program's application with its engine, its skin and the shipped
// default skin from the build tree, four fake drives (a blank DVD-R, a DVD+RW with data, a
// blank CD-R and an empty drive) and the main window the pages live in.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "pelk2/testsupport/FakeDriveSet.h"
#include "platform/scsi/ScsiBus.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"

namespace insertpagestest {

// The machine without drives while it lives: the drive layer lists an empty bus.
struct SNoDrives {
    SNoDrives() {
        AspiManager::instance().clearAdapters();
        resetLegacyDriveLayer();
        AspiManager::instance().useBus(&bus);
    }
    ~SNoDrives() {
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        resetLegacyDriveLayer();
    }
    SNoDrives(const SNoDrives&) = delete;
    SNoDrives& operator=(const SNoDrives&) = delete;
    platform::scsi::CScsiBus bus{[] { return std::vector<platform::scsi::OpticalDrive>{}; }};
};

using pelk2::testsupport::FakeSlot;

// The entry of the drive list that stands for the fake drive of the slot, -1 when none does.
inline int entryOf(const wxChoice& list, FakeSlot slot) {
    const std::string product = pelk2::testsupport::CFakeDriveSet::product(slot);
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        if (list.GetString(i).ToStdString().find(product) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Chooses the entry as a user does: the selection, then the list's event.
inline void chooseEntry(wxChoice& list, int index) {
    list.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(index);
    list.GetEventHandler()->ProcessEvent(event);
}

// A click on a button, as the button reports it.
inline void click(wxWindow& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// Runs events until the condition holds or the time (ms) has passed.
inline bool waitUpTo(int ms, const std::function<bool()>& condition) {
    for (int waited = 0; waited < ms; waited += 1000) {
        if (vanto::gui::win32::testing::waitFor(condition)) {
            return true;
        }
    }
    return condition();
}

// Moves the window into the corner of the screen farthest from the pointer, so that no hover
// effect shows in a picture of it (the pointer of the test display is shared).
inline void placeAwayFromPointer(wxWindow& window) {
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(&window) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(&window)))
                              .GetGeometry();
    const wxPoint pointer = wxGetMousePosition();
    const wxSize size = window.GetSize();
    const int x =
        pointer.x < screen.x + screen.width / 2 ? screen.GetRight() + 1 - size.x : screen.x;
    const int y =
        pointer.y < screen.y + screen.height / 2 ? screen.GetBottom() + 1 - size.y : screen.y;
    window.Move(x, y);
    vanto::gui::win32::testing::yieldToEvents();
}

class CInsertApp {
public:
    CInsertApp() : CInsertApp(CFeatureSet::ThisBuild()) {}
    // The application with the test's own features (this build's features otherwise).
    explicit CInsertApp(CFeatureSet features) : app(makeProjectApp(std::move(features))) {
        // The skin's animations and settings are the running application's.
        m_previous = wxApp::GetInstance();
        wxApp::SetInstance(app.get());
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        EXPECT_TRUE(app->LoadEngine());
        sequence = app->MakeGuiSequence();
        static const std::set<std::string> kStart = {
            "image loaders", "run report",     "per-run state",         "settings identity",
            "path manager",  "engine manager", "engine working folder", "engine defaults",
            "write options", "engine writer",  "directory helpers",     "language start",
            "skins",         "control skin"};
        for (const SGuiStep& step : sequence.start) {
            if (kStart.count(step.name) && !step.run()) {
                ADD_FAILURE() << "start step " << step.name;
            }
        }
    }
    ~CInsertApp() {
        app->CloseProject();
        static const std::set<std::string> kStop = {
            "current and source drives", "language helper", "engine writer", "write options",
            "directory helpers",         "engine manager",  "skin manager",  "path manager"};
        for (const SGuiStep& step : sequence.tearDown) {
            if (kStop.count(step.name)) {
                step.run();
            }
        }
        wxApp::SetInstance(m_previous);
    }
    CInsertApp(const CInsertApp&) = delete;
    CInsertApp& operator=(const CInsertApp&) = delete;

    // The fake drives exist before the engine lists the drives.
    pelk2::testsupport::CFakeDriveSet drives;
    ProjectAppPtr app;
    SGuiSequence sequence;

private:
    wxAppConsole* m_previous = nullptr;
};

// The main window at the program's smallest size over the application, with the pages the
// test adds.
class CInsertWindow : public CInsertApp {
public:
    CInsertWindow() : CInsertWindow(CFeatureSet::ThisBuild()) {}
    explicit CInsertWindow(CFeatureSet features) : CInsertApp(std::move(features)) {
        window = flowtest::makeFlowMainWindow(*app, lastSize);
        window->Show();
        vanto::gui::win32::testing::yieldToEvents();
        window->SetSize(wxSize(1024, 738));
        vanto::gui::win32::testing::waitFor([this] { return lastSize == wxSize(1024, 738); });
        placeAwayFromPointer(*window);
    }
    ~CInsertWindow() {
        window->ClearPages();
        window->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
        pages.clear();
        app->SetMainPageHost(nullptr);
    }

    // The page made by the program's factory of the class, shown as the window's page index
    // (the pages before it are plain pages of the flow).
    template <class Page>
    Page& Show(const std::string& className, const SPageArgs& args = {}, int before = 0) {
        for (int i = 0; i < before; ++i) {
            pages.push_back(std::make_unique<CMainPage>());
            window->AddPage(pages.back().get());
        }
        pages.push_back(app->GetPageFactories().makePage(className, *app, args));
        auto* const page = dynamic_cast<Page*>(pages.back().get());
        EXPECT_NE(page, nullptr) << className;
        const int index = window->AddPage(pages.back().get());
        window->ShowPage(index, true);
        vanto::gui::win32::testing::yieldToEvents();
        return *page;
    }

    CMainDlg* window = nullptr;
    std::vector<std::unique_ptr<IMainPage>> pages;
    wxSize lastSize;
};

// Runs the action once the dialog's initialisation is done and its modal loop runs. The
// dialog is already modal while it initialises, and the initialisation may pump events itself
// (the drives' enumeration yields to keep the windows painted), so an action queued from it
// could run in the middle of it: the action waits, on a timer of its own, for the modal loop
// proper, not one of those yields.
inline void whenInitialised(wxDialog& dialog, std::function<void()> action) {
    auto* const timer = new wxTimer();
    dialog.Bind(wxEVT_DESTROY, [timer, &dialog](wxWindowDestroyEvent& event) {
        event.Skip();
        // The destruction of a child reaches the dialog too.
        if (event.GetEventObject() != &dialog) {
            return;
        }
        delete timer;
    });
    timer->Bind(wxEVT_TIMER, [&dialog, timer, action](wxTimerEvent&) {
        const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        if (dialog.IsModal() && loop != nullptr && !loop->IsYielding()) {
            timer->Stop();
            action();
        }
    });
    dialog.Bind(wxEVT_INIT_DIALOG, [timer](wxInitDialogEvent& event) {
        event.Skip();
        timer->Start(10);
    });
}

// Runs the dialog modally; the action runs once its loop is there and ends it. A loop that
// does not end ends after twenty seconds with -1.
inline int runModally(wxDialog& dialog, std::function<void()> action) {
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (dialog.IsModal()) {
            dialog.EndModal(-1);
        }
    });
    guard.StartOnce(20000);
    whenInitialised(dialog, std::move(action));
    const int result = dialog.ShowModal();
    guard.Stop();
    return result;
}

}  // namespace insertpagestest
