// The restore's overwrite question as a real window in the program's own skin, driven through
// its events from inside its modal loop: each answer and the apply-to-all flag it keeps, the
// close box and Escape, the texts and icons of files and folders, a long path shortened in its
// middle, and "Use other location..." whose cancelled save dialog keeps the question open;
// with a screenshot.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <vector>

#include "kelvad/backup/dialogs/RestoreBackupOverwriteDlg.h"
#include "kelvad/backup/dialogs/tests/BackupDialogsTestSupport.h"
#include "kelvad/controls/ControlsHost.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "zubarc/ArchiveItem.h"

namespace {

using namespace dialogs_test;
using backupdialogs_test::whileModalEnded;
using restoredialogs::SExistingEntry;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using Dlg = CRestoreBackupOverwriteDlg;

// 2016-08-14 10:30:00 UTC as a file time and as an archive time.
constexpr std::uint64_t kFileTime = 1471170600ULL * 10000000ULL + 116444736000000000ULL;
// Seconds since 1970 are moved to a start in 1900, then scaled to nanoseconds: 2208988800 seconds
// are the 25567 days between the two. The result, 3680159400 * 10^9, still fits in 64 bits.
constexpr std::uint64_t kArchiveTime = (1471170600ULL + 2208988800ULL) * 1000000000ULL;

// An archive item made without an archive. It derives from the base to reach its size member and
// sets just the kind, size and write time; the rest stays as the base leaves it.
class CItem : public zubarc::CArchiveItemBase {
public:
    CItem(std::int32_t kind, std::uint64_t size, std::uint64_t written) {
        setKind(kind);
        m_size = size;
        setLastWriteTime(written);
    }
};

// Name, folder flag, size in bytes and write time of the entry on the disk. Constant, because
// several tests share it.
const SExistingEntry kExistingFile{u"Steuer 2016.pdf", false, 48213, kFileTime};
// 86400 * 10^9 nanoseconds make it one day newer than the existing file, and its size differs too,
// so the two info texts cannot be alike.
const CItem kNewerFile(zubarc::kItemFile, 51007, kArchiveTime + 86400ULL * 1000000000ULL);

// The tests call Ask, which shows the window and returns the answer, and then read what the dialog
// kept: the last answer, the apply-to-all flag and the new path. The skin lives as long as the
// fixture, so it outlasts the dialogs of a test body.
class RestoreOverwriteDlgTest : public ::testing::Test {
protected:
    // Leftover events are handled here, while the skin is still there.
    void TearDown() override { yieldToEvents(); }

    // A click on the check box as the box reports it.
    static void Check(wxCheckBox& box, bool on) {
        // SetValue changes the box without sending an event, so the event a real click would cause
        // is built by hand below.
        box.SetValue(on);
        // The type and the id let a handler bound to this check box recognise the event.
        wxCommandEvent changed(wxEVT_CHECKBOX, box.GetId());
        // The event's integer is what IsChecked reads, so it has to agree with the value set on
        // the box.
        changed.SetInt(on ? 1 : 0);
        changed.SetEventObject(&box);
        // Handled before the call returns. As a command event it also travels up to the dialog, so
        // a button may be pressed right after it.
        box.GetEventHandler()->ProcessEvent(changed);
    }

