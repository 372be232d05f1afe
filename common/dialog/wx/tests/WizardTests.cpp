// The wizard driven through its buttons inside its modal run: the page hooks and the wizard
// events in order, the Next/Finish label, the separate Finish button, the title mark, the locks
// and the veto of a page that cannot be left, with a screenshot.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

#include "common/dialog/wx/Wizard.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"

namespace common::dialog::wx {
namespace {

using namespace testing;
using Log = std::vector<std::string>;

// A page that records its hooks under its name.
class CRecordingPage : public CWizardPageBase {
public:
    // The log is kept by reference and shared with the parent window and the test, so hooks and
    // wizard events land in one sequence. It has to outlive the page.
    CRecordingPage(CWizard* wizard, std::string name, Log& log)
        : CWizardPageBase(wizard), m_name(std::move(name)), m_log(log) {
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "Page " + m_name), 0, wxALL, 5);
        SetSizer(sizer);
    }
    void onPageEntered(bool forward) override {
        m_log.push_back("entered " + m_name + (forward ? " >" : " <"));
    }
    void onPageLeft(bool forward) override {
        m_log.push_back("left " + m_name + (forward ? " >" : " <"));
    }
    // The direction is ignored: with canLeave false the page refuses both Next and Back.
    bool canLeavePage(bool forward) override { return canLeave; }
    bool isPageComplete() override { return complete; }
    const std::string& name() const { return m_name; }

    // Both flags are read anew at each query, so a step can flip them in the middle of a run.
    bool canLeave = true;
    bool complete = true;

private:
    std::string m_name;
    Log& m_log;
};

// A null page or one of another class gives "none", because the dynamic_cast yields null for both.
std::string nameOf(wxWizardPage* page) {
    auto* const recording = dynamic_cast<CRecordingPage*>(page);
    return recording != nullptr ? recording->name() : "none";
}

// The wizard's parent hears the wizard's events.
class CParent : public wxFrame {
public:
    explicit CParent(Log& log) : wxFrame(nullptr, wxID_ANY, "Owner"), m_log(log) {
        Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& e) { note("changing", e); });
        Bind(wxEVT_WIZARD_PAGE_CHANGED, [this](wxWizardEvent& e) { note("changed", e); });
        Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& e) { note("cancel", e); });
        Bind(wxEVT_WIZARD_FINISHED, [this](wxWizardEvent& e) { note("finished", e); });
    }

private:
    void note(const char* what, wxWizardEvent& event) {
        m_log.push_back(std::string("parent ") + what + " " + nameOf(event.GetPage()));
        // Skipping marks the event as not consumed, so recording it here does not end its
        // processing.
        event.Skip();
    }
    Log& m_log;
};

// Vetoes cancel and finish while the wizard is modified and vetoing is on.
class CTestWizard : public CWizard {
public:
    bool vetoWhileModified = false;

protected:
    // Refuses only when both flags are true: vetoing on and modified gives false, while vetoing on
    // and unmodified, or vetoing off, gives true.
    bool canCancel(bool modified) override { return !(vetoWhileModified && modified); }
    bool canFinish(bool modified) override { return !(vetoWhileModified && modified); }
};

// Owns one wizard with its parent window and chained pages for a single test. The log is declared
// first because the parent's initializer already binds to it, and members are initialized in
// declaration order.
struct Fixture {
    Log log;
    CParent* parent = new CParent(log);
    CTestWizard* wizard = new CTestWizard;
    std::vector<CRecordingPage*> pages;

