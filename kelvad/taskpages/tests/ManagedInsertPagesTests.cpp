// The managed insert-and-options pages and the texts the spanning insert pages share: the
// medium alternatives and the spanning sentences as tables over the test host, and the pages
// in the main window under a hosted module's manager with a test info provider: the calls of
// the current page, the default pages, the refresh timer, the overwrite warning and the
// re-preparation after a changed folder-splitting choice.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "kelvad/taskpages/MediumAlternatives.h"
#include "kelvad/taskpages/OptionsDlg.h"
#include "kelvad/taskpages/SpanningInsertTexts.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/taskpages/tests/TestInfoProvider.h"

namespace {

using insertpagestest::waitUpTo;
using managedtest::CTestInfoProvider;
using managedtest::CTestModuleManager;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int64_t kGB = 1'000'000'000;
// The three hints are keys: together with a disc type they select an entry in the test host's
// capacities. A table row lists its values in this same order, after the one without a hint.
constexpr std::int64_t kDualHint = 43'008'000'000;
constexpr std::int64_t kTripleHint = 86'016'000'000;
constexpr std::int64_t kQuadHint = 122'880'000'000;

struct SAlternativesCase {
    const char* name;
    std::set<std::int32_t> types;
    // Capacities of BD-R (14) without a hint and at the three hints; 0: the engine's.
    std::array<std::int64_t, 4> bdr{};
    // The rows are filled by position, so a row has to spell out the size, even where it equals
    // this default, to reach the expected text behind it.
    std::int64_t size = kGB;
    const char* expected;
};

TEST(JoinMediumAlternatives, NamesFamiliesWholeAndJoinsTheLastWithOr) {
    // 100 GB under each hint leaves a 1 GB project room on every Blu-ray layer count, so the row
    // using it tests the joining of names and not the choice of layers.
    const std::array<std::int64_t, 4> fitsAll{100 * kGB, 100 * kGB, 100 * kGB, 100 * kGB};
    // A family gets its short name once its listed types are all there: 1 and 2 give "CD", 2 alone
    // "CD-RW". In the Blu-ray rows the smallest hinted capacity holding the project names the
    // layers: 60 GB fails at 25 and 50 and fits at 100, so TL. Where no hinted value fits but the
    // unhinted 128 GB does, QL is expected. Where nothing fits, Blu-ray drops out, while CD-R
    // stays listed even at 60 GB.
    const std::vector<SAlternativesCase> cases = {
        {"both CD types", {1, 2}, {}, kGB, "CD"},
        {"one CD type", {2}, {}, kGB, "CD-RW"},
        {"both dual-layer DVDs alone", {9, 11}, {}, kGB, "DVD-DL"},
        {"every DVD type", {4, 5, 6, 7, 8, 9, 11}, {}, kGB, "DVD"},
        {"two names", {5, 6}, {}, kGB, "DVD-R or DVD+R"},
        {"three names", {1, 5, 6}, {}, kGB, "CD-R, DVD-R or DVD+R"},
        {"a dual layer beside single layers", {5, 9}, {}, kGB, "DVD-R or DVD+R DL (Double Layer)"},
        {"families", {1, 2, 9, 11, 14, 16}, fitsAll, kGB, "CD, DVD-DL or Blu-ray Disc"},
        {"types that are never listed", {0, 3, 10, 12, 13, 15, 17, 18, 19}, {}, kGB, ""},
        {"nothing", {}, {}, kGB, ""},
        // BD-R alone: its capacities without a hint and at the hints decide the layers.
        {"Blu-ray DL", {14}, {50 * kGB, 25 * kGB, 50 * kGB, 50 * kGB}, 30 * kGB, "Blu-ray DL Disc"},
        {"Blu-ray TL",
         {14},
         {100 * kGB, 25 * kGB, 50 * kGB, 100 * kGB},
         60 * kGB,
         "Blu-ray XL TL Disc"},
        {"Blu-ray QL",
         {14},
         {128 * kGB, 25 * kGB, 50 * kGB, 50 * kGB},
         60 * kGB,
         "Blu-ray XL QL Disc"},
        {"Blu-ray too small", {1, 14}, {25 * kGB, 25 * kGB, 25 * kGB, 25 * kGB}, 60 * kGB, "CD-R"},
    };
    for (const SAlternativesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row keeps the capacities of one row from reaching the next.
        CTestInsertDiscHost host;
        // A zero in the first place marks a row that leaves the host's capacities alone, so a row
        // that sets them needs a nonzero unhinted value.
        if (c.bdr[0] != 0) {
            // The order has to match the row's bdr array, as both are read with the same index; -1
            // stands for no hint.
            const std::array<std::int64_t, 4> hints{-1, kDualHint, kTripleHint, kQuadHint};
            for (std::size_t i = 0; i < hints.size(); ++i) {
                host.capacities[{14, hints[i]}] = c.bdr[i];
                // Type 16 gets the same capacities as 14, so that the families row, which holds
                // both, sees one consistent Blu-ray family.
                host.capacities[{16, hints[i]}] = c.bdr[i];
            }
        }
        EXPECT_EQ(JoinMediumAlternatives(host, c.types, c.size).toStdString(), c.expected);
    }
}

TEST(SpanningVerdictText, EachVerdictHasItsSentenceAndUnknownOnesNone) {
    struct SCase {
        std::int32_t verdict;
        std::int32_t group;
        std::int32_t count;
        std::string expected;
    };
    // Shared by verdicts 7 and 8, so that the two rows cannot drift apart.
    const std::string needed =
        "\r\n\r\nDisc-spanning:\r\nYou will need 3 DVDs for the current project.";
    // The group picks the disc name and the count goes in front of it: group 0 with 2 reads "2
    // CDs", group 1 with 3 reads "3 DVDs", group 3 reads "DVD-DL". Verdicts 0, 10 and -1 lie just
    // outside the known 1 to 9 and must give an empty text. The other sentences begin with two
    // line breaks, so they can be appended straight to a preceding text.
    const std::vector<SCase> cases = {
        {1, 1, 3,
         "\r\n\r\nDisc-spanning requires a project with two files minimum. Burning will proceed "
         "without disc-spanning."},
        {2, 3, 0,
         "\r\n\r\nDisc-spanning:\r\nAt least one of your project files exceeds the maximum "
         "capacity of the inserted disc. Please insert at least a DVD-DL to continue."},
        {3, 1, 3, "\r\n\r\nThe inserted disc is incompatible with your current project settings."},
        {4, 1, 1,
         "\r\n\r\nDisc-spanning:\r\nThe suggested disc type does not require disc-spanning for "
         "the current project."},
        {5, 0, 2,
         "\r\n\r\nYou may alternatively use disc-spanning to fit your data on 2 CDs instead."},
        {6, 1, 1,
         "\r\n\r\nDisc-spanning is not required for the inserted disc and will be disabled."},
        {7, 1, 3, needed},
        // Many discs read exactly as the discs needed.
        {8, 1, 3, needed},
        {9, -1, 0,
         "\r\n\r\nDisc-spanning is not available. At least one of your project files exceeds the "
         "maximum capacity of all disc types supported by your selected recorder."},
        {0, 1, 3, ""},
        {10, 1, 3, ""},
        {-1, 1, 3, ""},
    };
    CTestInsertDiscHost host;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(SpanningVerdictText(host, c.verdict, c.group, c.count).toStdString(), c.expected);
    }
}

