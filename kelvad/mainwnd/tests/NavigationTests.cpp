// The main window's page flow: Next, Back, Exit and the history, driven by clicks on the wizard
// buttons, by the page message and by the keyboard, with pages and callbacks that refuse.

#include <gtest/gtest.h>

#include <thread>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"

namespace {

using flowtest::CFakeCallback;
using flowtest::CFlowWindow;
using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

using History = std::vector<std::int32_t>;

// A flow as the application builds one: the start page, then three pages; the history holds the
// start page and the first flow page is shown.
void buildFlow(CFlowWindow& flow, int pages = 4) {
    // The names reach the log as prefixes: page 1 writes entries such as "p1:leave".
    for (int i = 0; i < pages; ++i) {
        flow.addPage("p" + std::to_string(i));
    }
    // Stands for the user having come from the start page. Without it the history would be empty
    // and Back from page 1 would end a modal window instead of showing page 0.
    flow.window->PushHistory(0);
    // The false result is expected here; the page becomes current when the window is shown below.
    EXPECT_FALSE(flow.window->ShowPage(1, false)) << "only recorded before the window is shown";
    flow.show();
}

enum class EAction { next, back, exit, key };

TEST(Navigation, WizardButtonsMoveThroughTheFlowAndKeepTheHistory) {
    CFlowWindow flow;
    buildFlow(flow);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(flow.page(1).IsShown());
    EXPECT_EQ(flow.window->GetHistory(), History{0});
    struct Step {
        // One click and the state it must leave. The rows share one window, so each starts from
        // the result of the row before and their order matters.
        const char* what;
        EAction action;
        int current;
        // Oldest page first, without the current one; the last entry is where Back goes.
        History history;
    };
    // Next appends the page it leaves and Back takes the last entry off: from page 3 with {0, 1,
    // 2}, Back shows page 2 and leaves {0, 1}. A click that changes no page leaves the history
    // alone too, as on the last page and on the start page.
    const Step steps[] = {
        {"next", EAction::next, 2, {0, 1}},
        {"next", EAction::next, 3, {0, 1, 2}},
        {"next past the last page stays", EAction::next, 3, {0, 1, 2}},
        {"back", EAction::back, 2, {0, 1}},
        {"back", EAction::back, 1, {0}},
        {"back to the start page", EAction::back, 0, {}},
        {"back on the start page does nothing", EAction::back, 0, {}},
        {"next from the start page", EAction::next, 1, {0}},
    };
    for (const Step& step : steps) {
        flow.click(step.action == EAction::next ? wizard::kNext : wizard::kBack);
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), step.current) << step.what;
        EXPECT_EQ(flow.window->GetHistory(), step.history) << step.what;
        // Every page is checked, so a page that was left but not hidden fails the step as well.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(flow.page(i).IsShown(), i == step.current) << step.what << " page " << i;
        }
    }
    // The last step went from page 0 to page 1.
    EXPECT_EQ(flow.window->GetPreviouslyShownPage(), 0);
}

TEST(Navigation, PagesAndCallbacksAreAskedInOrderOnNext) {
    CFlowWindow flow;
    // Both write into the log the pages use, so a single list shows the order across pages and
    // callbacks.
    CFakeCallback first(flow.log), second(flow.log);
    buildFlow(flow);
    flow.window->SetPageCallback(1, &first);
    flow.window->SetPageCallback(2, &second);
    // Building the flow has already shown page 1; its entries are dropped so that the list holds
    // this click alone.
    flow.takeLog();
    flow.click(wizard::kNext);
    // The page being left is asked before its callback, and it is left only after both agree. The
    // new page is initialised before its callback hears of the entry, and activated last; the plus
    // marks a forward move.
    EXPECT_EQ(flow.takeLog(),
              (std::vector<std::string>{"p1:canLeave", "cbCanLeave@1", "p1:leave", "cbLeft1@2",
                                        "p2:init", "cbEnter@2", "p2:activate+"}));
    // A page entered again is not initialised again.
    flow.click(wizard::kBack);
    flow.click(wizard::kNext);
    const std::vector<std::string> again = flow.takeLog();
    // The log covers the way back to page 1 and forward again, so an init in either click would be
    // counted.
    EXPECT_EQ(std::count(again.begin(), again.end(), "p2:init"), 0);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
}

