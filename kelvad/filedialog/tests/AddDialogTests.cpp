// The add dialog: the name box's rules as tables, and the dialog itself on the test display,
// driven through its events over folders of the test.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/dialog/wx/tests/FileFoldersDialogSupport.h"
#include "kelvad/filedialog/AddDialog.h"
#include "kelvad/filedialog/tests/FileDialogTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace kelvat {
namespace {

namespace fs = std::filesystem;
namespace dt = common::dialog::wx::testing;
namespace gt = vanto::gui::win32::testing;
namespace ct = common::components::wx::testing;

// Checks the add dialog at two levels. The AddDialogNames tests run the quoting rules and the
// repeat guard without a window. The AddDialogWindow tests run a real modal dialog over scratch
// folders: makeDialog builds it, a lambda queued with CallAfter plays the user inside the modal
// loop, and the expectations after DoModal compare what the listener and the dialog recorded. The
// lambda has to bring the dialog to its end, by a button, an accepted OK or the listener, because
// DoModal returns only then.
std::string utf8(const std::u16string& text) {
    return fs::path(text).string();
}

TEST(AddDialogNames, SelectionAndTypedTextFollowTheQuoteRules) {
    struct Join {
        std::vector<std::u16string> names;
        std::u16string shown;
    };
    // One name is shown bare even with a space in it; quotes appear from two names on. An empty
    // name is left out and gets no pair of quotes.
    const Join joins[] = {
        {{}, u""},
        {{u"Folder one"}, u"Folder one"},
        {{u"A", u"B", u"c.txt"}, u"\"A\" \"B\" \"c.txt\""},
        {{u"A", u"", u"c d.txt"}, u"\"A\" \"c d.txt\""},
    };
    for (const Join& join : joins) {
        EXPECT_EQ(utf8(joinSelectionNames(join.names)), utf8(join.shown));
    }
    struct Split {
        std::u16string text;
        std::vector<std::u16string> names;
    };
    const Split splits[] = {
        {u"", {}},
        // An unquoted text is one name, whatever spaces it holds.
        {u"my file name.txt", {u"my file name.txt"}},
        // A quoted name with spaces is one name.
        {u"\"a b.txt\"", {u"a b.txt"}},
        {u"\"A\" \"B\" \"c.txt\"", {u"A", u"B", u"c.txt"}},
        // White space before later names is skipped; an unquoted rest is one name.
        {u"\"A\"   \t rest of it", {u"A", u"rest of it"}},
        // An open quote runs to the end; empty quotes give nothing.
        {u"\"A\" \"open end", {u"A", u"open end"}},
        {u"\"\" \"B\"", {u"B"}},
    };
    for (const Split& split : splits) {
        // Both sides are turned into UTF-8 before they are compared, so that a failure prints
        // readable names.
        const std::vector<std::u16string> names = splitTypedNames(split.text);
        std::vector<std::string> got;
        std::vector<std::string> want;
        for (const auto& name : names) {
            got.push_back(utf8(name));
        }
        for (const auto& name : split.names) {
            want.push_back(utf8(name));
        }
        EXPECT_EQ(got, want) << utf8(split.text);
    }
}

TEST(AddDialogNames, AnOkThatRepeatsTheLastTextWithinFourSecondsIsARepeat) {
    struct Case {
        const char16_t* text;
        std::int64_t at;
        bool repeat;
    };
    CRepeatGuard guard;
    // A new guard has accepted nothing yet, so even an empty text at time 0 must not count as a
    // repeat.
    EXPECT_FALSE(guard.IsRepeat(u"", 0));
    guard.Accepted(u"\"A\" \"B\"", 1000);
    // The text was accepted at 1000 and the limit is 4000 ms, inclusive: 5000 - 1000 = 4000 is
    // still a repeat, 5001 is not. A different text is no repeat even after 500 ms.
    const Case cases[] = {{u"\"A\" \"B\"", 1000, true},
                          {u"\"A\" \"B\"", 5000, true},
                          {u"\"A\" \"B\"", 5001, false},
                          {u"\"A\"", 1500, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(guard.IsRepeat(c.text, c.at), c.repeat) << utf8(c.text) << " " << c.at;
    }
    // The same text at the same time was a repeat in the table, so the false below can only come
    // from forgetting.
    guard.Forget();
    EXPECT_FALSE(guard.IsRepeat(u"\"A\" \"B\"", 1000));
}

// The listener of the loop: what each accepted OK handed over, and what to do then.
class CRecordingListener : public IOldFiledialogListener {
public:
    // Copies the items and the name box at the moment of the call, since the dialog goes on and
    // changes both afterwards.
    void OnItemsChosen(int reserved, CAddDialog* dialog) override {
        EXPECT_EQ(reserved, 0);
        std::vector<std::string> items;
        for (int i = 0; i < dialog->GetItemCount(); ++i) {
            items.push_back(utf8(dialog->GetItemName(i, kItemNameFullPath)));
        }
        calls.push_back(items);
        // Shows whether the dialog had emptied its name box before it called the listener.
        boxAtCall.push_back(dialog->GetNameBox()->GetValue().utf8_string());
        // The count includes the current call: 1 closes the dialog on the first batch, and 0 never
        // closes it from here.
        if (closeAfter > 0 && static_cast<int>(calls.size()) == closeAfter) {
            dialog->CloseWithOk();
        }
    }

    // One entry per call, with the full paths in the dialog's order.
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> boxAtCall;
    int closeAfter = 0;
};

// Folders of the test: "src" with two folders and a file, "two" with a file of the same name
// as one in "one".
struct SAddWorld {
    // Declared first because the host below is built from its path; members are made in this order
    // and destroyed in the reverse one.
    ct::CScratchFolder folder{"adddialog"};
    testing::CFakeApp app;
    testing::CTestHost host{folder.path()};

    SAddWorld() {
        // "Folder A" holds a file so that waitListed, which wants at least one row, can be used on
        // it. "x.txt" is in both "one" and "two", "only-one.txt" just in "one".
        for (const char* entry : {"src/Folder A/inner.txt", "src/Folder B/", "src/c d.txt",
                                  "one/x.txt", "one/only-one.txt", "two/x.txt", "Desktop/"}) {
            folder.put(entry);
        }
        ::setenv("HOME", folder.path().c_str(), 1);
        host.skin = ct::defaultSkin();
    }
    // Handles waiting events while the app, the host and the folders still exist, as members are
    // destroyed after this body.
    ~SAddWorld() { gt::yieldToEvents(); }

    std::string path(const std::string& relative) const {
        return (folder.path() / relative).string();
    }
    // Ends with a slash to match the form of GetCurrentFolderPath, which waitListed compares with
    // it.
    std::u16string folder16(const std::string& relative) const {
        return (folder.path() / relative).u16string() + u"/";
    }
};

// The tests share one settings key, so a dialog made with an empty start can pick up the folder
// that an earlier one in the same world stored. With finish set the dialog runs as the
// Add-and-Finish loop.
std::unique_ptr<CAddDialog> makeDialog(IOldFiledialogListener* listener, bool finish,
                                       const std::u16string& start, bool folders = true) {
    auto dialog = std::make_unique<CAddDialog>(
        true, listener, u"", start, kOfnPathMustExist | kOfnFileMustExist | kOfnAllowMultiSelect,
        u"All files|*.*||", nullptr, finish, u"AddFilesAndDirs");
    dialog->SetFoldersAllowed(folders);
    dialog->SetDetailsViewOnFolderChange(true);
    return dialog;
}

// The list is filled in the background, so the right path alone is not enough: the fetch must be
// over and rows must be there. An empty folder would therefore never count as listed.
bool waitListed(CAddDialog& dialog, const std::u16string& folder) {
    auto* const list = dialog.GetFileList();
    return ct::waitLong([&] {
        return dialog.GetCurrentFolderPath() == folder && list->getCurrentFolder() &&
               !list->isFetching() && list->GetItemCount() > 0;
    });
}

// Sets the state of every row, so rows selected earlier and not named now are deselected. Names
// that match no row are passed over silently.
void selectRows(CAddDialog& dialog, const std::vector<std::string>& names) {
    auto* const list = dialog.GetFileList();
    dt::focus(*list);
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const bool wanted = std::find(names.begin(), names.end(),
                                      list->GetItemText(row).utf8_string()) != names.end();
        list->SetItemState(row, wanted ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    // Lets the selection events reach the dialog, which fills the name box from them.
    gt::yieldToEvents();
}

std::string box(const CAddDialog& dialog) {
    return dialog.GetNameBox()->GetValue().utf8_string();
}

TEST(AddDialogWindow, FilesAndFoldersPickedTogetherInTheAddAndFinishLoop) {
    SAddWorld world;
    CRecordingListener listener;
    const auto dialog = makeDialog(&listener, true, world.folder16("src"));
    std::string okLabel;
    std::string cancelLabel;
    std::string shownThree;
    std::string shownOne;
    std::string afterOk;
    bool openAfterOk = false;
    std::u16string folderAfterOk;
    // Queued before DoModal blocks, and run by its event loop once the dialog is up. The values
    // are stored in locals and compared after the run.
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("src")));
        okLabel = dialog->GetOkButton()->GetLabel().utf8_string();
        cancelLabel = dialog->GetCancelButton()->GetLabel().utf8_string();
        // Two folders and a file: three quoted names, then three items.
        selectRows(*dialog, {"Folder A", "Folder B", "c d.txt"});
        // The name box follows the selection with a delay, so the text is read once it is there.
        ASSERT_TRUE(gt::waitFor([&] { return !box(*dialog).empty(); }));
        shownThree = box(*dialog);
        // A condition that never holds turns this into a plain wait, which gives the window time
        // to paint before the screenshot.
        gt::waitFor([] { return false; });
        gt::saveScreenshot(gt::captureWindow(*dialog), "add-dialog");
        dt::click(*dialog->GetOkButton());
        // An accepted Add empties the box and leaves the dialog open for the next batch.
        afterOk = box(*dialog);
        openAfterOk = dialog->IsModal();
        // One folder: its name without quotes; it is returned, not opened.
        selectRows(*dialog, {"Folder A"});
        gt::waitFor([&] { return box(*dialog) == "Folder A"; });
        shownOne = box(*dialog);
        dt::click(*dialog->GetOkButton());
        // The path must still be "src": with folders allowed, OK on a folder hands it over and
        // does not enter it.
        folderAfterOk = dialog->GetCurrentFolderPath();
        dt::click(*dialog->GetCancelButton());
    });
    // "Finish" is the cancel button, so the run ends with kCancel although two batches were
    // delivered.
    EXPECT_EQ(dialog->DoModal(), CAddDialog::kCancel);
    EXPECT_EQ(okLabel, "Add");
    EXPECT_EQ(cancelLabel, "Finish");
    EXPECT_EQ(shownThree, "\"Folder A\" \"Folder B\" \"c d.txt\"");
    EXPECT_EQ(shownOne, "Folder A");
    EXPECT_EQ(afterOk, "");
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(utf8(folderAfterOk), utf8(world.folder16("src")));
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0],
              (std::vector<std::string>{world.path("src/Folder A"), world.path("src/Folder B"),
                                        world.path("src/c d.txt")}));
    EXPECT_EQ(listener.calls[1], (std::vector<std::string>{world.path("src/Folder A")}));
}