// -- The pages in the main window --

class CStandInPage : public CMainPage {
public:
    // An empty window is enough: the page serves as the module's first page and fills in for page
    // names of the flow that have no factory.
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// The spanning page with the evaluated medium set as an evaluation would set it.
class CTestSpanningPage : public CManagedInsertAndOptionsForDiscSpanning {
public:
    using CManagedInsertAndOptionsForDiscSpanning::CManagedInsertAndOptionsForDiscSpanning;
    void SetMedium(std::int32_t type, bool empty, std::int32_t warning) {
        // The medium, its type and the warning are set under one hold of the page's lock, so that
        // code reading them under the same lock cannot see a mix of two media.
        const std::lock_guard lock(m_lock);
        m_medium = mediumOf(type, empty);
        m_discType = type;
        m_warningKind = warning;
    }
};

// The manager's registration, the flow lookup and the project start must all use this one number,
// or the project would not run under the test manager.
constexpr std::int32_t kModuleType = 30;

// Brings up the main window with a project running under the test manager before the test body
// starts. A test then hands its page to Add, switches to it with Enter and back to the module's
// page with Leave, and reads what the manager and the provider recorded.
class ManagedInsertPages : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    // The manager is given the first page, which is therefore declared ahead of it and already
    // constructed here.
    ManagedInsertPages() : manager(std::make_shared<CTestModuleManager>(first)) {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        app->RegisterWxProjectManager(kModuleType, manager);
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(kModuleType, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CStandInPage>();
                    });
            }
        }
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(app->StartProject(kModuleType, 1, {}, 0, STaskRequest{}));
        yieldToEvents();
    }
    ~ManagedInsertPages() override {
        // Goes back to the module's page while the added pages still exist, since the members are
        // destroyed after this body has run.
        window->ShowPage(0, false);
        yieldToEvents();
    }

    // The page is added to the window after the module's page and shown.
    template <class Page>
    Page& Add(std::unique_ptr<Page> page) {
        // Taken before the pointer is moved away. It stays valid when the vector grows, because
        // the page itself lives on the heap.
        Page& added = *page;
        // The window gets a plain pointer and the fixture keeps the ownership. One index is
        // remembered, so Enter shows the page added last.
        m_index = window->AddPage(page.get());
        m_pages.push_back(std::move(page));
        return added;
    }
    void Enter() {
        window->ShowPage(m_index, true);
        yieldToEvents();
    }
    void Leave() {
        window->ShowPage(0, false);
        yieldToEvents();
    }

    CStandInPage first;
    std::shared_ptr<CTestModuleManager> manager;
    CTestInfoProvider provider;

