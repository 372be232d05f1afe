// The page base class in the main window: wizard captions with their defaults and shortcuts,
// the buttons shown, title notifications, the background erase and the composed background.

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/mainwnd/WizardShortcuts.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/PixelFormat.h"

namespace {

using flowtest::CFakeCallback;
using flowtest::CFlowWindow;
using vanto::gui::win32::testing::yieldToEvents;

// Needs at least two pages, because page 1 is shown. The tests start there with page 0 behind
// them, so both Back and Next have somewhere to go.
void buildFlow(CFlowWindow& flow, int pages) {
    for (int i = 0; i < pages; ++i) {
        flow.addPage("p" + std::to_string(i));
    }
    flow.window->PushHistory(0);
    flow.window->ShowPage(1, false);
    flow.show();
}

// Reads the caption with its & still in it, which is how the tests can check the mnemonic as well
// as the words.
wxString labelOf(CFlowWindow& flow, int button) {
    return WizardButtonText(*flow.window->GetWizardButton(button));
}

TEST(WizardShortcuts, TheMnemonicIsAltAndTheLetterInEitherCase) {
    struct Case {
        const char* caption;
        std::optional<int> key;
    };
    // The key is the character after the &, as a capital letter: "Go &west" gives W. Digits count
    // too. Without an &, or with nothing after it, there is no key.
    for (const Case& c :
         {Case{"&Next >", 'N'}, Case{"Go &west", 'W'}, Case{"&W", 'W'}, Case{"a&1", '1'},
          Case{"Next", std::nullopt}, Case{"Next&", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(mnemonicKey(c.caption), c.key) << c.caption;
    }
    // "Exit" has no & and so gets no entry, while the others keep their order and "&back" becomes
    // B. The command given separately, 32808, is put on F1 at the end.
    EXPECT_EQ(wizardShortcuts({{"&Next >", 32807}, {"Exit", 32809}, {"< &back", 32806}}, 32808),
              (std::vector<SWizardShortcut>{{wxACCEL_ALT, 'N', 32807},
                                            {wxACCEL_ALT, 'B', 32806},
                                            {wxACCEL_NORMAL, WXK_F1, 32808}}));
}

TEST(WizardShortcuts, EditingReplacesRemovesOrAppendsTheCommandsEntry) {
    const std::vector<SWizardShortcut> table = {
        {wxACCEL_ALT, 'N', 32807}, {wxACCEL_ALT, 'B', 32806}, {wxACCEL_NORMAL, WXK_F1, 32808}};
    // A key of -1 asks for the command's entry to be removed. Any other key in these cases sets
    // it.
    struct Case {
        const char* what;
        int key;
        int flags;
        int command;
        std::vector<SWizardShortcut> expected;
    };
    // Entries are found by command, not by key. Command 32806 sits in the second place with Alt+B
    // and stays in that place when it becomes Ctrl+X, whereas 32809 is not in the table and goes
    // to the end. Removing an absent command changes nothing.
    const Case cases[] = {
        {"replaced in place",
         'X',
         wxACCEL_CTRL,
         32806,
         {{wxACCEL_ALT, 'N', 32807}, {wxACCEL_CTRL, 'X', 32806}, {wxACCEL_NORMAL, WXK_F1, 32808}}},
        {"removed, the rest move up",
         -1,
         0,
         32807,
         {{wxACCEL_ALT, 'B', 32806}, {wxACCEL_NORMAL, WXK_F1, 32808}}},
        {"appended",
         'E',
         wxACCEL_ALT,
         32809,
         {{wxACCEL_ALT, 'N', 32807},
          {wxACCEL_ALT, 'B', 32806},
          {wxACCEL_NORMAL, WXK_F1, 32808},
          {wxACCEL_ALT, 'E', 32809}}},
        {"removing what is not there", -1, 0, 32809, table},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editShortcuts(table, c.key, c.flags, c.command), c.expected) << c.what;
    }
    // An empty table is valid input for a removal too.
    EXPECT_TRUE(editShortcuts({}, -1, 0, 32807).empty());
}

TEST(PageCaptions, DefaultsOwnCaptionsAndTheNextPagesCaption) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    CMainPage& page = flow.page(1);
    EXPECT_EQ(labelOf(flow, wizard::kNext), "&Next >");
    EXPECT_EQ(labelOf(flow, wizard::kBack), "< &Back");
    EXPECT_EQ(labelOf(flow, wizard::kExit), "&Exit");
    EXPECT_EQ(labelOf(flow, wizard::kHelp), "&Help");
    // A number that belongs to none of the wizard buttons still gets a text, not an empty one.
    EXPECT_EQ(page.GetButtonText(16, 1), "unlabeled");
    // The page after this one names the Next button that leads to it.
    flow.page(2).nextCaption = "&Write";
    // The page asks its follower at the moment of the question, so the new caption is seen here at
    // once. The button itself keeps the old one until UpdateButtons runs.
    EXPECT_EQ(page.GetButtonText(wizard::kNext, 1), "&Write");
    flow.window->UpdateButtons();
    EXPECT_EQ(labelOf(flow, wizard::kNext), "&Write");
    const std::vector<SWizardShortcut>& keys = flow.window->GetAccelerators();
    // The shortcuts are rebuilt along with the captions: "&Write" moves the Next command 32807 to
    // Alt+W, and F1 stays with 32808.
    EXPECT_NE(std::find(keys.begin(), keys.end(), SWizardShortcut{wxACCEL_ALT, 'W', 32807}),
              keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), SWizardShortcut{wxACCEL_NORMAL, WXK_F1, 32808}),
              keys.end());
    // On the last page there is no following page: the page's own caption, else the default.
    flow.click(wizard::kNext);
    // Page 2 is the last of the three, so there is no follower whose nextCaption could be used.
    CMainPage& last = flow.page(2);
    EXPECT_EQ(last.GetButtonText(wizard::kNext, 1), "&Next >");
    flow.window->SetPageButtonText(wizard::kNext, "Burn");
    EXPECT_EQ(labelOf(flow, wizard::kNext), "Burn");
    // The earlier shortcut of the Next command has to go with its caption. If it stayed, Alt and a
    // letter that the button no longer shows would still press it.
    EXPECT_EQ(
        std::count_if(flow.window->GetAccelerators().begin(), flow.window->GetAccelerators().end(),
                      [](const SWizardShortcut& s) { return s.command == 32807; }),
        0)
        << "a caption without & has no shortcut";
    // Activation restores the defaults.
    EXPECT_TRUE(last.OnActivatePage(true));
    EXPECT_EQ(labelOf(flow, wizard::kNext), "&Next >");
}

