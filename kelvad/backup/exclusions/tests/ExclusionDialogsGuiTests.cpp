// The exclusion rules dialog and its edit dialog as real windows in the suite's skin, over a
// backup's rule list, driven through their events: the listed rules and the buttons they
// enable, New with typed extensions and with file types chosen by category, Edit, Remove,
// Default Rules, the refused texts, and the file types read once per rules dialog; with
// screenshots of both dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "kelvad/backup/exclusions/EditSimpleExclusionRuleDlg.h"
#include "kelvad/backup/exclusions/SimpleExclusionRulesDlg.h"
#include "kelvad/backup/exclusions/tests/ExclusionsTestSupport.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace exclusionstest;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// These ids must match the ones CSimpleExclusionRulesDlg::CreateControls gives its buttons; press
// and enabled look the buttons up by them.
constexpr int kNew = 1182;
constexpr int kDefaultRules = 1127;
constexpr int kEdit = 1001;
constexpr int kRemove = 1003;

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

// Sends the click straight to the button's handler and returns when the handler does. For New and
// Edit that is after the edit dialog has closed. A missing or disabled button fails here; the
// assertion leaves this helper, not the calling test.
void press(wxWindow& dialog, int id) {
    wxWindow* const button = dialog.FindWindow(id);
    ASSERT_TRUE(button) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

bool enabled(wxWindow& dialog, int id) {
    return dialog.FindWindow(id)->IsEnabled();
}

void select(wxListCtrl& list, long row) {
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Lets pending selection events run, so UpdateButtons has set the buttons before the caller
    // looks at them.
    yieldToEvents();
}

std::vector<std::string> rowTexts(const wxListCtrl& list) {
    std::vector<std::string> rows;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        rows.push_back(text(list.GetItemText(row)));
    }
    return rows;
}

// Joins the rule's patterns with "|", a character no extension may hold, so the result is
// unambiguous: .tmp and .bak read "*.tmp|*.bak".
std::string patternsOf(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
    std::string out;
    for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
        out += (out.empty() ? "" : "|") + filter->getPatternExpression(i);
    }
    return out;
}

class ExclusionDialogsGui : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so events still queued by a closed dialog
    // are handled while host and backup exist.
    void TearDown() override { yieldToEvents(); }

    // Presses the button of the rules dialog that opens the edit dialog; drive gets it from
    // inside its modal loop and ends it.
    void WithEditDialog(CSimpleExclusionRulesDlg& dialog, int button,
                        const std::function<void(CEditSimpleExclusionRuleDlg&)>& drive) {
        // Must be set up before the press, because press does not return until the edit dialog's
        // modal loop has ended. The count afterwards catches a button that opened no dialog.
        pagetest::CDialogAnswer<CEditSimpleExclusionRuleDlg> answer(drive);
        press(dialog, button);
        EXPECT_EQ(answer.seen, 1);
    }

    // New with the typed text, ended with OK.
    void AddTyped(CSimpleExclusionRulesDlg& dialog, const char* typed) {
        WithEditDialog(dialog, kNew, [typed](CEditSimpleExclusionRuleDlg& edit) {
            edit.GetExtensionsEdit().SetValue(wxString::FromUTF8(typed));
            press(edit, wxID_OK);
        });
    }

    // Declared first, so the host is built before the rules and the file types and destroyed after
    // them.
    SDialogHost host;
    SBackupRules backup;
    std::shared_ptr<CFixedFileTypes> types = fourFileTypes();
};