TEST(Navigation, RefusingAndPassedOverPages) {
    // Each case presses Next once on page 1 with the history {0}. The arrangement decides what
    // refuses; the other fields are the state expected once all posted messages are handled.
    struct Case {
        const char* what;
        std::function<void(CFlowWindow&, CFakeCallback&)> arrange;
        int current;
        History history;
        std::vector<std::string> messages;
    };
    // Staying and being passed over end alike, with page 1 and {0}, but on different ways. A
    // refused leave never moves. A passed-over page 2 is tried after page 1 went into the history,
    // giving {0, 1}; the Back that follows takes 1 off again and shows it.
    const Case cases[] = {
        {"a page that may not be left stays",
         [](CFlowWindow& f, CFakeCallback&) { f.page(1).leaveOk = false; },
         1,
         {0},
         {}},
        {"a callback that keeps its page",
         [](CFlowWindow& f, CFakeCallback& c) {
             c.leaveOk = false;
             f.window->SetPageCallback(1, &c);
         },
         1,
         {0},
         {}},
        {"a callback that refuses Next",
         [](CFlowWindow& f, CFakeCallback& c) {
             c.goNextOk = false;
             f.window->SetPageCallback(1, &c);
         },
         1,
         {0},
         {}},
        {"a page whose preparation fails is passed over",
         [](CFlowWindow& f, CFakeCallback&) { f.page(2).initOk = false; },
         1,
         {0},
         {}},
        {"a page whose window cannot be made is passed over",
         [](CFlowWindow& f, CFakeCallback&) { f.page(2).creatable = false; },
         1,
         {0},
         {"Create Page failed"}},
        {"an entry refused with two history entries is passed over",
         [](CFlowWindow& f, CFakeCallback& c) {
             // The refusal comes from the callback of the page being entered, so it is set on page
             // 2 and not on page 1.
             c.enterOk = false;
             f.window->SetPageCallback(2, &c);
         },
         1,
         {0},
         {}},
        {"a page that refuses activation with two history entries is passed over",
         [](CFlowWindow& f, CFakeCallback&) { f.page(2).activateOk = false; },
         1,
         {0},
         {}},
        {"the callback names the next page",
         [](CFlowWindow& f, CFakeCallback& c) {
             // Page 2 is skipped entirely: it is not entered, so the history holds only 0 and 1
             // when page 3 shows.
             c.next = 3;
             f.window->SetPageCallback(1, &c);
         },
         3,
         {0, 1},
         {}},
        {"the page names the next page",
         [](CFlowWindow& f, CFakeCallback&) { f.page(1).SetDefaultNextPage(3); },
         3,
         {0, 1},
         {}},
    };
    for (const Case& c : cases) {
        CFlowWindow flow;
        CFakeCallback callback(flow.log);
        for (int i = 0; i < 4; ++i) {
            flow.addPage("p" + std::to_string(i));
        }
        // The steps of buildFlow are written out here because the arrangement must come after the
        // pages exist and before the window is shown.
        c.arrange(flow, callback);
        flow.window->PushHistory(0);
        flow.window->ShowPage(1, false);
        flow.show();
        // Only messages caused by the click are compared.
        flow.app->shown.clear();
        flow.click(wizard::kNext);
        // A page passed over posts Back to the main window.
        yieldToEvents();
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), c.current) << c.what;
        EXPECT_EQ(flow.window->GetHistory(), c.history) << c.what;
        EXPECT_EQ(flow.app->shown, c.messages) << c.what;
        // Also covers the ways back: the page that is current again must be visible again.
        EXPECT_TRUE(flow.page(c.current).IsShown()) << c.what;
    }
}

