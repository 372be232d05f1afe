// The callbacks of the flows: the disc-or-image switchers' next and previous pages and title-bar
// steps on each of their four pages, and their making by class name.

#include <gtest/gtest.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/mainwnd/StartProjectCallback.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"

namespace {

using flowtest::CFakePage;
using flowtest::CFlowWindow;

// An insert page whose target the test chooses.
class CInsertPage : public CFakePage, public IImageTargetChoice {
public:
    using CFakePage::CFakePage;
    // The tests set image while a flow is already running, and the answer is read afresh on each
    // call, so one flow can be taken down both branches.
    bool IsImageTargetChosen() override { return image; }
    bool image = false;
};

// Back from the insert page is decided by this object: simple mode names page 0, extended mode
// page 1. The tests flip yes between two questions to see the answer change.
class CChooser : public IAutoStartInfoProvider {
public:
    bool isSimpleMode() override { return yes; }
    int simpleModeLastPage() override { return 0; }
    int extendedModeLastPage() override { return 1; }
    bool yes = true;
};

// Two pages before the switcher's four, so its first index F is 2.
struct SSwitchedFlow {
    // The order matters. The two leading pages come first, so that the switcher's first index is
    // 2, then Init ties the callback to the window, and SetPages hands over the four pages.
    // Afterwards the window holds six pages and shows page 1.
    explicit SSwitchedFlow(CDiscImageSwitcherPageCallback& switcher) {
        flow.addPage("start");
        flow.addPage("options");
        insert = std::make_unique<CInsertPage>("insert", flow.log);
        for (const char* name : {"disc", "image", "afterImage"}) {
            rest.push_back(std::make_unique<CFakePage>(name, flow.log));
        }
        switcher.Init(*flow.window);
        switcher.SetPages(insert.get(), rest[0].get(), rest[1].get(), rest[2].get());
        // Page 0 is put into the history by hand, as if Next had led from it to page 1. Without it
        // there would be nothing behind page 1.
        flow.window->PushHistory(0);
        flow.window->ShowPage(1, false);
        flow.show();
    }