// Four attempts with one text give three calls: the first Enter counts, the second is refused, and
// both button clicks count.
TEST(AddDialogWindow, RepeatedTextIsRejectedExceptThroughTheButton) {
    SAddWorld world;
    CRecordingListener listener;
    const auto dialog = makeDialog(&listener, true, world.folder16("src"));
    int itemsAfterRejected = -1;
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("src")));
        // Enter twice with the same text: the second within 4000 ms is a repeat.
        dt::typeAndEnter(*dialog->GetNameBox(), "\"c d.txt\"");
        dt::typeAndEnter(*dialog->GetNameBox(), "\"c d.txt\"");
        // The refused Enter also clears the items of the accepted one, hence 0 and not 1.
        itemsAfterRejected = dialog->GetItemCount();
        // The button is never refused for it.
        dialog->GetNameBox()->ChangeValue("\"c d.txt\"");
        dt::click(*dialog->GetOkButton());
        // The box is filled again because the accepted click before emptied it. ChangeValue sends
        // no text event, unlike SetValue.
        dialog->GetNameBox()->ChangeValue("\"c d.txt\"");
        dt::click(*dialog->GetOkButton());
        dt::click(*dialog->GetCancelButton());
    });
    EXPECT_EQ(dialog->DoModal(), CAddDialog::kCancel);
    EXPECT_EQ(itemsAfterRejected, 0);
    EXPECT_EQ(listener.calls.size(), 3u);
    EXPECT_EQ(listener.boxAtCall, (std::vector<std::string>{"", "", ""}));
}

