// The password dialogs as real windows in the program's own skin, driven through their events
// from inside their modal loops: the new password refused when short or different and
// accepted when equal, the check dialog's empty password, Cancel and Escape; with a
// screenshot of the new-password dialog.
#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/backup/dialogs/CheckPasswordDlg.h"
#include "kelvad/backup/dialogs/PasswordDlg.h"
#include "kelvad/backup/dialogs/PasswordRules.h"
#include "kelvad/backup/dialogs/tests/BackupDialogsTestSupport.h"

namespace {

using namespace dialogs_test;
using backupdialogs::PasswordCheck;
using backupdialogs_test::whileModalEnded;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Checks that a typed password reaches the caller only after OK, and only once. The rules are
// tested first as plain functions without a window; then CPasswordDlg and CCheckPasswordDlg run
// modally, with a drive that types into the edits and leaves by a button, Escape or the close box.
// Refusals are read from the messages that the skin's application object collects, which add up
// within a test. After each run the edits must be empty, and GetPassword must be called just once
// for the value, because that call takes it out of the dialog.
constexpr char16_t kDescription[] =
    u"The backup will be encrypted. Please enter the password that protects it twice; you "
    u"will need it to restore the backed up files.";

class PasswordDlgTest : public ::testing::Test {
protected:
    // Handles what the closed dialogs left in the event queue while the skin still exists.
    void TearDown() override { yieldToEvents(); }

    // Focus moves to the edit as it would for a user, so after a pair of calls the confirmation
    // has it; the later focus checks rely on that. ChangeValue, unlike SetValue, sends no text
    // event.
    void Type(wxTextCtrl& edit, const wxString& text) {
        edit.SetFocus();
        edit.ChangeValue(text);
    }