TEST(Navigation, AnEntryRefusedWithOneHistoryEntryIsShownAllTheSame) {
    CFlowWindow flow;
    CFakeCallback callback(flow.log);
    callback.enterOk = false;
    for (int i = 0; i < 3; ++i) {
        flow.addPage("p" + std::to_string(i));
    }
    // No history is pushed in this test, so Next from page 0 makes the history exactly {0}. With
    // that single entry the refusal does not lead back, while the same refusal with {0, 1} does in
    // the cases above.
    flow.window->SetPageCallback(1, &callback);
    flow.show();
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 0) << "a first page without ShowPage shows";
    flow.click(wizard::kNext);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
    EXPECT_EQ(flow.window->GetHistory(), History{0});
    EXPECT_TRUE(flow.page(1).IsShown());
}

TEST(Navigation, GoBackToCutsTheHistoryAtItsTarget) {
    CFlowWindow flow;
    // Five pages, so that three clicks end on page 4 with four entries to cut.
    buildFlow(flow, 5);
    flow.click(wizard::kNext);
    flow.click(wizard::kNext);
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetHistory(), (History{0, 1, 2, 3}));
    // Page 4 is the current page, and the history holds only pages that were left; the call
    // changes nothing.
    EXPECT_FALSE(flow.window->GoBackTo(4)) << "not in the history";
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 4);
    // The target leaves the history together with all that followed it: {0, 1, 2, 3} becomes {0,
    // 1}, and page 2 is current.
    EXPECT_TRUE(flow.window->GoBackTo(2));
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
    EXPECT_EQ(flow.window->GetHistory(), (History{0, 1}));
    // A refusal puts the target back; what followed it stays removed.
    flow.click(wizard::kNext);
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetHistory(), (History{0, 1, 2, 3}));
    flow.page(4).leaveOk = false;
    // The cut happens before the current page is asked: {0, 1, 2, 3} shrinks to {0}, page 4
    // refuses, and 1 is put back. Entries 2 and 3 are lost although page 4 is still shown.
    EXPECT_FALSE(flow.window->BackToPage(1));
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 4);
    EXPECT_EQ(flow.window->GetHistory(), (History{0, 1}));
}

TEST(Navigation, ClearPagesLeavesTheCurrentPageAndResetsEveryPage) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    flow.click(wizard::kNext);
    ASSERT_TRUE(flow.page(1).IsPageInitialised());
    flow.page(2).leaveOk = false;
    // A refusal is complete: no page is removed and the current one stays.
    EXPECT_FALSE(flow.window->ClearPages()) << "the current page refuses";
    EXPECT_EQ(flow.window->GetPageCount(), 3);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
    flow.page(2).leaveOk = true;
    EXPECT_TRUE(flow.window->ClearPages());
    EXPECT_EQ(flow.window->GetPageCount(), 0);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), -1);
    // The window no longer counts the pages, but the test can still reach the objects and see that
    // they were reset, including one that was not current.
    EXPECT_FALSE(flow.page(1).IsPageInitialised());
    EXPECT_FALSE(flow.page(2).IsShown());
    EXPECT_EQ(flow.window->GetHistory(), (History{0, 1})) << "the history stays";
}