private:
    int m_index = -1;
    // Declared last and so destroyed first, while the provider that the spanning pages were built
    // with is still alive.
    std::vector<std::unique_ptr<IMainPage>> m_pages;
};

TEST_F(ManagedInsertPages, ThePagesTellTheModuleManagerAndTakeItsPages) {
    auto& plain = Add(std::make_unique<CManagedInsertAndOptionsPage>(*app, 1, 0, false));
    // Drops the calls recorded while the project started, so that what follows comes from entering
    // this page.
    manager->current.clear();
    Enter();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(manager->current.empty());
    EXPECT_EQ(manager->current.back(), std::make_pair(static_cast<IMainPage*>(&plain), true));
    EXPECT_EQ(window->GetHelpTopic(), "#120301");
    Leave();
    EXPECT_EQ(manager->current.back(), std::make_pair(static_cast<IMainPage*>(nullptr), false));

    // The manager's page, or the page's own where it answers -1.
    plain.SetDefaultNextPage(4);
    plain.SetDefaultPreviousPage(2);
    // The manager still answers -1 here, so the page's own 4 and 2 come through; after the next
    // assignments the same calls give 7 and 1.
    EXPECT_EQ(plain.GetDefaultNextPage(false), 4);
    EXPECT_EQ(plain.GetDefaultPreviousPage(), 2);
    manager->nextPage = 7;
    manager->previousPage = 1;
    EXPECT_EQ(plain.GetDefaultNextPage(false), 7);
    EXPECT_EQ(plain.GetDefaultPreviousPage(), 1);
}