    controlstest::CShippedSkin skin;
};

// Tells an answer from a dismissal: "No to all" gives 7 and keeps flag 1, while Escape with the
// same tick gives 2 and leaves the flag at 0.
TEST_F(RestoreOverwriteDlgTest, EachWayOutGivesItsAnswerAndKeepsApplyToAllFromYesAndNo) {
    struct {
        const char* name;
        int button;  // 0: Escape, -1: the close box
        bool tickApplyToAll;
        int answer;
        int applyToAll;
    } const cases[] = {
        {"Yes", Dlg::kYesId, false, 6, 0},
        {"Yes to all", Dlg::kYesId, true, 6, 1},
        {"No", Dlg::kNoId, false, 7, 0},
        {"No to all", Dlg::kNoId, true, 7, 1},
        // Closing the question does not take the check box.
        {"Escape", 0, true, 2, 0},
        {"close box", -1, true, 2, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new dialog for each case, so the flag kept by "Yes to all" cannot tick the box of the
        // next one.
        Dlg dialog;
        int answer = 0;
        EXPECT_TRUE(whileModalEnded<Dlg>(
            [&] { answer = dialog.Ask(u"/home/anna/Steuer 2016.pdf", kExistingFile, kNewerFile); },
            [&](Dlg& shown) {
                EXPECT_FALSE(shown.GetApplyToAllBox()->GetValue());
                // Called for the unticked cases too, so a report of an unticked box is covered as
                // well.
                Check(*shown.GetApplyToAllBox(), entry.tickApplyToAll);
                if (entry.button > 0) {
                    press(shown, entry.button);
                } else if (entry.button == 0) {
                    pressEscape(shown);
                } else {
                    shown.Close();
                }
            }));
        EXPECT_EQ(answer, entry.answer);
        // The answer is returned by Ask and also kept, for an owner that reads it later.
        EXPECT_EQ(dialog.GetLastAnswer(), entry.answer);
        EXPECT_EQ(dialog.GetApplyToAll(), entry.applyToAll);
    }
}

TEST_F(RestoreOverwriteDlgTest, OneDialogServesTheRunAndShowsTheOwnersApplyToAll) {
    Dlg dialog;
    // The owner's flag must tick the box when the question opens, before anyone clicks it.
    dialog.SetApplyToAll(1);
    EXPECT_TRUE(whileModalEnded<Dlg>([&] { dialog.Ask(u"/tmp/a.txt", kExistingFile, kNewerFile); },
                                     [&](Dlg& shown) {
                                         EXPECT_TRUE(shown.GetApplyToAllBox()->GetValue());
                                         Check(*shown.GetApplyToAllBox(), false);
                                         press(shown, Dlg::kNoId);
                                     }));
    // The flag goes both ways: answering No with the box cleared replaces the owner's 1 with 0.
    EXPECT_EQ(dialog.GetApplyToAll(), 0);
    // The next question of the same run: the window comes again with the new entry.
    const SExistingEntry folder{u"Urlaub", true, 0, kFileTime};
    const CItem item(zubarc::kItemFolder, 0, kArchiveTime);
    // The same dialog asks again, so the title and captions of the file question must give way to
    // the folder wording, with the new name in it.
    EXPECT_TRUE(whileModalEnded<Dlg>([&] { dialog.Ask(u"/tmp/Urlaub", folder, item); },
                                     [&](Dlg& shown) {
                                         EXPECT_EQ(utf8(shown.GetTitle()), "Overwrite folder?");
                                         EXPECT_EQ(utf8(shown.GetReplaceCaption()->GetLabel()),
                                                   "Replace the folder 'Urlaub':");
                                         EXPECT_EQ(utf8(shown.GetWithCaption()->GetLabel()),
                                                   "With this folder from the backup:");
                                         press(shown, Dlg::kYesId);
                                     }));
    EXPECT_EQ(dialog.GetLastAnswer(), Dlg::kAnswerYes);
}

// The shipped skin with a control skin whose colour 2 is a light blue.
class CControlSkinHost : public CSkinManagerControlsHost {
public:
    // Registers itself as the controls host that colour lookups go through, so an instance has to
    // exist before the dialog that should be coloured.
    explicit CControlSkinHost(CSkinManager& manager) : CSkinManagerControlsHost(manager, nullptr) {
        setControlsHost(this);
    }
    // Takes the pointer back before the object is gone. No host is registered after that, which
    // the unskinned test at the end relies on.
    ~CControlSkinHost() override { setControlsHost(nullptr); }
    // Only index 2 has a colour; for others the lookup finds none. The lowest byte is red:
    // 0xFFF0E4D8 gives red D8, green E4 and blue F0, and the top byte is dropped, as the checks on
    // the icon backgrounds show.
    std::optional<std::uint32_t> GetControlSkinColour(int index) override {
        return index == 2 ? std::optional<std::uint32_t>(0xFFF0E4D8) : std::nullopt;
    }
};

TEST_F(RestoreOverwriteDlgTest, ShowsBothEntriesWithIconsAndTheLongPathShortened) {
    // Declared before the dialog, so it is registered when the dialog is built and destroyed after
    // it.
    CControlSkinHost controlSkin(skin.manager);
    Dlg dialog;
    const std::u16string path =
        u"/home/anna/Dokumente/Finanzen/Steuererklärungen/2016/Belege und Quittungen/"
        u"eingescannt/Steuer 2016.pdf";
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { dialog.Ask(path, kExistingFile, kNewerFile); },
        [&](Dlg& shown) {
            EXPECT_EQ(utf8(shown.GetTitle()), "Overwrite file?");
            EXPECT_EQ(utf8(shown.GetReplaceCaption()->GetLabel()),
                      "Replace the file 'Steuer 2016.pdf':");
            EXPECT_EQ(utf8(shown.GetWithCaption()->GetLabel()), "With this file from the backup:");
            // The label holds the full path even though the drawing is shortened; the flag and the
            // height checks below cover the shortening.
            EXPECT_EQ(utf8(shown.GetPathText()->GetLabel()), utf8(path));
            EXPECT_TRUE(shown.GetPathText()->HasFlag(wxST_ELLIPSIZE_MIDDLE));
            // One line, shortened: the label keeps its height.
            EXPECT_LT(shown.GetPathText()->GetSize().GetHeight(),
                      2 * shown.GetPathText()->GetCharHeight());
            // The expected text comes from the formatting function itself, so this checks which
            // entry the label describes and not the wording.
            EXPECT_EQ(utf8(shown.GetExistingInfo()->GetLabel()),
                      utf8(restoredialogs::entryInfoText(48213, kFileTime)));
            EXPECT_EQ(utf8(shown.GetItemInfo()->GetLabel()),
                      utf8(restoredialogs::itemInfoText(kNewerFile)));
            // Makes the two checks above count: with equal texts, swapped labels would go
            // unnoticed.
            EXPECT_NE(shown.GetExistingInfo()->GetLabel(), shown.GetItemInfo()->GetLabel());
            EXPECT_EQ(utf8(shown.GetApplyToAllBox()->GetLabel()),
                      "Do you want to apply your decision to all files?");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kYesId)->GetLabel()), "&Yes");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kNoId)->GetLabel()), "&No");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kOtherLocationId)->GetLabel()),
                      "&Use other location...");
            // Enter answers Yes, as the default item is the button it presses.
            EXPECT_EQ(shown.GetDefaultItem(), shown.GetButton(Dlg::kYesId));
            EXPECT_TRUE(shown.GetExistingIcon()->GetBitmap().IsOk());
            EXPECT_TRUE(shown.GetItemIcon()->GetBitmap().IsOk());
            // The three lines that name the entries are bold; FindWindow looks them up by id among
            // the dialog's children.
            for (const int id : {Dlg::kReplaceCaptionId, Dlg::kPathId, Dlg::kWithCaptionId}) {
                EXPECT_EQ(shown.FindWindow(id)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << id;
            }
            // The icons stand on colour 2 of the control skin, its low 24 bits.
            EXPECT_EQ(shown.GetExistingIcon()->GetBackgroundColour(), wxColour(0xD8, 0xE4, 0xF0));
            EXPECT_EQ(shown.GetItemIcon()->GetBackgroundColour(), wxColour(0xD8, 0xE4, 0xF0));
            // Painted at once, so that the capture shows the finished window.
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "restore-overwrite");
            press(shown, Dlg::kNoId);
        }));
}

