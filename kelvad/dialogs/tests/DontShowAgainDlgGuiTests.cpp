// The do-not-show-again boxes as real windows in the program's own skin, driven through their
// events from inside their modal loops: the long box with force and its stored flag, the
// compact box's remembered answers, Escape and the close box; with screenshots of both.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "kelvad/dialogs/DontShowAgainDlg.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"

namespace {

using namespace dialogs_test;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Each test gets its own skin and with it a fresh settings store, so no stored choice passes from
// one test to the next. TearDown runs the events still waiting while the skin and its application
// are alive, since members are destroyed only after it.
class DontShowAgainDlgTest : public ::testing::Test {
protected:
    void TearDown() override { yieldToEvents(); }

    // Reads with -1 as the default, a value the boxes do not store, so an entry that was never
    // written can be told from a stored 0.
    int Stored(const char16_t* section, const char16_t* entry) {
        return skin.app.GetProfileInt(section, entry, -1);
    }

    controlstest::CShippedSkin skin;
};

constexpr char16_t kMessage[] =
    u"One or more programs were detected on your computer which could cause problems while "
    u"burning.\nIf you have problems uninstall the following programs and try again after a "
    u"restart:\n\n DVD43 \n\nIf you still have problems please send us a problem report.";

TEST_F(DontShowAgainDlgTest, TheLongBoxShowsWithForceAndStoresItsFlagForOkWithTheBoxTicked) {
    skin.app.WriteProfileInt(u"Filter", u"ShowAgain", 0);
    CDontShowAgainDlg dialog(nullptr, u"Filter", u"ShowAgain", kMessage, 0);
    // Switched off: not shown without force.
    bool result = true;
    // The empty drive is right only because no box may appear: if one did, nothing would end its
    // modal loop and the test would hang here. The result starts as true, so the false must come
    // from the call.
    EXPECT_FALSE(whileModal<CDontShowAgainDlg>([&] { result = dialog.ShowIfNotSuppressed(false); },
                                               [](CDontShowAgainDlg&) {}));
    EXPECT_FALSE(result);

    // With force: shown; OK without the box answers false and writes nothing.
    skin.app.WriteProfileInt(u"Filter", u"ShowAgain", 7);
    EXPECT_TRUE(whileModal<CDontShowAgainDlg>([&] { result = dialog.ShowIfNotSuppressed(true); },
                                              [](CDontShowAgainDlg& shown) {
                                                  EXPECT_EQ(utf8(shown.GetTitle()),
                                                            "Tarnwell Suite");
                                                  press(shown, wxID_OK);
                                              }));
    EXPECT_FALSE(result);
    // 7 is neither the 0 that silences the box nor the 1 an absent entry reads as, so finding it
    // again shows that the entry was left alone.
    EXPECT_EQ(Stored(u"Filter", u"ShowAgain"), 7);

    // OK with the box ticked: 0 stored, true.
    EXPECT_TRUE(whileModal<CDontShowAgainDlg>(
        [&] { result = dialog.ShowIfNotSuppressed(true); },
        [](CDontShowAgainDlg& shown) {
            EXPECT_EQ(utf8(shown.GetMessageText()->GetLabel()), utf8(std::u16string(kMessage)));
            EXPECT_EQ(utf8(shown.GetCheckBox()->GetLabel()), "Do not show this dialog again");
            EXPECT_FALSE(shown.GetCheckBox()->GetValue());
            EXPECT_EQ(utf8(shown.GetIconName()), "warning");
            EXPECT_TRUE(shown.GetIcon());
            tick(*shown.GetCheckBox());
            // The tick has to reach the screen before the capture: Refresh only marks the window
            // for painting, Update paints it at once, and the yield lets the remaining events run.
            // Pressing OK comes last because it ends the modal loop.
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "dont-show-again");
            press(shown, wxID_OK);
        }));
    EXPECT_TRUE(result);
    EXPECT_EQ(Stored(u"Filter", u"ShowAgain"), 0);
}

TEST_F(DontShowAgainDlgTest, EscapeAndTheCloseBoxOfTheLongBoxStoreNothing) {
    // The entry does not exist, which counts as show, so no force is needed. The second round
    // relies on the first: had Escape stored a 0, the box would not come up again for the close
    // box.
    CDontShowAgainDlg dialog(nullptr, u"General", u"SomeNotice", u"A notice.", 2);
    EXPECT_EQ(utf8(dialog.GetIconName()), "information");
    for (const bool escape : {true, false}) {
        bool result = true;
        EXPECT_TRUE(
            whileModal<CDontShowAgainDlg>([&] { result = dialog.ShowIfNotSuppressed(false); },
                                          [escape](CDontShowAgainDlg& shown) {
                                              tick(*shown.GetCheckBox());
                                              if (escape) {
                                                  pressEscape(shown);
                                              } else {
                                                  shown.Close();
                                              }
                                          }));
        EXPECT_FALSE(result) << escape;
        EXPECT_EQ(Stored(u"General", u"SomeNotice"), -1) << escape;
    }
}

