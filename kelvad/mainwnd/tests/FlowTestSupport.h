#pragma once
// Task pages and page callbacks for the main window's tests: each records what the main window
// asked it and answers as the test sets it; a main window over a test application object.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/timer.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/mainwnd/DefaultPageCallback.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"

namespace flowtest {

// A page with one label; every question is recorded in the shared log as "name:question".
class CFakePage : public CMainPage {
public:
    CFakePage(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    bool CreatePage(wxWindow* parent) override {
        note("create");
        if (!creatable || !Create(parent)) {
            return false;
        }
        return true;
    }
    bool InitPage() override {
        note("init");
        return initOk && CMainPage::InitPage();
    }
    bool OnActivatePage(bool forward) override {
        note(forward ? "activate+" : "activate-");
        CMainPage::OnActivatePage(forward);
        return activateOk;
    }
    bool CanLeavePage(bool forward) override {
        note("canLeave");
        return leaveOk;
    }
    bool OnLeavePage(bool forward) override {
        note("leave");
        return true;
    }
    bool CanExit() override { return exitOk; }
    bool GetNextButtonCaption(wxString& caption, int) override {
        if (nextCaption.empty()) {
            return false;
        }
        caption = nextCaption;
        return true;
    }
    void OnNextPressed() override { note("nextPressed"); }
    void OnBackPressed() override { note("backPressed"); }
    void OnExitPressed() override { note("exitPressed"); }
    void OnHelpPressed() override { note("helpPressed"); }
    bool HasTitlebar() const override { return titlebar; }
    void OnBackgroundComposed() override { ++composed; }
    using CMainPage::Images;
    using CMainPage::SetEraseBackground;

    const std::string& name() const { return m_name; }

    bool creatable = true;
    bool initOk = true;
    bool activateOk = true;
    bool leaveOk = true;
    bool exitOk = true;
    bool titlebar = true;
    wxString nextCaption;
    int composed = 0;

protected:
    void OnInitDialog() override {
        label = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(m_name),
                                 DialogRect(20, 20, 300, 12).GetPosition());
        CMainPage::OnInitDialog();
        GetLayout().AddWindow(label, anchor::kLeft | anchor::kTop);
    }

private:
    void note(const char* what) { m_log.push_back(m_name + ":" + what); }

    std::string m_name;
    std::vector<std::string>& m_log;
    wxStaticText* label = nullptr;
};

// A callback that records the main window's questions with the current index.
class CFakeCallback : public CDefaultPageCallback {
public:
    explicit CFakeCallback(std::vector<std::string>& log) : m_log(log) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override {
        note(main, "cbEnter");
        return enterOk;
    }
    bool CanLeavePage(CMainDlg& main, bool forward) override {
        note(main, "cbCanLeave");
        return leaveOk;
    }
    void OnLeftPage(CMainDlg& main, int left, bool forward) override {
        note(main, "cbLeft" + std::to_string(left));
    }
    int GetNextPageIndex(CMainDlg&, bool) override { return next; }
    int GetPreviousPageIndex(CMainDlg&) override { return previous; }
    bool CanGoNext(CMainDlg&) override { return goNextOk; }
    int GetTitlebarMode(CMainDlg&) override { return mode; }