TEST(AddDialogWindow, AnOkInAFolderThatIsGoneIsIgnored) {
    SAddWorld world;
    CRecordingListener listener;
    const auto dialog = makeDialog(&listener, true, world.folder16("two"));
    std::string boxAfter;
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("two")));
        // Removed after the listing, so the dialog still shows a folder that no longer exists when
        // OK is clicked.
        fs::remove_all(world.path("two"));
        dialog->GetNameBox()->ChangeValue("x.txt");
        dt::click(*dialog->GetOkButton());
        boxAfter = box(*dialog);
        dt::click(*dialog->GetCancelButton());
    });
    EXPECT_EQ(dialog->DoModal(), CAddDialog::kCancel);
    EXPECT_TRUE(listener.calls.empty());
    // The ignored OK leaves the typed name in place, where an accepted one would have emptied the
    // box.
    EXPECT_EQ(boxAfter, "x.txt");
}

TEST(AddDialogWindow, FinishReturnsCancelUnlessCloseWithOkWasCalled) {
    SAddWorld world;
    struct Case {
        int closeAfter;
        int result;
    };
    // Both runs deliver one batch and differ just in the listener: left alone, the dialog is ended
    // by the cancel button; with closeAfter 1 the listener ends it with kOk.
    for (const Case c : {Case{0, CAddDialog::kCancel}, Case{1, CAddDialog::kOk}}) {
        CRecordingListener listener;
        listener.closeAfter = c.closeAfter;
        const auto dialog = makeDialog(&listener, true, world.folder16("src"));
        wxTheApp->CallAfter([&] {
            ASSERT_TRUE(waitListed(*dialog, world.folder16("src")));
            dt::typeAndEnter(*dialog->GetNameBox(), "c d.txt");
            gt::yieldToEvents();
            // In the second case the listener has ended the run already, so there is no dialog
            // left to cancel.
            if (dialog->IsModal()) {
                dt::click(*dialog->GetCancelButton());
            }
        });
        EXPECT_EQ(dialog->DoModal(), c.result) << c.closeAfter;
        EXPECT_EQ(listener.calls.size(), 1u);
    }
}