TEST_F(ExclusionDialogsGui, TheListShowsTheBuiltInRulesWithTheirDescriptionsAndTheButtonsFollow) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    EXPECT_EQ(text(dialog.GetTitle()), "Exclusion Rules");
    wxListCtrl& list = dialog.GetRuleList();
    // A fresh backup has no user rule, so every rule has a row and the row number is also the
    // rule's index in the list. That is what lets the loop below compare them pairwise.
    ASSERT_EQ(list.GetItemCount(), backup.Count());
    for (long row = 0; row < list.GetItemCount(); ++row) {
        EXPECT_EQ(text(list.GetItemText(row)),
                  backup.rules.DescribeRule(*backup.list->getRule(static_cast<int>(row))));
    }
    const std::vector<std::string> rows = rowTexts(list);
    // Looks for these descriptions anywhere in the list; their order is covered by the comparison
    // with DescribeRule above.
    for (const char* expected :
         {"Excludes the file hibernate.sys in all root directories.",
          "Excludes the burning engine log.",
          "Excludes all files that are in folders for temporary files (/tmp).",
          "Excludes folder '/proc' (files and subfolders).",
          "Excludes folder '.cache' of each user's profile folder. Also applies to its files and "
          "subfolders."}) {
        EXPECT_NE(std::ranges::find(rows, expected), rows.end()) << expected;
    }
    EXPECT_EQ(text(dialog.FindWindow(kNew)->GetLabel()), "&New...");
    EXPECT_EQ(text(dialog.FindWindow(wxID_CLOSE)->GetLabel()), "&Close");

    // No row: Edit and Remove are off; a built-in rule can only be removed.
    EXPECT_FALSE(enabled(dialog, kEdit));
    EXPECT_FALSE(enabled(dialog, kRemove));
    select(list, 2);
    EXPECT_TRUE(enabled(dialog, kRemove));
    EXPECT_FALSE(enabled(dialog, kEdit));
    AddTyped(dialog, "tmp");
    // Adding a rule does not select its row, so the new last row is selected by hand. As an
    // extension list it is the one kind that turns on Edit as well.
    select(list, list.GetItemCount() - 1);
    EXPECT_TRUE(enabled(dialog, kRemove));
    EXPECT_TRUE(enabled(dialog, kEdit));
}

TEST_F(ExclusionDialogsGui, NewWithTypedExtensionsAddsOneExtensionListRule) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    const int before = backup.Count();
    WithEditDialog(dialog, kNew, [](CEditSimpleExclusionRuleDlg& edit) {
        EXPECT_EQ(text(edit.GetTitle()), "Exclusion Rule");
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), "");
        // Splits into "tmp", " .bak" and two empty pieces. The first two become .tmp and .bak, the
        // empty ones are dropped, and one rule holds both patterns.
        edit.GetExtensionsEdit().SetValue("tmp; .bak;;");
        press(edit, wxID_OK);
    });
    ASSERT_EQ(backup.Count(), before + 1);
    // The new rule is appended, so its index is the count from before.
    const auto rule = backup.list->getRule(before);
    EXPECT_EQ(rule->getId(), "tarnwellsuite.finalexc.extensionlist");
    EXPECT_EQ(patternsOf(*rule), "*.tmp|*.bak");
    wxListCtrl& list = dialog.GetRuleList();
    ASSERT_EQ(list.GetItemCount(), before + 1);
    EXPECT_EQ(text(list.GetItemText(before)), "Exclude files with the extension(s): .tmp; .bak.");
    EXPECT_TRUE(host.app.messages.empty());
}

TEST_F(ExclusionDialogsGui, EmptyTextsAndForbiddenCharactersAreRefusedAndAddNothing) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    const int before = backup.Count();
    // Three ways to have no usable extension: no piece at all; four pieces that are empty or just
    // spaces; and a lone dot, which would match every file.
    for (const char* typed : {"", " ; ;; ", "."}) {
        SCOPED_TRACE(typed);
        // Cleared on each round, so the single message expected below belongs to this text.
        host.app.messages.clear();
        WithEditDialog(dialog, kNew, [&](CEditSimpleExclusionRuleDlg& edit) {
            edit.GetExtensionsEdit().SetValue(typed);
            press(edit, wxID_OK);
            // Still open, with a message that says what to do.
            EXPECT_TRUE(edit.IsModal());
            ASSERT_EQ(host.Messages().size(), 1u);
            EXPECT_EQ(host.Messages()[0],
                      "Please enter at least one extension to exclude, such as .tmp.\nTo keep the "
                      "rules as they are, press Cancel; to delete a rule, use Remove.");
            // The refused OK left the modal loop running, so Cancel has to end it before
            // WithEditDialog can return.
            press(edit, wxID_CANCEL);
        });
        EXPECT_EQ(backup.Count(), before);
        EXPECT_EQ(dialog.GetRuleList().GetItemCount(), before);
    }

    host.app.messages.clear();
    WithEditDialog(dialog, kNew, [&](CEditSimpleExclusionRuleDlg& edit) {
        // One bad piece refuses the whole text: "tmp" is usable, yet no rule is made for it. The
        // message names the piece as typed and its first forbidden character.
        edit.GetExtensionsEdit().SetValue("tmp;a/b");
        press(edit, wxID_OK);
        EXPECT_TRUE(edit.IsModal());
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0],
                  "Extension 'a/b' contains a '/'.\nThe characters \\ / : * | \" < > ? cannot be "
                  "used in an extension.\n");
        // 0x10 is kMessageIconError with no button flags.
        EXPECT_EQ(host.app.messages[0].style, 0x10u);
        // Mended, the text is taken.
        edit.GetExtensionsEdit().SetValue("tmp;ab");
        press(edit, wxID_OK);
        EXPECT_FALSE(edit.IsModal());
    });
    ASSERT_EQ(backup.Count(), before + 1);
    EXPECT_EQ(patternsOf(*backup.list->getRule(before)), "*.tmp|*.ab");
}