TEST(Navigation, EveryPageChangeAsksForThePostShowWork) {
    CFlowWindow flow;
    int postShow = 0;
    flow.window->Bind(EVT_WINDOW_MESSAGE, [&postShow](CWindowMessageEvent& event) {
        // Skipped so that the window's own handling of the message still takes place; this handler
        // only counts.
        event.Skip();
        // The comparison adds 1 for the post-show message and 0 for any other.
        postShow += event.getMessage() == mainwnd::kMsgPostShow;
    });
    buildFlow(flow, 3);
    EXPECT_TRUE(waitFor([&] { return postShow == 1; })) << "the first page";
    // A visible window has posted the message itself, so nothing is left to collect.
    EXPECT_FALSE(flow.window->TakePostShowPending());
    flow.click(wizard::kNext);
    EXPECT_TRUE(waitFor([&] { return postShow == 2; }));
    // A hidden window posts it once it is shown.
    flow.window->Hide();
    flow.click(wizard::kBack);
    // There is no change to wait for, so the events are run once to let a wrongly posted message
    // arrive before the count is checked.
    yieldToEvents();
    EXPECT_EQ(postShow, 2);
    // Taking the flag also clears it, which is why the second call returns false.
    EXPECT_TRUE(flow.window->TakePostShowPending());
    EXPECT_FALSE(flow.window->TakePostShowPending());
}

TEST(Navigation, NothingHappensWithoutACurrentPage) {
    CFlowWindow flow;
    // Shown without any page, so no page can become current.
    flow.show();
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), -1);
    for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit}) {
        flow.click(button);
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), -1);
    }
    flow.window->PostPageMessage(1, 0);
    flow.window->PostPageMessage(2, 0);
    flow.window->PostPageMessage(4, 0);
    yieldToEvents();
    // Neither the clicks nor the messages may have ended the window with a result.
    EXPECT_EQ(flow.window->GetReturnCode(), 0);
    EXPECT_EQ(flow.window->PeekNextPage(), nullptr);
}

TEST(Navigation, PageHandledButtonsGoToThePage) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    // With true the given bits are added to the flags: these four buttons are handed to the page
    // instead of moving the flow.
    flow.window->SetButtonFlags(wizard::kNext | wizard::kBack | wizard::kExit | wizard::kHelp,
                                true);
    flow.takeLog();
    for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit, wizard::kHelp}) {
        flow.click(button);
    }
    EXPECT_EQ(flow.takeLog(), (std::vector<std::string>{"p1:nextPressed", "p1:backPressed",
                                                        "p1:exitPressed", "p1:helpPressed"}));
    // The page was told of Next, Back and Exit, and the window did nothing itself.
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
    // With false only the given bits are removed, so Exit and Help stay with the page while Next
    // and Back work on the flow again.
    flow.window->SetButtonFlags(wizard::kNext | wizard::kBack, false);
    EXPECT_EQ(flow.window->GetButtonFlags(), wizard::kExit | wizard::kHelp);
    flow.click(wizard::kNext);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
}

TEST(Navigation, ThePageMessageComesFromAnyThread) {
    CFlowWindow flow;
    buildFlow(flow);
    // Joining ensures that the message is posted before the wait begins; the page change itself
    // happens when this thread runs its events.
    std::thread([&flow] { flow.window->PostPageMessage(1, 0); }).join();
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 2; }));
    // Show a page directly, forward when bit 3 is set.
    flow.window->PostPageMessage(8, 3);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 3; }));
    EXPECT_EQ(flow.log.back(), "p3:activate+");
    // The same request without bit 3, so page 1 is activated as a backward move, logged with a
    // minus.
    flow.window->PostPageMessage(0, 1);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 1; }));
    EXPECT_EQ(flow.log.back(), "p1:activate-");
    // Back goes to the last page Next left.
    flow.window->PostPageMessage(1, 0);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 2; }));
    // Showing a page directly adds nothing to the history. It was {0, 1} after the first Next and
    // stayed so through pages 3 and 1; this Next left page 1 again and appended a second 1.
    EXPECT_EQ(flow.window->GetHistory(), (History{0, 1, 1}));
    flow.window->PostPageMessage(2, 0);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 1; }));
    // Back removes only the last of the two equal entries.
    EXPECT_EQ(flow.window->GetHistory(), (History{0, 1}));
    // 3, 5, 6 and 7 do nothing.
    for (const int nothing : {3, 5, 6, 7}) {
        flow.window->PostPageMessage(nothing, 1);
    }
    yieldToEvents();
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
}