TEST_F(DontShowAgainDlgTest, TheDeleteQuestionNamesTheItemsAndRemembersOnlyWhatIsTicked) {
    // Kind 4 puts its text into a fixed question and ignores the title, hence "unused". This one
    // dialog object is shown several times below, and each part of the test starts from the entry
    // that the part before it left.
    CDontShowAgainDlgSmall dialog(nullptr, u"General", u"NeverAskDelete_1012", u"unused",
                                  u"entries", 4);
    EXPECT_EQ(utf8(dialog.GetTitle()), "Confirm Item Delete");
    EXPECT_EQ(utf8(dialog.GetMessageText()->GetLabel()),
              "Are you sure that you want to delete the selected entries?");
    EXPECT_EQ(utf8(dialog.GetFirstButton()->GetLabel()), "&Yes");
    EXPECT_EQ(utf8(dialog.GetSecondButton()->GetLabel()), "&No");
    EXPECT_TRUE(dialog.GetSecondButton()->IsShown());
    EXPECT_EQ(utf8(dialog.GetIconName()), "question");
    ASSERT_TRUE(dialog.GetIconControl()->GetImage());

    // A ticked No stores 2; the next call answers No without showing.
    bool answer = true;
    EXPECT_TRUE(whileModal<CDontShowAgainDlgSmall>(
        [&] { answer = dialog.DoModalRemembered(false); },
        [](CDontShowAgainDlgSmall& shown) {
            tick(*shown.GetCheckBox());
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "dont-show-again-small");
            press(shown, wxID_NO);
        }));
    EXPECT_FALSE(answer);
    EXPECT_EQ(Stored(u"General", u"NeverAskDelete_1012"), 2);
    // The stored 2 answers for the user: DoModalRemembered returns without opening a window, which
    // is why the drive may be empty.
    EXPECT_FALSE(whileModal<CDontShowAgainDlgSmall>(
        [&] { answer = dialog.DoModalRemembered(false); }, [](CDontShowAgainDlgSmall&) {}));
    EXPECT_FALSE(answer);

    // Forgotten, it asks again; a ticked Yes stores 1 and is then answered without asking.
    dialog.ForgetChoice();
    EXPECT_EQ(Stored(u"General", u"NeverAskDelete_1012"), 0);
    EXPECT_TRUE(
        whileModal<CDontShowAgainDlgSmall>([&] { answer = dialog.DoModalRemembered(false); },
                                           [](CDontShowAgainDlgSmall& shown) {
                                               // The box was ticked in the first showing of this
                                               // same object, so finding it empty means that it is
                                               // cleared before the dialog reopens. A leftover tick
                                               // would store an answer the user did not ask to
                                               // keep.
                                               EXPECT_FALSE(shown.GetCheckBox()->GetValue());
                                               tick(*shown.GetCheckBox());
                                               press(shown, wxID_YES);
                                           }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(Stored(u"General", u"NeverAskDelete_1012"), 1);
    EXPECT_FALSE(whileModal<CDontShowAgainDlgSmall>(
        [&] { answer = dialog.DoModalRemembered(false); }, [](CDontShowAgainDlgSmall&) {}));
    EXPECT_TRUE(answer);

    // With force it asks; unticked, 0 replaces the remembered 1.
    EXPECT_TRUE(whileModal<CDontShowAgainDlgSmall>(
        [&] { answer = dialog.DoModalRemembered(true); },
        [](CDontShowAgainDlgSmall& shown) { press(shown, wxID_YES); }));
    EXPECT_TRUE(answer);
    // An answer given under force is stored too, so leaving the box unticked withdraws the earlier
    // choice: the entry goes from 1 to 0, and a later call without force would ask again.
    EXPECT_EQ(Stored(u"General", u"NeverAskDelete_1012"), 0);
}

TEST_F(DontShowAgainDlgTest, TheCompactNoticesHaveOneButtonAndCancelWithoutReadingTheBox) {
    struct Row {
        int kind;
        const char* icon;
    };
    // For the kinds here the second button exists but is hidden. Kind 2 is a warning, unlike in
    // the long box, where 2 means information.
    for (const Row& row :
         {Row{0, "information"}, Row{2, "warning"}, Row{3, "information"}, Row{1, "question"}}) {
        CDontShowAgainDlgSmall dialog(nullptr, u"General", u"Resolution", u"Screen resolution",
                                      u"The screen resolution is too low.", row.kind);
        EXPECT_EQ(utf8(dialog.GetTitle()), "Screen resolution") << row.kind;
        EXPECT_EQ(utf8(dialog.GetFirstButton()->GetLabel()), "&OK") << row.kind;
        EXPECT_FALSE(dialog.GetSecondButton()->IsShown()) << row.kind;
        EXPECT_EQ(utf8(dialog.GetIconName()), row.icon) << row.kind;
        EXPECT_TRUE(dialog.GetIconControl()->GetImage()) << row.kind;
        // Escape with the box ticked: cancel, and the entry becomes 0 (the box is not read).
        skin.app.WriteProfileInt(u"General", u"Resolution", 1);
        // Force is needed to get the box at all, since the stored 1 would answer true by itself.
        // Cancelling then gives false and writes 0, not the 2 of a ticked No; the long box, by
        // contrast, leaves its entry alone on Escape.
        bool answer = true;
        EXPECT_TRUE(
            whileModal<CDontShowAgainDlgSmall>([&] { answer = dialog.DoModalRemembered(true); },
                                               [](CDontShowAgainDlgSmall& shown) {
                                                   tick(*shown.GetCheckBox());
                                                   pressEscape(shown);
                                               }));
        EXPECT_FALSE(answer) << row.kind;
        EXPECT_EQ(Stored(u"General", u"Resolution"), 0) << row.kind;
    }
}

}  // namespace