TEST_F(ExclusionDialogsGui, FileTypesAreChosenSinglyOrByCategoryAndReadOncePerRulesDialog) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    const int before = backup.Count();
    // The first edit dialog reads the types on their worker; closed before the rows are
    // there, it stops the reading.
    types->Hold(true);
    WithEditDialog(dialog, kNew, [&](CEditSimpleExclusionRuleDlg& edit) {
        EXPECT_EQ(edit.GetFileTypeList().GetItemCount(), 0);
        press(edit, wxID_CANCEL);
        types->Hold(false);
    });
    EXPECT_EQ(backup.Count(), before);

    // The next one reads them again from the start, rows arriving while it is open.
    WithEditDialog(dialog, kNew, [&](CEditSimpleExclusionRuleDlg& edit) {
        wxListCtrl& list = edit.GetFileTypeList();
        // Seven rows are the four single types, rows 0 to 3, followed by three categories, rows 4
        // to 6. The further yield and second count would show rows arriving beyond these.
        ASSERT_TRUE(waitFor([&] { return list.GetItemCount() == 7; }));
        yieldToEvents();
        EXPECT_EQ(list.GetItemCount(), 7);
        EXPECT_EQ(text(edit.GetRowText(0)), "PNG image (png)");
        EXPECT_EQ(text(edit.GetRowText(3)), "Zip archive (zip)");
        EXPECT_EQ(text(edit.GetRowText(4)), "Image Files (png, jpg)");
        EXPECT_EQ(text(edit.GetRowText(5)), "Text Files (txt)");
        EXPECT_EQ(text(edit.GetRowText(6)), "Compressed Files (zip)");
        // The Image Files category is expected to show the same icon as its first member, the PNG
        // type in row 0.
        EXPECT_EQ(edit.GetRowIcon(4), edit.GetRowIcon(0));
        EXPECT_GE(edit.GetRowIcon(1), 0);

        // Add without a chosen type does nothing; a category adds its members once.
        press(edit, 1002);
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), "");
        select(list, 4);
        press(edit, 1002);
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), ".png;.jpg");
        // A second press adds nothing, because both members are already pieces of the text.
        press(edit, 1002);
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), ".png;.jpg");
        // The closing ";" serves as the separator for the next extension, so .txt follows it
        // directly. The capitals of .PNG are kept and reach the rule's pattern unchanged.
        edit.GetExtensionsEdit().SetValue(".PNG;.jpg;");
        select(list, 1);
        press(edit, 1002);
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), ".PNG;.jpg;.txt");
        press(edit, wxID_OK);
    });
    ASSERT_EQ(backup.Count(), before + 1);
    EXPECT_EQ(patternsOf(*backup.list->getRule(before)), "*.PNG|*.jpg|*.txt");
    EXPECT_TRUE(dialog.GetFileTypes().IsLoaded());

    // Loaded once: the third edit dialog shows every row at once without reading again.
    const int described = types->described;
    WithEditDialog(dialog, kNew, [&](CEditSimpleExclusionRuleDlg& edit) {
        EXPECT_EQ(edit.GetFileTypeList().GetItemCount(), 7);
        EXPECT_EQ(text(edit.GetRowText(6)), "Compressed Files (zip)");
        press(edit, wxID_CANCEL);
    });
    EXPECT_EQ(types->described, described);
    EXPECT_EQ(backup.Count(), before + 1);
}