TEST_F(RestoreOverwriteDlgTest, OtherLocationAsksTheSaveDialogAndACancelKeepsTheQuestion) {
    Dlg dialog;
    std::vector<kelvat::SFileRequest> requests;
    // Handed out in order, one for each press: first the empty text of a cancelled save dialog,
    // then a path. A further press would need a further entry.
    std::vector<std::u16string> answers = {u"", u"/home/anna/Steuer 2016 (backup).pdf"};
    // Takes the place of the save dialog and records each request for the checks at the end.
    dialog.SetFileChooser([&](const kelvat::SFileRequest& request) {
        requests.push_back(request);
        const std::u16string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    int answer = 0;
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { answer = dialog.Ask(u"/home/anna/Steuer 2016.pdf", kExistingFile, kNewerFile); },
        [&](Dlg& shown) {
            // "Use other location..." does not take the check box.
            shown.GetApplyToAllBox()->SetValue(true);
            // The box was ticked without an event just before; the flag read after the run must
            // still be 0.
            press(shown, Dlg::kOtherLocationId);
            yieldToEvents();
            EXPECT_TRUE(shown.IsModal()) << "a cancelled save dialog keeps the question";
            // A cancelled choice leaves no new path behind, so an owner cannot mistake it for a
            // chosen one.
            EXPECT_TRUE(shown.GetNewPath().empty());
            press(shown, Dlg::kOtherLocationId);
        }));
    EXPECT_EQ(answer, Dlg::kAnswerOtherLocation);
    EXPECT_EQ(utf8(dialog.GetNewPath()), "/home/anna/Steuer 2016 (backup).pdf");
    EXPECT_EQ(dialog.GetApplyToAll(), 0);
    // The cancelled press sent a request as well, so there are two; asserted before the first is
    // read.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(utf8(requests[0].title), "Save file at different location");
    EXPECT_EQ(utf8(requests[0].filterText), "All Files (*.*)|*.*||");
    EXPECT_EQ(utf8(requests[0].moduleKey), "OtherRestoreLocationDlg");
    // The save dialog is asked without a suggested path or extension.
    EXPECT_TRUE(requests[0].initialPath.empty());
    EXPECT_TRUE(requests[0].defaultExtension.empty());
}

}  // namespace

namespace {

// Without a control skin the icons keep the dialog's own background.
TEST(RestoreOverwriteDlgUnskinned, IconsKeepTheDefaultBackground) {
    // The precondition: no control skin may be left from an earlier test, or the icons would have
    // a colour and the checks below would mean nothing. This test uses no fixture, so nothing here
    // sets up a skin.
    ASSERT_FALSE(skinlookup::controlSkinColour(2).has_value());
    Dlg dialog;
    EXPECT_TRUE(whileModalEnded<Dlg>([&] { dialog.Ask(u"/tmp/a.txt", kExistingFile, kNewerFile); },
                                     [&](Dlg& shown) {
                                         // UseBgCol tells whether a window was given a background
                                         // colour of its own, which is what must not have
                                         // happened.
                                         EXPECT_FALSE(shown.GetExistingIcon()->UseBgCol());
                                         EXPECT_FALSE(shown.GetItemIcon()->UseBgCol());
                                         EXPECT_TRUE(shown.GetExistingIcon()->GetBitmap().IsOk());
                                         press(shown, Dlg::kNoId);
                                     }));
    // Done here because there is no fixture whose TearDown would handle the leftover events.
    yieldToEvents();
}

}  // namespace