    // Declared first because the pages below are built with flow.log. Members are destroyed in
    // reverse order, so the pages go before the flow and its log.
    CFlowWindow flow;
    std::unique_ptr<CInsertPage> insert;
    // Index 0 is the disc page, 1 the image page and 2 the page after the image. In the window
    // they sit at F + 1, F + 2 and F + 3, behind the insert page at F.
    std::vector<std::unique_ptr<CFakePage>> rest;
};

constexpr int F = 2;

TEST(DiscImageSwitcher, NextPreviousAndTitlebarStepOnEachPage) {
    // One question to the callback: the page shown, the target chosen on the insert page, and the
    // expected answers. A next or previous of -1 means that the callback names no page and leaves
    // the choice to the page's own default.
    struct Row {
        int current;
        bool image;
        int next, previous, mode;
    };
    struct Family {
        const char* name;
        std::function<std::unique_ptr<CDiscImageSwitcherPageCallback>(CKelvadApp&)> make;
        std::vector<Row> rows;
    };
    // Turns a type into a factory. The tag is passed for its type alone, and the returned lambda
    // captures nothing, so a Family can keep it and make a new callback for whichever application
    // it is given.
    const auto make = [](auto tag) {
        using Callback = typename decltype(tag)::type;
        return [](CKelvadApp& app) -> std::unique_ptr<CDiscImageSwitcherPageCallback> {
            return std::make_unique<Callback>(app);
        };
    };
    // The disc branch runs 2, 3 and then -1, the image branch 2, 4, 5. Back from the image page at
    // 4 gives 2, not 3, because the disc page belongs to the other branch. The last row shows a
    // page in front of the four, for which the callback has no answer.
    const std::vector<Row> switcher = {
        {F, false, F + 1, F - 1, 1}, {F, true, F + 2, F - 1, 1},  {F + 1, false, -1, F, 2},
        {F + 2, true, F + 3, F, 1},  {F + 3, true, -1, F + 2, 2}, {1, false, -1, -1, 1},
    };
    // The families differ from the plain switcher in few places. Multiformat goes back from the
    // insert page by two, to 0. Update goes back from both the disc and the image page to 0, past
    // the insert page. Autostart keeps step 1 on the last page, where the others have 2.
    const Family families[] = {
        {"switcher", make(std::type_identity<CDiscImageSwitcherPageCallback>{}), switcher},
        {"multiformat",
         make(std::type_identity<CDiscImageSwMultiformatPageCallback>{}),
         {{F, false, F + 1, F - 2, 1},
          {F, true, F + 2, F - 2, 1},
          {F + 1, false, -1, F, 2},
          {F + 3, true, -1, F + 2, 2}}},
        {"update",
         make(std::type_identity<CUpdateDiscSwPageCallback>{}),
         {{F, true, F + 2, F - 1, 1},
          {F + 1, false, -1, F - 2, 2},
          {F + 2, true, F + 3, F - 2, 1},
          {F + 3, true, -1, F + 2, 2}}},
        {"autostart without chooser",
         make(std::type_identity<CAutoStartPageCallback>{}),
         {{F, false, F + 1, F - 1, 1},
          {F + 1, false, -1, F, 2},
          {F + 2, true, F + 3, F, 1},
          {F + 3, true, -1, F + 2, 1}}},
    };
    for (const Family& family : families) {
        const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
        // Declared before the flow, so that the callback outlives the window that holds a pointer
        // to it.
        const std::unique_ptr<CDiscImageSwitcherPageCallback> callback = family.make(*app);
        SSwitchedFlow switched(*callback);
        ASSERT_EQ(callback->GetFirstIndex(), F);
        ASSERT_EQ(switched.flow.window->GetPageCount(), F + 4);
        // One object serves all four pages, so it has to tell them apart by the window's current
        // page.
        for (int i = F; i < F + 4; ++i) {
            EXPECT_EQ(switched.flow.window->GetPageCallback(i), callback.get());
        }
        for (const Row& row : family.rows) {
            switched.insert->image = row.image;
            ASSERT_TRUE(switched.flow.window->ShowPage(row.current, true));
            CMainDlg& main = *switched.flow.window;
            const std::string at = std::string(family.name) + " on " + std::to_string(row.current);
            EXPECT_EQ(callback->GetNextPageIndex(main, false), row.next) << at;
            // A peek has to name the same page as the real question.
            EXPECT_EQ(callback->GetNextPageIndex(main, true), row.next) << at << " peek";
            EXPECT_EQ(callback->GetPreviousPageIndex(main), row.previous) << at;
            // Page 1 is in front of the switcher and does not have this callback, so the mode in
            // its row is not compared.
            if (row.current >= F) {
                EXPECT_EQ(callback->GetTitlebarMode(main), row.mode) << at;
                EXPECT_EQ(main.GetTitlebar()->GetCurrentStep(), row.mode) << at;
            }
        }
    }
}

TEST(DiscImageSwitcher, WithTheImageTargetTheFlowTakesTheImagePages) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    CDiscImageSwitcherPageCallback switcher(*app);
    SSwitchedFlow switched(switcher);
    CFlowWindow& flow = switched.flow;
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), F);
    switched.insert->image = true;
    // The Next caption asks the page Next leads to.
    switched.rest[1]->nextCaption = "&Save image";
    // Setting a caption on a page that is not shown changes no button by itself. UpdateButtons
    // asks again, and with the image target Next leads to F + 2, which is rest[1].
    flow.window->UpdateButtons();
    EXPECT_EQ(WizardButtonText(*flow.window->GetWizardButton(wizard::kNext)), "&Save image");
    flow.click(wizard::kNext);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), F + 2);
    flow.click(wizard::kNext);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), F + 3);
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), F + 2);
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), F);
    // The way was 1, 2, 4, 5 and back over 4 to 2. Back has taken the visited pages off again,
    // which leaves the two in front of the insert page.
    EXPECT_EQ(flow.window->GetHistory(), (std::vector<std::int32_t>{0, 1}));
    // Without the image target, Next from the disc branch asks the page's own default.
    switched.insert->image = false;
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), F + 1);
    // The callback answers -1 on the disc page, so the default set here decides. Page 0 cannot be
    // mistaken for the following page, which would be 4.
    switched.rest[0]->SetDefaultNextPage(0);
    flow.click(wizard::kNext);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 0);
}

TEST(DiscImageSwitcher, TheAutostartChooserDecidesBackFromTheInsertPage) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    CAutoStartPageCallback autostart(*app);
    CChooser chooser;
    // The chooser is handed over by address and asked anew for every Back, so changing yes below
    // needs no second call.
    autostart.SetBackChooser(&chooser);
    SSwitchedFlow switched(autostart);
    CMainDlg& main = *switched.flow.window;
    main.ShowPage(F, true);
    EXPECT_EQ(autostart.GetPreviousPageIndex(main), 0);
    chooser.yes = false;
    EXPECT_EQ(autostart.GetPreviousPageIndex(main), 1);
    // A manager that does not offer the question leaves Back to the page before.
    autostart.SetAutoStartPart(nullptr);
    EXPECT_EQ(autostart.GetPreviousPageIndex(main), F - 1);
}