TEST_F(ManagedInsertPages, TheSpanningPageRefreshesItsTitleWhileCurrentOnly) {
    auto& page = Add(std::make_unique<CTestSpanningPage>(*app, 1, 3, provider));
    wxString title = "Insert Disc #2";
    // The title is captured by reference, so assigning to the variable later changes what the next
    // tick reads.
    page.SetTitleSource([&title] { return title; });
    manager->current.clear();
    Enter();
    ASSERT_FALSE(manager->current.empty());
    EXPECT_EQ(manager->current.front().first, &page);
    const int firstTimer = page.GetRefreshTimerId();
    EXPECT_NE(firstTimer, 0);
    // A title from the source takes over the heading: the subtitle is empty and the separate disc
    // number label is hidden.
    EXPECT_EQ(page.GetPageTitle(), "Insert Disc #2");
    EXPECT_EQ(page.GetPageSubtitle(), "");
    EXPECT_FALSE(page.GetDiscNumberLabel()->IsShown());
    // Each tick reads the title again.
    title = "Insert Disc #3";
    EXPECT_TRUE(waitUpTo(3000, [&] { return page.GetPageTitle() == "Insert Disc #3"; }));

    Leave();
    EXPECT_EQ(page.GetRefreshTimerId(), 0);
    EXPECT_EQ(manager->current.back(), std::make_pair(static_cast<IMainPage*>(nullptr), false));
    title = "Insert Disc #4";
    const auto until = wxGetLocalTimeMillis() + 1500;
    // Events are processed instead of sleeping, as timer events arrive through the event loop and
    // a leftover tick would otherwise go unnoticed. The span has to be longer than the refresh
    // interval for this check to mean anything.
    while (wxGetLocalTimeMillis() < until) {
        yieldToEvents();
    }
    EXPECT_EQ(page.GetPageTitle(), "Insert Disc #3") << "no tick after leaving";

    // Entering again starts a new timer; without a title the page keeps its own subtitle.
    title.clear();
    Enter();
    EXPECT_NE(page.GetRefreshTimerId(), 0);
    EXPECT_NE(page.GetRefreshTimerId(), firstTimer);
    EXPECT_EQ(page.GetPageSubtitle(), "You can also adjust the write options here.");
}