    bool enterOk = true;
    bool leaveOk = true;
    bool goNextOk = true;
    int next = -1;
    int previous = -1;
    int mode = 1;

private:
    void note(CMainDlg& main, const std::string& what) {
        m_log.push_back(what + "@" + std::to_string(main.GetCurrentPageIndex()));
    }
    std::vector<std::string>& m_log;
};

// Every page class of the flows registered as a page of the main window (the one made by own
// for a class, else a fake page), every callback class as the flows' own callback or else the
// default callback; the classes left out are not registered.
inline void registerFlowPages(
    CKelvadApp& app, std::vector<std::string>& log, const std::set<std::string>& left = {},
    std::function<std::unique_ptr<CMainPage>(const std::string& className)> own = {}) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    InstallPageCallbacks(factories);
    for (const std::string& role : AllPageRoles()) {
        const SPageRole* const row = FindPageRole(role);
        const std::string className = row->className;
        if (left.count(className)) {
            continue;
        }
        if (!row->callback) {
            factories.registerPage(className,
                                   [className, &log, own](CKelvadApp&, const SPageArgs&) {
                                       std::unique_ptr<CMainPage> made;
                                       if (own) {
                                           made = own(className);
                                       }
                                       if (!made) {
                                           made = std::make_unique<CFakePage>(className, log);
                                       }
                                       return std::unique_ptr<IMainPage>(std::move(made));
                                   });
        } else if (!factories.hasCallback(className)) {
            factories.registerCallback(className, [](CKelvadApp&, const SPageArgs&) {
                return std::make_unique<CDefaultPageCallback>();
            });
        }
    }
}

// A main window over the application, as the program's start makes it: after the start's
// audio probe (the first showing has no device to miss), at the default place and size
// whatever an earlier window left; lastSize follows the sizes the window system reports.
inline CMainDlg* makeFlowMainWindow(CKelvadApp& app, wxSize& lastSize) {
    app.CheckAudioAdapter();
    for (const char16_t* placement :
         {u"MainWindowShowCmd", u"MainWindowPosWidth", u"MainWindowPosHeight", u"MainWindowPosX",
          u"MainWindowPosY"}) {
        app.WriteProfileInt(vanto::String(u"General"), vanto::String(placement), -1);
    }
    auto* const window = new CMainDlg(app);
    app.SetMainPageHost(window);
    window->Bind(wxEVT_SIZE, [&lastSize](wxSizeEvent& event) {
        event.Skip();
        lastSize = event.GetSize();
    });
    return window;
}

// A main window over a test application, with pages the test adds.
class CFlowWindow {
public:
    CFlowWindow() : app(makeProjectApp(CFeatureSet::ThisBuild())) {
        // The painters scale by the monitors wx reports.
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        window = makeFlowMainWindow(*app, lastSize);
    }
    ~CFlowWindow() {
        window->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
    }
    CFlowWindow(const CFlowWindow&) = delete;
    CFlowWindow& operator=(const CFlowWindow&) = delete;

    CFakePage& addPage(const std::string& name) {
        pages.push_back(std::make_unique<CFakePage>(name, log));
        window->AddPage(pages.back().get());
        return *pages.back();
    }
    CFakePage& page(int index) { return *pages.at(static_cast<std::size_t>(index)); }
    // Shows the window, then gives it the size of the program's smallest window, as the
    // program's start does, and runs its events.
    void show() {
        window->Show();
        vanto::gui::win32::testing::yieldToEvents();
        resize(wxSize(1024, 738));
    }
    // Resizes the window and waits until the window system reported the size.
    void resize(wxSize size) {
        window->SetSize(size);
        vanto::gui::win32::testing::waitFor([this, size] { return lastSize == size; });
        vanto::gui::win32::testing::yieldToEvents();
    }
    // A click on a wizard button, as the button reports it.
    void click(int button) {
        wxWindow* const target = window->GetWizardButton(button);
        wxCommandEvent event(wxEVT_BUTTON, target->GetId());
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
        vanto::gui::win32::testing::yieldToEvents();
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    ProjectAppPtr app;
    CMainDlg* window = nullptr;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<CFakePage>> pages;
    wxSize lastSize;
};

// Runs the window modally; the action runs once the loop is there. A loop that does not end
// ends after five seconds with -1.
inline int runModally(CFlowWindow& flow, std::function<void()> action) {
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&flow](wxTimerEvent&) { flow.window->EndModal(-1); });
    flow.window->CallAfter([action, &guard] {
        guard.StartOnce(5000);
        action();
    });
    const int result = flow.window->ShowModal();
    guard.Stop();
    return result;
}

}  // namespace flowtest