TEST(PageCaptions, ButtonsFitTheirCaptionsInTheirPlaces) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    wxWindow& next = *flow.window->GetWizardButton(wizard::kNext);
    const wxRect before = next.GetRect();
    flow.window->SetPageButtonText(wizard::kNext, "A very long caption for the next button");
    const wxRect after = next.GetRect();
    // The button takes its width from the caption, and because the right edge is held, the extra
    // width goes to the left.
    EXPECT_GT(after.width, before.width);
    EXPECT_EQ(after.GetRight(), before.GetRight()) << "right-aligned in its place";
    EXPECT_EQ(after.y, before.y);
    // Growing the window keeps the buttons at the bottom right.
    flow.resize(flow.window->GetSize() + wxSize(100, 50));
    const wxRect grown = next.GetRect();
    // The window grew by 100 x 50, so the right edge moves by 100 and the top by 50. The place is
    // measured from the bottom right corner and the caption's width plays no part in it.
    EXPECT_EQ(grown.GetRight(), after.GetRight() + 100);
    EXPECT_EQ(grown.y, after.y + 50);
}

TEST(PageCaptions, VisibleButtons) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    // The mask is what a page asks for, and the three flags are what the window then shows. They
    // are not the same thing, as the first case shows.
    struct Case {
        int mask;
        bool exit, back, next;
    };
    // Exit gives way to Next: with both in the mask just Next is shown, while Exit with Back shows
    // both. Back and Next do not affect each other, and an empty mask hides all three.
    for (const Case& c :
         {Case{wizard::kExit | wizard::kNext, false, false, true},
          Case{wizard::kExit | wizard::kBack, true, true, false},
          Case{wizard::kBack | wizard::kNext, false, true, true}, Case{0, false, false, false}}) {
        flow.window->SetVisibleButtons(c.mask);
        EXPECT_EQ(flow.window->GetWizardButton(wizard::kExit)->IsShown(), c.exit) << c.mask;
        EXPECT_EQ(flow.window->GetWizardButton(wizard::kBack)->IsShown(), c.back) << c.mask;
        EXPECT_EQ(flow.window->GetWizardButton(wizard::kNext)->IsShown(), c.next) << c.mask;
        // Help does not follow the mask. It stays on page 1 even with a mask of 0, and depends on
        // the page instead.
        EXPECT_TRUE(flow.window->GetWizardButton(wizard::kHelp)->IsShown()) << "not the start page";
    }
    EXPECT_FALSE(flow.window->GetWizardButton(wizard::kNext)->IsEnabled())
        << "a hidden button is disabled";
    // The last case left Next hidden and disabled. Making it visible again does not bring back the
    // enabled state, so a caller has to follow with EnableButton.
    flow.window->SetVisibleButtons(wizard::kNext);
    EXPECT_FALSE(flow.window->GetWizardButton(wizard::kNext)->IsEnabled())
        << "showing never enables";
    flow.window->EnableButton(wizard::kNext, true);
    EXPECT_TRUE(flow.window->GetWizardButton(wizard::kNext)->IsEnabled());
    // Back leads to page 0, the start page, where the same call hides Help.
    flow.click(wizard::kBack);
    flow.window->SetVisibleButtons(wizard::kNext);
    EXPECT_FALSE(flow.window->GetWizardButton(wizard::kHelp)->IsShown()) << "the start page";
}