TEST(PageCallbackFactories, TheFlowsMakeTheCallbacksByName) {
    CFlowWindow flow;
    CKelvadApp* const app = flow.app.get();
    CMainDlg& main = *flow.window;
    CPageFactoryRegistry factories;
    InstallPageCallbacks(factories);
    // The mode travels as the first entry of the first argument list and has to come back
    // unchanged from the callback, 0 included.
    for (const int mode : {0, 1, 2}) {
        const std::unique_ptr<IPageCallbackHandler> made =
            factories.makeCallback("CTitlebarPageCallback", *app, SPageArgs{{mode}, {}, {}});
        auto* const titlebar = dynamic_cast<CDefaultPageCallback*>(made.get());
        ASSERT_NE(titlebar, nullptr);
        EXPECT_EQ(titlebar->GetTitlebarMode(main), mode);
        EXPECT_TRUE(titlebar->OnEnterPage(main, true));
        // This callback sets a title-bar step and nothing else: it lets the page be entered and
        // gives -1 for the next page.
        EXPECT_EQ(titlebar->GetNextPageIndex(main, false), -1);
    }
    struct Named {
        const char* name;
        bool switcher;
    };
    for (const Named& named :
         {Named{"CDiscImageSwitcherPageCallback", true},
          Named{"CDiscImageSwMultiformatPageCallback", true},
          Named{"CUpdateDiscSwPageCallback", true}, Named{"CAutoStartPageCallback", true},
          Named{"CInsertDiscMultiformatCDEx", false}}) {
        const std::unique_ptr<IPageCallbackHandler> made =
            factories.makeCallback(named.name, *app, SPageArgs{});
        ASSERT_NE(made, nullptr) << named.name;
        // The switchers can be recognised by the IPageSwitcher interface. The insert callback
        // lacks it, since it is set on a single page and not on a group of four.
        EXPECT_EQ(dynamic_cast<IPageSwitcher*>(made.get()) != nullptr, named.switcher)
            << named.name;
    }
}

TEST(PageCallbackFactories, TheMultiformatInsertPageGoesBackTwoPages) {
    CFlowWindow flow;
    for (int i = 0; i < 4; ++i) {
        flow.addPage("p" + std::to_string(i));
    }
    CInsertDiscMultiformatCDEx insert;
    flow.window->SetPageCallback(3, &insert);
    flow.window->PushHistory(0);
    flow.window->ShowPage(1, false);
    flow.show();
    flow.click(wizard::kNext);
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 3);
    EXPECT_EQ(flow.window->GetTitlebar()->GetCurrentStep(), 1);
    // Two Nexts went from 1 to 3, over 2. Back goes to 3 - 2 = 1 and also takes the skipped page
    // off the history, so just page 0 remains there.
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
    EXPECT_EQ(flow.window->GetHistory(), (std::vector<std::int32_t>{0}));
}

}  // namespace

namespace {

TEST(StartProjectCallback, GoingBackAsksBeforeTheChangesGoWhenTheFlowSaysSo) {
    for (const bool confirm : {true, false}) {
        CFlowWindow flow;
        CStartProjectPageCallback start(*flow.app, confirm);
        for (int i = 0; i < 3; ++i) {
            flow.addPage("p" + std::to_string(i));
        }
        flow.window->SetPageCallback(1, &start);
        flow.window->PushHistory(0);
        flow.window->ShowPage(1, false);
        flow.show();
        // Marked as modified after the flow is shown, so that the message can come from the Back
        // click alone.
        flow.app->SetProjectModified(true);
        flow.app->answer = CKelvadApp::kIdNo;
        flow.click(wizard::kBack);
        if (confirm) {
            EXPECT_EQ(flow.app->shown.size(), 1u);
            EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1) << "No keeps the page";
            flow.app->answer = CKelvadApp::kIdYes;
            flow.click(wizard::kBack);
            // The count runs on from the first question: No gave one message, and Yes after the
            // second click makes it two.
            EXPECT_EQ(flow.app->shown.size(), 2u);
        } else {
            EXPECT_TRUE(flow.app->shown.empty());
        }
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), 0) << confirm;
        // Forward never asks.
        flow.app->shown.clear();
        // The first Next leads from page 0 back to the page with the callback, the second one
        // leaves it forwards.
        flow.click(wizard::kNext);
        flow.click(wizard::kNext);
        EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
        EXPECT_TRUE(flow.app->shown.empty());
    }
}

}  // namespace