// Guards against names being resolved in a folder shown earlier: "x.txt" exists in both folders,
// so the path tells which one was used.
TEST(AddDialogWindow, TypedNamesResolveInTheFolderShownNow) {
    SAddWorld world;
    CRecordingListener listener;
    const auto dialog = makeDialog(&listener, true, world.folder16("one"));
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("one")));
        // A selection in the first folder, then another folder is shown.
        selectRows(*dialog, {"x.txt"});
        dialog->ShowFolder(world.folder16("two"));
        ASSERT_TRUE(waitListed(*dialog, world.folder16("two")));
        // The second name does not exist in "two". It is dropped, and the batch still goes out
        // with the name that was found.
        dt::typeAndEnter(*dialog->GetNameBox(), "\"x.txt\" \"only-one.txt\"");
        dt::click(*dialog->GetCancelButton());
    });
    dialog->DoModal();
    ASSERT_EQ(listener.calls.size(), 1u);
    // The name of the first folder only is not found in the second.
    EXPECT_EQ(listener.calls[0], (std::vector<std::string>{world.path("two/x.txt")}));
}

// The dialog shows "one", which holds none of these items, so they can be found only through the
// typed paths.
TEST(AddDialogWindow, TypedPathsFromTheRootOrTheHomeAreAdded) {
    SAddWorld world;
    CRecordingListener listener;
    const auto dialog = makeDialog(&listener, true, world.folder16("one"));
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("one")));
        // Without quotes the whole text is one path, although "Folder B" has a space.
        dialog->GetNameBox()->ChangeValue(wxString::FromUTF8(world.path("src/Folder B")));
        dt::click(*dialog->GetOkButton());
        // "~" stands for HOME, which the world set to the scratch folder. Two paths in one text
        // need the quotes.
        dialog->GetNameBox()->ChangeValue("\"~/src/Folder A\" \"~/two/x.txt\"");
        dt::click(*dialog->GetOkButton());
        dt::click(*dialog->GetCancelButton());
    });
    dialog->DoModal();
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0], (std::vector<std::string>{world.path("src/Folder B")}));
    EXPECT_EQ(listener.calls[1],
              (std::vector<std::string>{world.path("src/Folder A"), world.path("two/x.txt")}));
}

TEST(AddDialogWindow, WithoutFolderModeAFolderIsOpenedAndTheFolderIsRemembered) {
    SAddWorld world;
    const auto dialog = makeDialog(nullptr, false, world.folder16("src"), false);
    wxTheApp->CallAfter([&] {
        ASSERT_TRUE(waitListed(*dialog, world.folder16("src")));
        // With folders not allowed, OK on a folder enters it and the run goes on; the file typed
        // next ends it with kOk, so no button is clicked here.
        dt::typeAndEnter(*dialog->GetNameBox(), "Folder A");
        ASSERT_TRUE(waitListed(*dialog, world.folder16("src/Folder A")));
        EXPECT_TRUE(dialog->IsModal());
        dt::typeAndEnter(*dialog->GetNameBox(), "inner.txt");
    });
    EXPECT_EQ(dialog->DoModal(), CAddDialog::kOk);
    ASSERT_EQ(dialog->GetItemCount(), 1);
    EXPECT_EQ(utf8(dialog->GetItemName(0, kItemNameFullPath)),
              world.path("src/Folder A/inner.txt"));
    // Kind 0 gives the bare name of the same item.
    EXPECT_EQ(utf8(dialog->GetItemName(0, 0)), "inner.txt");
    // The next dialog of the key starts in the folder shown last.
    EXPECT_EQ(utf8(world.host.GetInitialDirectory(u"AddFilesAndDirs", u"")),
              utf8(world.folder16("src/Folder A")));
    // The empty start makes the dialog fall back to the folder stored under the shared key.
    const auto next = makeDialog(nullptr, false, u"");
    EXPECT_EQ(utf8(next->GetStartFolder()), utf8(world.folder16("src/Folder A")));
}

}  // namespace
}  // namespace kelvat