TEST(PageTitles, TheCaptionNamesTheProductAndTheProjectsFileName) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    // With the page's title bar switched off, its title goes into the window's caption. The page
    // is shown once more so that the window takes up the change.
    flow.page(1).titlebar = false;
    flow.window->ShowPage(1, false);
    flow.page(1).SetPageTitle("Add files");
    EXPECT_EQ(flow.window->GetTitle(), "Quilmont Tarnwell Suite 2017: Add files");
    // A saved project: its file name as the user knows it, never the engine's address.
    struct SCase {
        const char* location;
        const char* caption;
    } cases[] = {
        {"file:///home/u/My%20Disc%20%231.tarnwell",
         "Quilmont Tarnwell Suite 2017 [My Disc #1.tarnwell]: Add files"},
        {"/home/u/plain.tarnwell", "Quilmont Tarnwell Suite 2017 [plain.tarnwell]: Add files"},
        {"", "Quilmont Tarnwell Suite 2017: Add files"},
    };
    // The page title is set just once, above. A change of the project file has to rebuild the
    // whole caption without help from the page. Escapes in a file address are decoded, so %20
    // becomes a blank and %23 a #, and an empty location drops the brackets.
    for (const SCase& c : cases) {
        flow.app->SetCurrentProjectFile(c.location);
        EXPECT_EQ(flow.window->GetTitle().utf8_string(), c.caption) << c.location;
    }
}