TEST_F(ExclusionDialogsGui, EditChangesThePatternsAndRefusesToLeaveARuleWithoutExtensions) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    AddTyped(dialog, "tmp;bak");
    wxListCtrl& list = dialog.GetRuleList();
    const long row = list.GetItemCount() - 1;
    // Kept for the whole test: the patterns are read through this same rule after every edit, and
    // the last line checks that the list still holds this object, not a replacement.
    const auto rule = backup.list->getRule(backup.Count() - 1);
    select(list, row);

    WithEditDialog(dialog, kEdit, [&](CEditSimpleExclusionRuleDlg& edit) {
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), ".tmp;.bak");
        // The space before ";" is trimmed and the missing dot added, giving .log and .old.
        edit.GetExtensionsEdit().SetValue(".log ; old");
        press(edit, wxID_OK);
    });
    EXPECT_EQ(patternsOf(*rule), "*.log|*.old");
    EXPECT_EQ(text(list.GetItemText(row)), "Exclude files with the extension(s): .log; .old.");

    // Cancel leaves the rule; emptied, OK is refused and the rule stays as it was.
    WithEditDialog(dialog, kEdit, [&](CEditSimpleExclusionRuleDlg& edit) {
        // The typed .x is lost on Cancel, because OnEdit returns before SetExtensions is called.
        edit.GetExtensionsEdit().SetValue(".x");
        press(edit, wxID_CANCEL);
    });
    EXPECT_EQ(patternsOf(*rule), "*.log|*.old");
    WithEditDialog(dialog, kEdit, [&](CEditSimpleExclusionRuleDlg& edit) {
        edit.GetExtensionsEdit().SetValue(" ; ");
        press(edit, wxID_OK);
        EXPECT_TRUE(edit.IsModal());
        // The messages are never cleared in this test, so a count of one also shows that the
        // earlier adds and edits raised none.
        EXPECT_EQ(host.Messages().size(), 1u);
        press(edit, wxID_CANCEL);
    });
    EXPECT_EQ(patternsOf(*rule), "*.log|*.old");
    EXPECT_EQ(backup.list->getRule(backup.Count() - 1).get(), rule.get());
}

TEST_F(ExclusionDialogsGui, RemoveAsksAndSelectsTheRowThatMovesUp) {
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    AddTyped(dialog, "tmp");
    AddTyped(dialog, "bak");
    wxListCtrl& list = dialog.GetRuleList();
    const int count = backup.Count();
    // The .bak rule sits in row last and the .tmp rule in the row before it, which is the one
    // selected for removal.
    const long last = list.GetItemCount() - 1;

    // No: nothing changes.
    select(list, last - 1);
    host.app.answer = 7;
    press(dialog, kRemove);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0], "Are you sure that you want to delete the selected rule?");
    // 0x24 is kMessageYesNo, 0x4, together with kMessageIconQuestion, 0x20.
    EXPECT_EQ(host.app.messages[0].style, 0x24u);
    EXPECT_EQ(backup.Count(), count);

    // Yes: the ".tmp" rule goes, the ".bak" row moves up and is selected.
    host.app.answer = 6;
    press(dialog, kRemove);
    ASSERT_EQ(backup.Count(), count - 1);
    // One rule fewer, so the last index is now count - 2, and the .bak rule has moved into it.
    EXPECT_EQ(patternsOf(*backup.list->getRule(count - 2)), "*.bak");
    EXPECT_EQ(list.GetItemCount(), last);
    EXPECT_EQ(dialog.GetSelectedRow(), last - 1);
    EXPECT_EQ(text(list.GetItemText(last - 1)), "Exclude files with the extension(s): .bak.");
    EXPECT_TRUE(enabled(dialog, kEdit));

    // The last row removed: nothing is selected, Edit and Remove are off.
    press(dialog, kRemove);
    EXPECT_EQ(backup.Count(), count - 2);
    EXPECT_EQ(dialog.GetSelectedRow(), -1);
    EXPECT_FALSE(enabled(dialog, kEdit));
    EXPECT_FALSE(enabled(dialog, kRemove));
}