    explicit Fixture(long extraStyle = 0, int count = 3, const wxBitmap& bitmap = wxNullBitmap) {
        // The wizard is built in two steps because extra styles such as the help button count only
        // if they are set before Create makes the buttons. The OR keeps the bits that the
        // constructor has set.
        wizard->SetExtraStyle(wizard->GetExtraStyle() | extraStyle);
        wizard->Create(parent, wxID_ANY, "New project", bitmap);
        for (int i = 0; i < count; ++i) {
            // Pages are named by position, so a count of 3 gives A, B and C. Each is a child
            // window of the wizard and is deleted with it; the vector only points to them.
            pages.push_back(new CRecordingPage(wizard, std::string(1, char('A' + i)), log));
        }
        CWizardPageBase::chain({pages.begin(), pages.end()});
    }
    // Destroy may only queue a top-level window for deletion. Running the events here lets that
    // happen while the log, which the pages and the parent refer to, still exists; members go only
    // after this body.
    ~Fixture() {
        wizard->Destroy();
        parent->Destroy();
        gt::yieldToEvents();
    }
    // Sends the click straight to the button's handler, so it is delivered even if the button is
    // disabled, and it is handled before this returns. A missing button fails the test and leaves
    // only this helper; the later steps still run.
    void click(int id) {
        wxWindow* const button = wizard->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Runs the wizard from its first page; the steps run one after another inside the run.
    bool run(std::vector<std::function<void()>> steps) {
        // Queued before the modal run starts and carried out by its event loop. All steps run in
        // this one callback, so the last one has to finish or cancel the wizard, or RunWizard
        // would not return. The steps may capture the test's locals by reference, since those
        // outlive the blocking call.
        wizard->CallAfter([this, steps] {
            for (const auto& step : steps) {
                step();
            }
        });
        // True means the wizard was finished, false that it was cancelled.
        return wizard->RunWizard(pages.front());
    }
};

TEST(Wizard, NextBackAndFinishGiveThePageHooksAndEventsInOrder) {
    Fixture f;
    std::string lastNextLabel;
    // Starts with the value the test does not expect, so a step that never ran shows up as a
    // failure.
    bool backEnabledOnFirst = true;
    const bool finished = f.run({
        [&] { backEnabledOnFirst = f.wizard->getBackButton()->IsEnabled(); },
        [&] { f.log.push_back("-- next"); },
        [&] { f.click(wxID_FORWARD); },
        [&] { f.log.push_back("-- back"); },
        [&] { f.click(wxID_BACKWARD); },
        [&] { f.click(wxID_FORWARD); },
        [&] { f.click(wxID_FORWARD); },
        [&] { lastNextLabel = f.wizard->getNextButton()->GetLabel().ToStdString(); },
        [&] { f.log.push_back("-- finish"); },
        [&] { f.click(wxID_FORWARD); },
    });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(backEnabledOnFirst);
    EXPECT_EQ(lastNextLabel, "&Finish");
    // Each move calls the new page's entered hook twice, once before the changing event and once
    // before the changed event; only the first page of the run is entered once. The changing event
    // names the page being left, the changed event the page arrived at. From A to B this reads:
    // left A, entered B, changing A, entered B, changed B.
    const Log expected = {
        "entered A >",
        "parent changed A",
        "-- next",
        "left A >",
        "entered B >",
        "parent changing A",
        "entered B >",
        "parent changed B",
        "-- back",
        "left B <",
        "entered A <",
        "parent changing B",
        "entered A <",
        "parent changed A",
        "left A >",
        "entered B >",
        "parent changing A",
        "entered B >",
        "parent changed B",
        "left B >",
        "entered C >",
        "parent changing B",
        "entered C >",
        "parent changed C",
        "-- finish",
        "left C >",
        "parent changing C",
        "parent finished C",
        // After the OK end of the run, the last page is left once more.
        "left C >",
    };
    EXPECT_EQ(f.log, expected);
}

TEST(Wizard, CancelEndsTheRunUnlessVetoedWhileModified) {
    Fixture f;
    f.wizard->vetoWhileModified = true;
    bool openAfterVetoedCancel = false;
    const bool finished = f.run({
        [&] { f.pages[0]->setModified(true); },
        [&] { f.click(wxID_CANCEL); },
        [&] { openAfterVetoedCancel = f.wizard->IsShown(); },
        [&] { f.pages[0]->setModified(false); },
        [&] { f.log.push_back("-- cancel"); },
        [&] { f.click(wxID_CANCEL); },
    });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(openAfterVetoedCancel);
    // The parent hears the cancel event for the vetoed click as well, so the event alone does not
    // mean that the run ended. Cancelling calls no left hook, unlike finishing.
    const Log expected = {"entered A >", "parent changed A", "parent cancel A", "-- cancel",
                          "parent cancel A"};
    EXPECT_EQ(f.log, expected);
}

TEST(Wizard, ASeparateFinishButtonEndsTheWizardFromAnyPage) {
    Fixture f(CWizard::kWizardExFinishButton);
    // An ASSERT, because the steps below depend on this button; wxID_APPLY is the id they click it
    // by.
    ASSERT_NE(f.wizard->getFinishButton(), nullptr);
    bool nextEnabledOnFirst = false;
    bool nextEnabledOnLast = true;
    std::string nextLabelOnLast;
    const bool finished = f.run({
        [&] { nextEnabledOnFirst = f.wizard->getNextButton()->IsEnabled(); },
        [&] { f.click(wxID_FORWARD); },
        [&] { f.click(wxID_FORWARD); },
        [&] {
            // Two Next clicks have led from A to C, the last page, where Next has nowhere to go.
            nextEnabledOnLast = f.wizard->getNextButton()->IsEnabled();
            nextLabelOnLast = f.wizard->getNextButton()->GetLabel().ToStdString();
        },
        [&] { f.click(wxID_BACKWARD); },
        [&] { f.log.clear(); },
        [&] { f.click(wxID_APPLY); },
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(nextEnabledOnFirst);
    EXPECT_FALSE(nextEnabledOnLast);
    // The label stays as it is on the last page because finishing has its own button; without the
    // extra style the same button turns into "&Finish" there.
    EXPECT_EQ(nextLabelOnLast, "&Next >");
    // Finishing from B enters no page.
    const Log expected = {"left B >", "parent changing B", "parent finished B", "left B >"};
    EXPECT_EQ(f.log, expected);
}

TEST(Wizard, TheTitleMarkFollowsTheModifiedFlagExceptWhileBusy) {
    Fixture f;
    const auto title = [&] { return f.wizard->GetTitle().ToStdString(); };
    // The flag belongs to the wizard as a whole, whichever page sets it. A second page adds no
    // second asterisk, and page A clears the mark that B and C have set.
    f.pages[1]->setModified(true);
    EXPECT_EQ(title(), "New project*");
    f.pages[2]->setModified(true);
    EXPECT_EQ(title(), "New project*");
    f.pages[0]->setModified(false);
    EXPECT_EQ(title(), "New project");
    f.wizard->beginBusy();
    // Between beginBusy and endBusy a page's change reaches neither the title nor the flag, so it
    // has to be set again afterwards to count.
    f.pages[0]->setModified(true);
    EXPECT_EQ(title(), "New project");
    EXPECT_FALSE(f.wizard->isModified());
    f.wizard->endBusy();
    f.pages[0]->setModified(true);
    EXPECT_TRUE(f.wizard->isModified());
}

TEST(Wizard, LocksAndAPageThatCannotBeLeftKeepTheWizardInPlace) {
    Fixture f;
    std::vector<bool> backEnabled;
    wxWizardPage* afterRefusedNext = nullptr;
    wxWizardPage* afterRefusedBack = nullptr;
    bool nextEnabledWhileLocked = true;
    bool cancelEnabledWhileLocked = true;
    f.run({
        [&] { f.wizard->lockBack(true); },
        [&] { f.click(wxID_FORWARD); },
        [&] { backEnabled.push_back(f.wizard->getBackButton()->IsEnabled()); },
        [&] { f.click(wxID_FORWARD); },
        [&] { backEnabled.push_back(f.wizard->getBackButton()->IsEnabled()); },
        [&] { f.wizard->lockBack(false); },
        [&] { backEnabled.push_back(f.wizard->getBackButton()->IsEnabled()); },
        [&] { f.pages[2]->canLeave = false; },
        [&] { f.click(wxID_FORWARD); },
        [&] { afterRefusedNext = f.wizard->GetCurrentPage(); },
        [&] { f.click(wxID_BACKWARD); },
        [&] { afterRefusedBack = f.wizard->GetCurrentPage(); },
        [&] {
            // Locks act on the buttons at once, without a page change.
            f.wizard->lockNext(true);
            f.wizard->lockCancel(true);
            nextEnabledWhileLocked = f.wizard->getNextButton()->IsEnabled();
            cancelEnabledWhileLocked = f.wizard->getCancelButton()->IsEnabled();
            // Cancel is unlocked again for the closing click; the lock on Next can stay, since it
            // does not hinder cancelling.
            f.wizard->lockCancel(false);
        },
        [&] { f.click(wxID_CANCEL); },
    });
    // The lock set on A still holds on B and on C, giving false twice; lifting it on C enables
    // Back immediately, giving true.
    EXPECT_EQ(backEnabled, std::vector<bool>({false, false, true}));
    // On C the forward button would finish the wizard, so the refusal covers finishing as well as
    // changing pages.
    EXPECT_EQ(afterRefusedNext, f.pages[2]);
    EXPECT_EQ(afterRefusedBack, f.pages[2]);
    EXPECT_FALSE(nextEnabledWhileLocked);
    EXPECT_FALSE(cancelEnabledWhileLocked);
}

TEST(Wizard, AnIncompletePageDisablesNextOrFinish) {
    for (const long style : {0L, CWizard::kWizardExFinishButton}) {
        SCOPED_TRACE(style);
        // A new wizard for each style, because the style has to be set before the buttons are
        // created.
        Fixture f(style);
        std::vector<bool> enabled;
        f.run({
            [&] {
                // Completeness governs the button that can finish: the separate Finish button if
                // there is one, otherwise Next.
                wxButton* const updated =
                    style != 0 ? f.wizard->getFinishButton() : f.wizard->getNextButton();
                for (const bool complete : {false, true}) {
                    f.pages[0]->complete = complete;
                    // Runs the button's update handler now; otherwise the state would change only
                    // when the event loop is idle, which does not happen between these lines.
                    updated->UpdateWindowUI();
                    enabled.push_back(updated->IsEnabled());
                }
            },
            [&] { f.click(wxID_CANCEL); },
        });
        EXPECT_EQ(enabled, std::vector<bool>({false, true}));
    }
}

TEST(Wizard, RunWithoutAPageReturnsFalseWithoutShowing) {
    Fixture f;
    // Calls RunWizard directly, because the fixture's run() starts from the first page and would
    // queue steps for a modal loop that never begins.
    EXPECT_FALSE(f.wizard->RunWizard(nullptr));
    EXPECT_FALSE(f.wizard->IsShown());
    EXPECT_TRUE(f.log.empty());
}

TEST(Wizard, CustomButtonTextsAndScreenshot) {
    Fixture f(wxWIZARD_EX_HELPBUTTON | CWizard::kWizardExFinishButton, 2,
              resourceBitmap("dialogs/wizard-side.png"));
    f.wizard->setNextText("Continue >");
    f.wizard->setFinishText("Create");
    f.pages[0]->GetSizer()->Add(
        new wxStaticText(f.pages[0], wxID_ANY, "Enter a name for the new project:"), 0, wxALL, 5);
    auto* const name = new wxTextCtrl(f.pages[0], wxID_ANY, "Holiday 2026");
    f.pages[0]->GetSizer()->Add(name, 0, wxEXPAND | wxALL, 5);
    f.pages[0]->setFocusControl(name);
    // Declared after the fixture, so it is released before the fixture destroys the wizard.
    const auto skin = skinWindow(*f.wizard);
    std::string nextLabel;
    std::string finishLabel;
    f.run({
        [&] {
            nextLabel = f.wizard->getNextButton()->GetLabel().ToStdString();
            finishLabel = f.wizard->getFinishButton()->GetLabel().ToStdString();
            // Puts the asterisk into the title for the picture. Vetoing is off by default, so the
            // Cancel click below still ends the run.
            f.pages[0]->setModified(true);
            screenshot(*f.wizard, "wizard");
        },
        [&] { f.click(wxID_CANCEL); },
    });
    EXPECT_EQ(nextLabel, "Continue >");
    EXPECT_EQ(finishLabel, "Create");
    EXPECT_NE(f.wizard->getHelpButton(), nullptr);
}

}  // namespace
}  // namespace common::dialog::wx