TEST(PageTitles, TheSameTitleNotifiesOnceTheSameSubtitleEveryTime) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    CMainPage& page = flow.page(1);
    flow.page(1).titlebar = false;
    flow.window->ShowPage(1, false);
    page.SetPageTitle("Add files");
    EXPECT_TRUE(flow.window->GetTitle().EndsWith(": Add files")) << flow.window->GetTitle();
    // A marker put in past the page. If setting the same title told the window again, the marker
    // would be overwritten.
    flow.window->SetTitle("changed");
    page.SetPageTitle("Add files");
    EXPECT_EQ(flow.window->GetTitle(), "changed") << "the same title is not told again";
    // An empty title differs from the last one, so the window is told, and the caption ends after
    // the product name without a colon.
    page.SetPageTitle("");
    EXPECT_EQ(flow.window->GetTitle(), "Quilmont Tarnwell Suite 2017");
    // Subtitles are told every time; a page with the title bar shows the title bar instead.
    EXPECT_FALSE(flow.window->GetTitlebar()->IsShown());
    flow.page(2).titlebar = true;
    CFakeCallback mode(flow.log);
    mode.mode = 2;
    flow.window->SetPageCallback(2, &mode);
    // Next leads to page 2, which has its title bar on and a callback that answers 2, so the
    // window shows the bar with that step.
    flow.click(wizard::kNext);
    EXPECT_TRUE(flow.window->GetTitlebar()->IsShown());
    EXPECT_EQ(flow.window->GetTitlebar()->GetCurrentStep(), 2);
    // A page without a callback shows the last step.
    flow.window->SetPageCallback(2, nullptr);
    // The callback was taken off the page first, and showing the page again makes the window work
    // out the step without one.
    flow.window->ShowPage(2, false);
    EXPECT_EQ(flow.window->GetTitlebar()->GetCurrentStep(), 2);
}

// The pictures differ in their red value alone, so the red of a pixel in a composed picture tells
// which source it came from.
vanto::P<vanto::gui::IImage> solid(int width, int height, std::uint8_t red) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, 0, 0);
    return fromWxImage(image, vanto::gui::CRGBAPixelFormat::bgra32());
}

// Two ways of scaling are at work. A cover takes the larger ratio, so that no gap is left. The
// corner takes the base picture's smaller ratio: with 200 x 100 in 400 x 400 that is 2, so 50 x 40
// becomes 100 x 80 and starts at 400 - 100 = 300 and 400 - 80 = 320.
TEST(PageBackground, PlacesOfThePictures) {
    // The cover covers the client area and moves by the position.
    EXPECT_EQ(coverPlace({200, 100}, {400, 400}, 0), (vanto::CRect{0, 0, 800, 400}));
    // The ratio is 400 / 100 = 4, so the picture becomes 800 x 400 and is 400 too wide. The
    // position is the percentage of that excess cut off at the left: 50 gives -200 and 100 gives
    // -400.
    EXPECT_EQ(coverPlace({200, 100}, {400, 400}, 50), (vanto::CRect{-200, 0, 800, 400}));
    EXPECT_EQ(coverPlace({200, 100}, {400, 400}, 100), (vanto::CRect{-400, 0, 800, 400}));
    // The corner follows the base picture's fit and touches the right and bottom edges.
    EXPECT_EQ(fittedCornerPlace({50, 40}, {200, 100}, {400, 400}),
              (vanto::CRect{300, 320, 100, 80}));
    // The last argument is the width for which the picture was drawn. A client width of 800 is
    // twice 400, so 60 x 30 becomes 120 x 60 and starts at 800 - 120 = 680. With -1 the picture
    // keeps its size and starts at 740.
    EXPECT_EQ(topRightPlace({60, 30}, {800, 600}, 400), (vanto::CRect{680, 0, 120, 60}));
    EXPECT_EQ(topRightPlace({60, 30}, {800, 600}, -1), (vanto::CRect{740, 0, 60, 30}));
    EXPECT_EQ(leftStripWidth(30, 96), 30);
    EXPECT_EQ(leftStripWidth(30, 144), 45);
    // The width is given for 96 dpi and the result is cut, not rounded: 30 * 120 / 96 = 37.5 gives
    // 37.
    EXPECT_EQ(leftStripWidth(30, 120), 37);
}