TEST_F(ExclusionDialogsGui, DefaultRulesRestoreTheBuiltInRulesAndDropTheExtensionLists) {
    // Counted before the user's rule is inserted, so this is the number of built-in rules alone.
    const int fresh = backup.Count();
    const auto user = backup.list->createRule();
    user->getFilter()->setBaseUri(bckprj::createUri("file:///home/ann/").get());
    user->getFilter()->setIncluding(true);
    // At index 0 the user's rule shifts every built-in rule by one in the rule list but gets no
    // row, so row numbers and rule indexes differ in this test.
    backup.list->insertRule(*user, 0);

    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr, types);
    dialog.Show();
    wxListCtrl& list = dialog.GetRuleList();
    const std::vector<std::string> builtIn = rowTexts(list);
    ASSERT_EQ(builtIn.size(), static_cast<std::size_t>(fresh));
    AddTyped(dialog, "tmp");
    // Row 0 goes first, so row 4 is then the former row 5. One rule added and two removed leave
    // fresh - 1 rows.
    select(list, 0);
    press(dialog, kRemove);
    select(list, 4);
    press(dialog, kRemove);
    ASSERT_EQ(list.GetItemCount(), fresh - 1);

    // The two removals asked questions too; clearing them leaves exactly the No and the Yes round
    // of Default Rules to count.
    host.app.messages.clear();
    host.app.answer = 7;
    press(dialog, kDefaultRules);
    EXPECT_EQ(list.GetItemCount(), fresh - 1);
    host.app.answer = 6;
    press(dialog, kDefaultRules);
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[1],
              "Do you really want to remove all rules and replace them with default rules?");
    // Equal vectors mean the same built-in rules in the same order, with the added .tmp list gone.
    EXPECT_EQ(rowTexts(list), builtIn);
    // The built-in rules plus the user's own, which is still the same object at index 0.
    EXPECT_EQ(backup.Count(), fresh + 1);
    EXPECT_EQ(backup.list->getRule(0).get(), user.get());
    EXPECT_FALSE(enabled(dialog, kEdit));
    EXPECT_FALSE(enabled(dialog, kRemove));
}

TEST_F(ExclusionDialogsGui, ScreenshotsOfTheRulesAndTheEditDialogOverTheDesktopsFileTypes) {
    // No source is given, so the dialog reads the desktop's own MIME types. Their number varies
    // between machines, and the checks below rely on a minimum and on a name, not on exact rows.
    CSimpleExclusionRulesDlg dialog(backup.rules, nullptr);
    AddTyped(dialog, "tmp;bak;swp");
    AddTyped(dialog, "iso;img");
    wxListCtrl& list = dialog.GetRuleList();
    // The second to last row is the rule with tmp, bak and swp, added before the one with iso and
    // img.
    const long row = list.GetItemCount() - 2;
    dialog.Show();
    dialog.Raise();
    select(list, row);
    // Scrolls to the end so that both added rules are in the picture.
    list.EnsureVisible(list.GetItemCount() - 1);
    yieldToEvents();
    saveScreenshot(captureWindow(dialog), "backup-exclusions");

    WithEditDialog(dialog, kEdit, [&](CEditSimpleExclusionRuleDlg& edit) {
        // Reading a whole desktop's types can take long, so waitFor is repeated until they are
        // loaded or 20 seconds have passed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!dialog.GetFileTypes().IsLoaded() && std::chrono::steady_clock::now() < deadline) {
            waitFor([&] { return dialog.GetFileTypes().IsLoaded(); });
        }
        ASSERT_TRUE(dialog.GetFileTypes().IsLoaded());
        yieldToEvents();
        wxListCtrl& types = edit.GetFileTypeList();
        ASSERT_GT(types.GetItemCount(), 6);
        // The first category, Image Files, follows the single types.
        long images = -1;
        for (long at = 0; at < types.GetItemCount(); ++at) {
            // rfind with position 0 matches at the start of the text alone, so this is a prefix
            // test; the members in the brackets depend on the desktop.
            if (text(edit.GetRowText(at)).rfind("Image Files (", 0) == 0) {
                images = at;
                break;
            }
        }
        ASSERT_GE(images, 0);
        select(types, images);
        // Scrolling to three rows above first and then to the category brings the end of the
        // single types into view beside it.
        types.EnsureVisible(images - 3);
        types.EnsureVisible(images);
        EXPECT_EQ(text(edit.GetExtensionsEdit().GetValue()), ".tmp;.bak;.swp");
        edit.Refresh();
        yieldToEvents();
        saveScreenshot(captureWindow(edit), "backup-exclusion-rule");
        // The dialog was opened for the picture; Cancel leaves the rule as it was.
        press(edit, wxID_CANCEL);
    });
}

}  // namespace