// Runs the window modally at the size of the program's smallest window.
int runModal(CFlowWindow& flow, std::function<void()> action) {
    flow.window->SetClientSize(1024, 690);
    // The result is the one the modal run ended with, so an action that does not end the window
    // cannot be followed by a check of it.
    return flowtest::runModally(flow, std::move(action));
}

TEST(Navigation, ExitAndBackFromTheFirstPageOfAFlowEndTheWindow) {
    {
        CFlowWindow flow;
        for (int i = 0; i < 3; ++i) {
            flow.addPage("p" + std::to_string(i));
        }
        // A flow that does not start at the start page: nothing in the history.
        flow.window->ShowPage(1, false);
        // Page 1 has no history behind it, so Back gives up the window with a result of its own.
        // On the start page with an empty history, Back does nothing instead.
        EXPECT_EQ(runModal(flow, [&flow] { flow.click(wizard::kBack); }), mainwnd::kResultBack);
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), -1);
    }
    {
        CFlowWindow flow;
        buildFlow(flow, 3);
        // buildFlow has already shown the window; it is hidden so that the modal run can show it
        // itself.
        flow.window->Hide();
        flow.page(1).exitOk = false;
        const int result = runModal(flow, [&flow] {
            // Clicked twice: the first Exit is refused and must leave page and window as they are,
            // the second ends the run.
            flow.click(wizard::kExit);
            EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1) << "the page keeps the window";
            flow.page(1).exitOk = true;
            flow.click(wizard::kExit);
        });
        EXPECT_EQ(result, mainwnd::kResultExit);
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), -1);
    }
}

TEST(Navigation, AltAndTheMnemonicPressTheButton) {
    CFlowWindow flow;
    buildFlow(flow);
    flow.window->Raise();
    // The focus lies in the page and not on a button, so the key has to find its button from
    // there.
    flow.page(1).SetFocus();
    // Simulated keys go to whatever window is active, so typing must wait until this one is.
    ASSERT_TRUE(waitFor([&] { return flow.window->IsActive(); }));
    // Lives to the end of the test and so covers every key typed below.
    const CInputLock input;
    wxUIActionSimulator keys;
    // "&Next >": Alt+N, typed as a small letter.
    keys.Char('n', wxMOD_ALT);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 2; }));
    // The mnemonic follows the text: the ampersand now stands before the k, so Alt+K presses Back.
    flow.window->SetPageButtonText(wizard::kBack, "Go bac&k");
    keys.Char('k', wxMOD_ALT);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 1; }));
    // Escape ends neither the page nor the window.
    keys.Char(WXK_ESCAPE);
    // Escape should change nothing, so there is no condition to wait for; the events are run once
    // before looking.
    yieldToEvents();
    EXPECT_TRUE(flow.window->IsShown());
    EXPECT_TRUE(flow.page(1).IsShown());
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
}

TEST(Navigation, AnEditedShortcutPressesItsCommandAndTheButtonsShowTheHand) {
    CFlowWindow flow;
    buildFlow(flow);
    for (const int button : {wizard::kExit, wizard::kBack, wizard::kNext, wizard::kHelp}) {
        // A window without a cursor of its own shows its parent's arrow.
        EXPECT_TRUE(flow.window->GetWizardButton(button)->GetCursor().IsOk()) << button;
    }
    // Q is no letter of the Next button's label, so only the shortcut table can turn this key into
    // Next.
    flow.window->SetAccelerator('Q', wxACCEL_ALT, mainwnd::kCmdNext);
    flow.window->Raise();
    flow.page(1).SetFocus();
    ASSERT_TRUE(waitFor([&] { return flow.window->IsActive(); }));
    const CInputLock input;
    wxUIActionSimulator keys;
    // Typed small although the shortcut was set with a capital: the letter's case must not matter.
    keys.Char('q', wxMOD_ALT);
    ASSERT_TRUE(waitFor([&] { return flow.window->GetCurrentPageIndex() == 2; }));
}

}  // namespace