TEST(PageBackground, ComposedFromThePicturesOrNotAtAll) {
    SPageImages images;
    images.bottomRight = solid(10, 10, 200);
    EXPECT_FALSE(composePageBackground(images, {100, 80}, {})) << "neither background nor cover";
    images.background = solid(20, 20, 50);
    // A client area without width gives no picture, even though there is now a background.
    EXPECT_FALSE(composePageBackground(images, {0, 80}, {}));
    const vanto::P<vanto::gui::IImage> composed = composePageBackground(images, {100, 80}, {});
    ASSERT_TRUE(composed);
    const wxImage pixels = toWxImage(*composed);
    ASSERT_EQ(pixels.GetSize(), wxSize(100, 80));
    EXPECT_EQ(pixels.GetRed(5, 5), 50) << "the background is stretched";
    EXPECT_EQ(pixels.GetRed(95, 75), 200) << "the bottom-right picture in its corner";
    // The corner picture keeps its own 10 x 10 pixels and covers x from 90 and y from 70, so x =
    // 85 is outside it. Had it been enlarged with the background, this pixel would be 200.
    EXPECT_EQ(pixels.GetRed(85, 75), 50);
}

TEST(PageBackground, ResizingDropsTheComposedBackgroundAndErasing) {
    CFlowWindow flow;
    buildFlow(flow, 3);
    flowtest::CFakePage& page = flow.page(1);
    page.Images().background = solid(40, 30, 90);
    page.ComposeBackground();
    ASSERT_TRUE(page.GetComposedBackground());
    // The size is kept as a value, because the composed picture is replaced during the resize.
    const vanto::CSize first = page.GetComposedBackground()->getSize();
    EXPECT_EQ(first.width, page.GetClientSize().x);
    const wxSize client = flow.window->GetClientSize();
    flow.window->SetClientSize(client.x + 60, client.y + 40);
    // The next paint composes it again at the new size.
    ASSERT_TRUE(vanto::gui::win32::testing::waitFor([&] {
        // Update forces a pending paint, and composing happens in the paint. Between the resize
        // and that paint there may be no composed picture, hence the test of now before its size
        // is read.
        page.Update();
        const vanto::P<vanto::gui::IImage>& now = page.GetComposedBackground();
        return now && now->getSize().width == first.width + 60 &&
               now->getSize().height == first.height + 40;
    }));
    // How many paints arrive is up to the window system, so a lower limit is all that can be
    // asked.
    EXPECT_GE(page.composed, 1);

    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    // Erasing has three outcomes. The page paints its background and says so, it leaves the job to
    // others once erasing is switched off, or, on the start page, it reports the background as
    // erased.
    EXPECT_EQ(page.EraseBackground(dc), EPageErase::erased);
    page.SetEraseBackground(false);
    EXPECT_EQ(page.EraseBackground(dc), EPageErase::notErased);
    flow.click(wizard::kBack);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 0);
    EXPECT_EQ(flow.page(0).EraseBackground(dc), EPageErase::reportedErased) << "the start page";
}

TEST(PageInterface, ApplicationQuestionsAndDiscardConfirmation) {
    CFlowWindow flow;
    buildFlow(flow, 2);
    CMainPage& page = flow.page(1);
    // The questions go through the interface, the way callers that do not know the page class ask
    // them.
    IMainPage& asked = page;
    EXPECT_TRUE(asked.MayDiscard());
    EXPECT_TRUE(asked.MaySave());
    flow.app->SetModified(true);
    flow.app->answer = CKelvadApp::kIdNo;
    // No means stay: the answer is false and the changes remain, so the same question can be put
    // again below.
    EXPECT_FALSE(page.ConfirmDiscardChanges());
    EXPECT_EQ(
        flow.app->shown,
        (std::vector<std::string>{"There are unsaved changes.\nDo you really want to quit?"}));
    flow.app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(page.ConfirmDiscardChanges());
    // Yes gives up the changes, and the modified flag goes with them. A later check would
    // therefore not ask a second time.
    EXPECT_FALSE(flow.app->IsProjectModified());
    // wxWidgets makes the page by its class name, which works only for a class registered with its
    // dynamic class macros.
    EXPECT_TRUE(wxCreateDynamicObject("CMainPage"));
}

}  // namespace