TEST_F(ManagedInsertPages, TheOkTextWarnsEveryRewritableDiscWithDataCdRwToo) {
    auto& page = Add(std::make_unique<CTestSpanningPage>(*app, 1, 3, provider));
    // Created by hand, because this test does not enter the page and GetOkText is called on it
    // directly.
    ASSERT_TRUE(page.CreatePage(window));
    struct SCase {
        const char* name;
        std::int32_t type;
        bool empty;
        bool updateMode;
        std::int32_t warning;
        bool warned;
    };
    // The warning needs a rewritable disc that holds data, no update of a backup and no warning
    // kind 3. Each of the last four rows changes one of these conditions and expects the warning
    // to go.
    const std::vector<SCase> cases = {
        {"CD-RW with data", 2, false, false, 0, true},
        {"DVD+RW with data", 8, false, false, 0, true},
        {"empty CD-RW", 2, true, false, 0, false},
        {"CD-R", 1, false, false, 0, false},
        {"CD-RW of a backup updated", 2, false, true, 0, false},
        {"CD-RW holding backup data", 2, false, false, 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        provider.updateMode = c.updateMode;
        page.SetMedium(c.type, c.empty, c.warning);
        vanto::String text;
        page.GetOkText(text);
        const std::string ok = text.toStdString();
        // rfind with position 0 tests for a prefix. The placeholder is still unreplaced in the
        // text this method returns.
        EXPECT_EQ(ok.rfind("The inserted %MEDIUMTYPE% is OK.", 0), 0u) << ok;
        EXPECT_EQ(ok.find("will be overwritten!") != std::string::npos, c.warned) << ok;
    }
}

TEST_F(ManagedInsertPages, AChangedFolderSplittingPreparesAgainOnlyWhileItMayChange) {
    auto& page = Add(std::make_unique<CTestSpanningPage>(*app, 1, 3, provider));
    Enter();
    struct SCase {
        const char* name;
        // The splitting flags before the dialog opens: 0 is off, 1 is on and 2 is locked.
        std::uint32_t before;
        bool toggled;
        std::optional<std::int32_t> endsIn;
        bool prepared;
        bool failureShown;
    };
    const std::vector<SCase> cases = {
        {"switched on", 0, true, std::nullopt, true, false},
        {"switched off", 1, true, std::nullopt, true, false},
        {"unchanged", 1, false, std::nullopt, false, false},
        {"locked", 2, true, std::nullopt, false, false},
        {"preparation fails", 0, true, 7, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        provider.splitting = c.before;
        // Page and provider serve all rows, so the recorded steps and the state are reset for each
        // one.
        provider.steps.clear();
        provider.stepEndsIn = c.endsIn;
        provider.state = CTestInfoProvider::kStatePrepared;
        // Messages pile up in the app over the rows; remembering the count limits the search below
        // to those of this row.
        const std::size_t shown = app->shown.size();
        // The options dialog is ended once its modal loop runs, the choice switched in it.
        bool ended = false;
        // OnAdvancedOptions blocks in the dialog's modal loop, so the answer has to come from a
        // timer that fires inside that loop.
        wxTimer answer;
        answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* const top : wxTopLevelWindows) {
                auto* const dialog = dynamic_cast<COptionsDlg*>(top);
                // A tick may come before the dialog is modal, and EndModal is valid only on a
                // modal one. The ended flag stops a later tick from flipping the choice a second
                // time, which would undo it.
                if (dialog == nullptr || !dialog->IsModal() || ended) {
                    continue;
                }
                ended = true;
                if (c.toggled) {
                    // Flipped in the provider itself, in the locked row too, where the change must
                    // still not lead to a new preparation.
                    provider.splitting ^= CTestInfoProvider::kFolderSplittingOn;
                }
                // Ended with cancel, so the page has to notice the change by the provider's flags
                // and not by the dialog's result.
                dialog->EndModal(wxID_CANCEL);
            }
        });
        // Repeats every 20 ms until stopped, as the first ticks may find no dialog yet.
        answer.Start(20);
        page.OnAdvancedOptions();
        answer.Stop();
        // Without this a dialog that did not open would let the rows expecting no preparation
        // pass.
        ASSERT_TRUE(ended);
        // Exactly one step, number 2, is expected where the choice changed, so preparing twice
        // fails as well.
        EXPECT_EQ(provider.steps,
                  c.prepared ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{});
        bool failure = false;
        // Starts at the remembered count, so the message of an earlier row cannot satisfy this
        // one.
        for (std::size_t i = shown; i < app->shown.size(); ++i) {
            failure = failure || app->shown[i].find("An error occurred while preparing data.") !=
                                     std::string::npos;
        }
        EXPECT_EQ(failure, c.failureShown);
    }
}

TEST_F(ManagedInsertPages, TheSpanningSentenceFollowsTheInsertRequest) {
    auto& page = Add(std::make_unique<CTestSpanningPage>(*app, 1, 3, provider));
    Enter();
    // The same verdict, group and count as in the sentence table, so the label must hold "You will
    // need 3 DVDs".
    provider.verdict = 7;
    provider.group = 1;
    provider.count = 3;
    page.BuildInsertText();
    const std::string shown = page.GetInstructionLabel()->GetLabel().ToStdString(wxConvUTF8);
    EXPECT_NE(shown.find("You will need 3 DVDs"), std::string::npos) << shown;
    // The categories of the watched recorder went to the provider.
    EXPECT_EQ(provider.askedCategories, page.GetCategoryFlags());
    // Verdict 0 has no sentence, so showing the text again must remove the earlier one together
    // with the line breaks that led to it.
    provider.verdict = 0;
    page.ShowInsertText();
    const std::string plain = page.GetInstructionLabel()->GetLabel().ToStdString(wxConvUTF8);
    EXPECT_EQ(plain.find("Disc-spanning"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("\n\n"), std::string::npos) << "no empty lines after the request";
}

}  // namespace