    // Made anew for each test, so the count of collected messages starts at zero in each.
    controlstest::CShippedSkin skin;
};

// The order of the rules shows in the mixed cases: "abcd" with "abcde" is too short, not
// different, so length is judged first. "abcde" with an empty confirmation is different, so only
// the first entry's length counts. With the key symbol, "abc" makes 3 + 2 = 5 units and passes,
// while "ab" makes 4 and fails.
TEST(PasswordRules, FiveCharactersAndEqualEntries) {
    struct {
        const char16_t* password;
        const char16_t* confirmation;
        PasswordCheck expected;
    } const cases[] = {
        {u"", u"", PasswordCheck::kTooShort},
        {u"abcd", u"abcd", PasswordCheck::kTooShort},
        {u"abcd", u"abcde", PasswordCheck::kTooShort},
        {u"abcde", u"abcde", PasswordCheck::kAccepted},
        {u"abcdE", u"abcde", PasswordCheck::kDifferent},
        {u"abcde", u"abcdef", PasswordCheck::kDifferent},
        {u"abcde", u"", PasswordCheck::kDifferent},
        // Counted in UTF-16 units: a character outside the BMP counts twice.
        {u"abc\U0001F511", u"abc\U0001F511", PasswordCheck::kAccepted},
        {u"ab\U0001F511", u"ab\U0001F511", PasswordCheck::kTooShort},
    };
    for (const auto& entry : cases) {
        // Both entries are printed on a failure, since the loop's line number alone would not tell
        // which case it was.
        EXPECT_EQ(backupdialogs::checkNewPassword(entry.password, entry.confirmation),
                  entry.expected)
            << utf8(std::u16string(entry.password)) << " / "
            << utf8(std::u16string(entry.confirmation));
    }
    EXPECT_EQ(utf8(backupdialogs::passwordRefusalText(PasswordCheck::kTooShort)),
              "The password that you entered is too short.\nThe minimal number of characters "
              "is: 5.");
    EXPECT_EQ(utf8(backupdialogs::passwordRefusalText(PasswordCheck::kDifferent)),
              "The two entered passwords do not match.\nPlease enter the passwords again.");
    // An accepted password has no refusal text, so the result is empty.
    EXPECT_EQ(backupdialogs::passwordRefusalText(PasswordCheck::kAccepted), u"");
}

// Three attempts are made within one modal run: two refused ones that must leave the dialog open
// and cleared, and one that ends it.
TEST_F(PasswordDlgTest, RefusesShortAndDifferentPasswordsAndHandsOverAnEqualPairOnce) {
    CPasswordDlg dialog(nullptr);
    dialog.SetDescription(kDescription);
    int result = 0;
    EXPECT_TRUE(whileModalEnded<CPasswordDlg>(
        [&] { result = dialog.DoModal(); },
        [&](CPasswordDlg& shown) {
            EXPECT_EQ(utf8(shown.GetTitle()), "Please enter a password");
            EXPECT_EQ(utf8(shown.GetPasswordLabel()->GetLabel()), "Password:");
            EXPECT_EQ(utf8(shown.GetConfirmationLabel()->GetLabel()), "Confirm Password:");
            EXPECT_EQ(utf8(shown.GetOkButton()->GetLabel()), "&OK");
            EXPECT_EQ(utf8(shown.GetCancelButton()->GetLabel()), "&Cancel");
            EXPECT_TRUE(shown.GetPasswordEdit()->HasFlag(wxTE_PASSWORD));
            EXPECT_TRUE(shown.GetConfirmationEdit()->HasFlag(wxTE_PASSWORD));

            // Four characters, twice: too short, naming five.
            Type(*shown.GetPasswordEdit(), "abcd");
            Type(*shown.GetConfirmationEdit(), "abcd");
            press(shown, wxID_OK);
            yieldToEvents();
            // In the drive a failed ASSERT leaves only the lambda, not the test. If the dialog is
            // still open then, whileModalEnded reports that and ends it, so the test does not
            // hang.
            ASSERT_TRUE(shown.IsModal());
            // Also guards the index below.
            ASSERT_EQ(skin.app.messages.size(), 1u);
            EXPECT_EQ(utf8(skin.app.messages[0].text),
                      "The password that you entered is too short.\nThe minimal number of "
                      "characters is: 5.");
            EXPECT_EQ(skin.app.messages[0].style, 0x10u) << "an error box";
            EXPECT_EQ(shown.GetPasswordEdit()->GetValue(), "");
            EXPECT_EQ(shown.GetConfirmationEdit()->GetValue(), "");
            // Typing left the focus in the confirmation, so this proves that the refusal moved it
            // back to the first edit.
            EXPECT_EQ(wxWindow::FindFocus(), shown.GetPasswordEdit());

            // Five characters differing in the case of one letter: refused as different.
            Type(*shown.GetPasswordEdit(), "Kette");
            Type(*shown.GetConfirmationEdit(), "kette");
            press(shown, wxID_OK);
            yieldToEvents();
            ASSERT_TRUE(shown.IsModal());
            // The messages add up: the first refusal is still at index 0, and this one is at 1.
            ASSERT_EQ(skin.app.messages.size(), 2u);
            EXPECT_EQ(utf8(skin.app.messages[1].text),
                      "The two entered passwords do not match.\nPlease enter the passwords "
                      "again.");
            EXPECT_EQ(shown.GetPasswordEdit()->GetValue(), "");
            EXPECT_EQ(shown.GetConfirmationEdit()->GetValue(), "");
            EXPECT_EQ(wxWindow::FindFocus(), shown.GetPasswordEdit());

            // Equal and long enough: accepted.
            Type(*shown.GetPasswordEdit(), wxString::FromUTF8("Kette 7 Ä"));
            Type(*shown.GetConfirmationEdit(), wxString::FromUTF8("Kette 7 Ä"));
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            // Taken while both edits are filled, so the picture shows them masked; the press that
            // follows ends the dialog.
            saveScreenshot(captureWindow(shown), "backup-password");
            press(shown, wxID_OK);
        }));
    EXPECT_EQ(result, wxID_OK);
    // Still the two refusals, so accepting a password shows no message.
    EXPECT_EQ(skin.app.messages.size(), 2u);
    // A refusal must not quote what was typed, as its text leaves the masked edits.
    for (const auto& message : skin.app.messages) {
        EXPECT_EQ(message.text.find(u"Kette"), std::u16string::npos) << "no message shows it";
    }
    // The fields hold nothing once the dialog has ended; the password is handed over once.
    EXPECT_EQ(dialog.GetPasswordEdit()->GetValue(), "");
    // The dialog object outlives its modal run, so its edits can still be read here.
    EXPECT_EQ(dialog.GetConfirmationEdit()->GetValue(), "");
    // This has to be the first call: GetPassword gives the value away, and the next line shows
    // that a second call finds nothing.
    EXPECT_EQ(dialog.GetPassword(), u"Kette 7 Ä");
    EXPECT_EQ(dialog.GetPassword(), u"");
}

// The typed pair is equal and seven characters long, so OK would accept it; the empty password
// comes from the way the dialog is left.
TEST_F(PasswordDlgTest, CancelEscapeAndTheCloseBoxGiveNoPassword) {
    CPasswordDlg dialog(nullptr);
    // Replaces the default title that the test above checks, and must hold for each of the three
    // runs of this one dialog.
    dialog.SetWindowTitle(u"Password of the backup");
    // 0 is the Cancel button, 1 Escape and 2 the close box; each must give wxID_CANCEL.
    for (const int way : {0, 1, 2}) {
        int result = 0;
        EXPECT_TRUE(whileModalEnded<CPasswordDlg>([&] { result = dialog.DoModal(); },
                                                  [&](CPasswordDlg& shown) {
                                                      EXPECT_EQ(utf8(shown.GetTitle()),
                                                                "Password of the backup");
                                                      Type(*shown.GetPasswordEdit(), "secret1");
                                                      Type(*shown.GetConfirmationEdit(), "secret1");
                                                      if (way == 0) {
                                                          press(shown, wxID_CANCEL);
                                                      } else if (way == 1) {
                                                          pressEscape(shown);
                                                      } else {
                                                          shown.Close();
                                                      }
                                                  }));
        EXPECT_EQ(result, wxID_CANCEL) << way;
        EXPECT_EQ(dialog.GetPassword(), u"") << way;
        EXPECT_EQ(dialog.GetPasswordEdit()->GetValue(), "") << way;
    }
    // Leaving without OK does not judge the entries, so no refusal may appear.
    EXPECT_TRUE(skin.app.messages.empty());
}

// The rules for a new password do not apply here: an empty entry and "abc" would both be too short
// for them, yet OK hands them over.
TEST_F(PasswordDlgTest, TheCheckDialogTakesAnyPasswordAnEmptyOneIncluded) {
    CCheckPasswordDlg dialog(nullptr);
    dialog.SetDescription(u"The backup \"Fotos 2016\" is encrypted. Please enter its password.");
    // One dialog serves the three rounds, so a password left over from an earlier round would show
    // up in a later one.
    for (const wxString& typed : {wxString(), wxString("abc"), wxString("Geheim und lang")}) {
        int result = 0;
        EXPECT_TRUE(whileModalEnded<CCheckPasswordDlg>(
            [&] { result = dialog.DoModal(); },
            [&](CCheckPasswordDlg& shown) {
                EXPECT_EQ(utf8(shown.GetTitle()), "Please enter the password");
                EXPECT_EQ(utf8(shown.GetPasswordLabel()->GetLabel()), "Password:");
                EXPECT_EQ(utf8(shown.GetDescriptionText()->GetLabel()),
                          "The backup \"Fotos 2016\" is encrypted. Please enter its password.");
                EXPECT_TRUE(shown.GetPasswordEdit()->HasFlag(wxTE_PASSWORD));
                Type(*shown.GetPasswordEdit(), typed);
                press(shown, wxID_OK);
            }));
        EXPECT_EQ(result, wxID_OK) << typed;
        EXPECT_EQ(dialog.GetPasswordEdit()->GetValue(), "") << typed;
        // Takes the password out, and the next line checks that it is gone before the dialog is
        // shown again.
        EXPECT_EQ(utf8(dialog.GetPassword()), utf8(typed));
        EXPECT_EQ(dialog.GetPassword(), u"");
    }
    int result = 0;
    // The same dialog once more, now left by Escape: the text typed before it must not reach
    // GetPassword.
    EXPECT_TRUE(whileModalEnded<CCheckPasswordDlg>([&] { result = dialog.DoModal(); },
                                                   [&](CCheckPasswordDlg& shown) {
                                                       Type(*shown.GetPasswordEdit(), "typed");
                                                       pressEscape(shown);
                                                   }));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.GetPassword(), u"");
    EXPECT_TRUE(skin.app.messages.empty());
}

}  // namespace