namespace {

// Hands out whatever background the test put in and notes each kind it is asked for, so the test
// can tell a forwarded question from one the window answered itself.
class CBackgroundPage : public flowtest::CFakePage, public IMasterBackgroundProvider {
public:
    using CFakePage::CFakePage;
    vanto::P<IMasterBackground> getMasterBackground(std::int32_t kind) override {
        asked.push_back(kind);
        return background;
    }
    vanto::P<IMasterBackground> background;
    std::vector<std::int32_t> asked;
};

TEST(MainWindowServices, MasterBackgroundsTimerAndMediumNames) {
    CFlowWindow flow;
    buildFlow(flow, 2);
    CMainDlg& main = *flow.window;
    // The window's own background, kind 1, first exists after a paint. Paints depend on the event
    // loop, so the refresh is repeated until one has come through.
    vanto::gui::win32::testing::waitFor([&main] {
        main.Refresh();
        main.Update();
        return main.getMasterBackground(1) != nullptr;
    });
    const vanto::P<IMasterBackground> painted = main.getMasterBackground(1);
    ASSERT_TRUE(painted) << "the window's paint hands out its background";
    EXPECT_EQ(painted->getWindow(), &main);
    // Kind 2 comes from the provider, and none has been set so far.
    EXPECT_FALSE(main.getMasterBackground(2)) << "no start page yet";
    std::vector<std::string> log;
    CBackgroundPage start("start", log);
    start.background = makeMasterBackground(solid(4, 4, 10).get(), &flow.page(0));
    // The window knows the provider by its interface alone. This page was not added to the flow
    // and can still answer.
    main.SetMasterBackgroundProvider(&start);
    EXPECT_EQ(main.getMasterBackground(2), start.background);
    EXPECT_EQ(start.asked, (std::vector<std::int32_t>{2}));
    const vanto::P<IMasterBackground> own = makeMasterBackground(solid(4, 4, 20).get(), &main);
    // A background set explicitly takes the place of the one from the paint.
    main.SetOwnMasterBackground(own);
    EXPECT_EQ(main.getMasterBackground(1), own);
    EXPECT_EQ(start.asked.size(), 1u) << "kind 1 is the main window's own";

    EXPECT_FALSE(main.IsAutoSaveTimerRunning());
    // An id of 0 stands for no timer, before the start and again after the kill.
    EXPECT_EQ(main.GetAutoSaveTimerId(), 0);
    main.StartAutoSaveTimer(5);
    EXPECT_TRUE(main.IsAutoSaveTimerRunning());
    const int id = main.GetAutoSaveTimerId();
    EXPECT_NE(id, 0);
    main.StartAutoSaveTimer(1);
    EXPECT_EQ(main.GetAutoSaveTimerId(), id) << "one timer at a time";
    main.KillAutoSaveTimer();
    EXPECT_FALSE(main.IsAutoSaveTimerRunning());
    EXPECT_EQ(main.GetAutoSaveTimerId(), 0);

    EXPECT_EQ(main.GetMediumTypesText(), "CD/DVD/Blu-ray Disc");
    flow.app->answer = CKelvadApp::kIdOk;
    // The message takes the application's usual way, so it returns the prepared answer and its
    // text is recorded with the others.
    EXPECT_EQ(main.ShowModuleMessage("The menu has no title.", "Authoring"), CKelvadApp::kIdOk);
    EXPECT_EQ(flow.app->shown.back(), "The menu has no title.");
}

}  // namespace
