// The restore status page in the program's main window over backups the backup manager made:
// the passes over the parts into a chosen folder, the overwrite questions as the options say,
// the error question after a target that cannot be written, and the ends of a restore.
#include <sys/fsuid.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/checkbox.h>

#include "kelvad/backup/dialogs/RestoreBackupErrorDlg.h"
#include "kelvad/backup/dialogs/RestoreBackupOverwriteDlg.h"
#include "kelvad/backup/restore/PromptForPart.h"
#include "kelvad/backup/restore/tests/RestoreStatusTestSupport.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace restorestatustest;
namespace gt = vanto::gui::win32::testing;

constexpr std::int64_t kMiB = 1024 * 1024;

void press(wxWindow& dialog, int id) {
    wxWindow* const button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void shoot(wxWindow& window, const std::string& name) {
    window.Raise();
    gt::yieldToEvents();
    gt::saveScreenshot(gt::captureWindow(window), name);
}

// The captions of a next-step menu.
std::vector<std::string> captions(CMenuDescriptor& menu) {
    std::vector<std::string> texts;
    for (const auto& item : menu.GetItems()) {
        texts.push_back(item->GetText().toStdString());
    }
    return texts;
}

TEST_F(RestoreStatusGui, AThreePartBackupIsRestoredPartByPartEqualToItsSource) {
    SmallTree();
    MakeBackup(kMiB, "Restore-4711-pw");
    ASSERT_EQ(Parts().size(), 3u);
    PrepareRestore(m_dir / "restored", "Restore-4711-pw");
    CRestoreBackupStatusPage& page = ShowStatusPage();
    CHoldingCallback holding(page);
    Restore().SetCallback(&holding);
    ASSERT_TRUE(waitUpTo(20000, [&] { return holding.reached(); }));
    EXPECT_TRUE(page.IsWriting());
    shoot(*window, "restore-running");
    holding.release();
    ASSERT_TRUE(Ended(page)) << ::testing::PrintToString(logLines(page));
    shoot(*window, "restore-done");

    EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFinished);
    EXPECT_TRUE(sameTree(m_dir / "src", RestoredSource(m_dir / "restored")));
    const std::vector<std::string> lines = logLines(page);
    for (const char* part :
         {"Restoring from part 01", "Restoring from part 02", "Restoring from part 03"}) {
        EXPECT_TRUE(hasLine(lines, part)) << part << ::testing::PrintToString(lines);
    }
    EXPECT_TRUE(hasLine(lines, "Restored backed up files and folders successfully."))
        << ::testing::PrintToString(lines);
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(), "Restored backed up files and folders successfully.");
    EXPECT_EQ(captions(*page.GetGeneralMenu()),
              std::vector<std::string>{"Go back to the main menu"});
    EXPECT_EQ(captions(*page.GetActionMenu()),
              (std::vector<std::string>{"Go back", "Open output folder"}));
    EXPECT_TRUE(page.AreNextStepsVisible());
}

// The second of three parts is not where the first lies: the part prompt asks for it. When the
// part turns up while it asks, the restore goes on and ends equal to the source; cancelling it
// ends the restore as aborted by the user and failed.
TEST_F(RestoreStatusGui, AMissingPartIsAskedForAndCancellingItFailsTheRestore) {
    SmallTree();
    MakeBackup(kMiB);
    const std::vector<fs::path> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    const fs::path aside = m_dir / "aside.zubbak";
    for (const bool cancel : {false, true}) {
        const fs::path into = m_dir / (cancel ? "cancelled" : "restored");
        PrepareRestore(into);
        fs::rename(parts[1], aside);
        std::vector<std::string> shownFor;
        bool answered = false;
        pagetest::CDialogAnswer<CPromptForPart> prompt([&](CPromptForPart& dialog) {
            if (answered) {
                // The prompt looks again until the part is there.
                return;
            }
            answered = true;
            shownFor.push_back(Restore().GetPartPath() == u16(parts[1].string()) ? "part 2"
                                                                                 : "another");
            if (cancel) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            shoot(dialog, "restore-status-part-prompt");
            // The part comes back; the prompt's next look finds it and ends by itself.
            fs::rename(aside, parts[1]);
        });
        CRestoreBackupStatusPage& page = ShowStatusPage();
        const std::size_t before = logLines(page).size();
        ASSERT_TRUE(Ended(page)) << ::testing::PrintToString(logLines(page));
        // This restore's lines.
        const std::vector<std::string> all = logLines(page);
        const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before),
                                             all.end());
        EXPECT_EQ(shownFor, std::vector<std::string>{"part 2"}) << cancel;
        if (cancel) {
            fs::rename(aside, parts[1]);
            EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFailed);
            EXPECT_TRUE(hasLine(lines, "Restore backup aborted by the user!"))
                << ::testing::PrintToString(lines);
            EXPECT_TRUE(hasLine(lines, "Restore failed.")) << ::testing::PrintToString(lines);
            EXPECT_FALSE(hasLine(lines, "Restoring from part 02"))
                << ::testing::PrintToString(lines);
        } else {
            EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFinished)
                << ::testing::PrintToString(lines);
            EXPECT_TRUE(sameTree(m_dir / "src", RestoredSource(into)));
            EXPECT_TRUE(hasLine(lines, "Restoring from part 03"))
                << ::testing::PrintToString(lines);
        }
    }
}

// A backup over three discs: each part written to a disc image of its own and the image's
// content copied out (xorriso, osirrox extract) into a folder that stands as the medium's mount
// point. The restore opens the first disc; the prompt for each next part finds it on the
// medium that arrives (the main window's volume event with the folder as its root).
TEST_F(RestoreStatusGui, AThreeDiscBackupIsRestoredFromEachMediumAtItsMountPoint) {
    SmallTree();
    MakeBackup(kMiB, "Discs-4711-pw");
    const std::vector<fs::path> written = Parts();
    ASSERT_EQ(written.size(), 3u);
    std::vector<fs::path> media;
    std::vector<fs::path> parts;
    for (std::size_t disc = 0; disc < written.size(); ++disc) {
        const std::string label = "DISC" + std::to_string(disc + 1);
        const fs::path image = m_dir / (label + ".iso");
        const fs::path medium = m_dir / "media" / label;
        const std::string name = written[disc].filename().string();
        ASSERT_EQ(
            std::system(("xorriso -outdev '" + image.string() + "' -volid " + label + " -map '" +
                         written[disc].string() + "' '/" + name + "' > /dev/null 2>&1")
                            .c_str()),
            0);
        ASSERT_EQ(std::system(("xorriso -osirrox on -indev '" + image.string() + "' -extract / '" +
                               medium.string() + "' > /dev/null 2>&1")
                                  .c_str()),
                  0);
        ASSERT_EQ(readBytes(medium / name), readBytes(written[disc])) << name;
        media.push_back(medium);
        parts.push_back(medium / name);
    }
    for (const fs::path& part : written) {
        fs::remove(part);
    }
    PrepareRestoreFrom(parts, m_dir / "restored", "Discs-4711-pw");

    // The disc asked for comes into the drive of the disc the prompt looks at: the prompt knows
    // that disc's folder as a disc's mount point, and the medium with the part arrives.
    std::vector<std::string> asked;
    pagetest::CDialogAnswer<CPromptForPart> prompt([&](CPromptForPart& dialog) {
        const std::string wanted =
            fs::path(vanto::String(Restore().GetPartPath().c_str()).toStdString())
                .filename()
                .string();
        if (!asked.empty() && asked.back() == wanted) {
            return;
        }
        asked.push_back(wanted);
        SFolderPlace place;
        place.mountPoint = dialog.GetSearch().GetFolder();
        place.kind = PartDriveKind::kDisc;
        dialog.GetSearch().SetPlace(place);
        for (const fs::path& medium : media) {
            if (fs::exists(medium / wanted)) {
                dialog.OnMediaArrived(u16(medium.string() + "/"));
            }
        }
    });
    CRestoreBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(Ended(page)) << ::testing::PrintToString(logLines(page));
    // The index was read from the last disc: the restore asks for all three in turn.
    EXPECT_EQ(asked, (std::vector<std::string>{"Daily.001.zubbak", "Daily.002.zubbak",
                                               "Daily.003.zubbak"}));
    EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFinished);
    EXPECT_TRUE(sameTree(m_dir / "src", RestoredSource(m_dir / "restored")));
    const std::vector<std::string> lines = logLines(page);
    EXPECT_TRUE(hasLine(lines, "Restoring from part 03 ( " + parts[2].string() + " )"))
        << ::testing::PrintToString(lines);
}

// Stop while a file is restored: asked first, then the pass ends as aborted, the restore
// fails and nothing half written stays in the target folder.
TEST_F(RestoreStatusGui, StopAsksAndEndsTheRestoreFailed) {
    SmallTree();
    MakeBackup(kMiB);
    PrepareRestore(m_dir / "restored");
    CRestoreBackupStatusPage& page = ShowStatusPage();
    CHoldingCallback holding(page);
    Restore().SetCallback(&holding);
    ASSERT_TRUE(waitUpTo(20000, [&] { return holding.reached(); }));
    app->answer = CKelvadApp::kIdYes;
    insertpagestest::click(*window->GetWizardButton(wizard::kExit));
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(), "Do you really want to abort?");
    EXPECT_TRUE(page.IsAbortRequested());
    holding.release();
    ASSERT_TRUE(Ended(page)) << ::testing::PrintToString(logLines(page));
    EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFailed);
    EXPECT_TRUE(hasLine(logLines(page), "Restore failed."))
        << ::testing::PrintToString(logLines(page));
    EXPECT_EQ(captions(*page.GetActionMenu()), std::vector<std::string>{"Go back"});
    for (const auto& entry : fs::recursive_directory_iterator(m_dir / "restored")) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        if (entry.is_regular_file()) {
            const fs::path source =
                m_dir / "src" / fs::relative(entry.path(), RestoredSource(m_dir / "restored"));
            EXPECT_EQ(readBytes(entry.path()), readBytes(source)) << entry.path();
        }
    }
}

// Five restored files changed afterwards, restored again with "always overwrite" and asking
// first: Yes, No, another location, then No for all: one file comes back, one goes to the
// other place, the rest keep their changes without another question.
TEST_F(RestoreStatusGui, ExistingFilesAreAskedAboutAndTheAnswerForAllIsKept) {
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt", "five.txt"}) {
        File(name, std::string("source of ") + name + "\n");
    }
    MakeBackup(0);
    PrepareRestore(m_dir / "restored");
    ASSERT_TRUE(Ended(ShowStatusPage()));
    const fs::path restored = RestoredSource(m_dir / "restored");
    for (const auto& entry : fs::directory_iterator(restored)) {
        std::ofstream(entry.path(), std::ios::binary) << "changed\n";
    }

    app->GetSettings().WriteProjectProfileInt(vanto::String(u"Options"),
                                              vanto::String(u"OverwritePolicy"), 1);
    app->GetSettings().WriteProjectProfileInt(vanto::String(u"Options"),
                                              vanto::String(u"AskBeforeOverwrite"), 1);
    PrepareRestore(m_dir / "restored");
    const fs::path other = m_dir / "other.txt";
    CRestoreBackupStatusPage* shown = nullptr;
    pagetest::CDialogAnswer<CRestoreBackupOverwriteDlg> answer(
        [&](CRestoreBackupOverwriteDlg& dialog) {
            switch (answer.seen) {
                case 1:
                    shoot(dialog, "restore-overwrite");
                    press(dialog, CRestoreBackupOverwriteDlg::kYesId);
                    break;
                case 2:
                    press(dialog, CRestoreBackupOverwriteDlg::kNoId);
                    break;
                case 3:
                    dialog.SetFileChooser(
                        [&](const kelvat::SFileRequest&) { return u16(other.string()); });
                    press(dialog, CRestoreBackupOverwriteDlg::kOtherLocationId);
                    break;
                default: {
                    wxCheckBox* const all = dialog.GetApplyToAllBox();
                    all->SetValue(true);
                    wxCommandEvent tick(wxEVT_CHECKBOX, all->GetId());
                    tick.SetEventObject(all);
                    tick.SetInt(1);
                    all->GetEventHandler()->ProcessEvent(tick);
                    press(dialog, CRestoreBackupOverwriteDlg::kNoId);
                    break;
                }
            }
        });
    CRestoreBackupStatusPage& page = ShowStatusPage();
    shown = &page;
    ASSERT_TRUE(Ended(page)) << ::testing::PrintToString(logLines(page));
    EXPECT_EQ(answer.seen, 4) << "the answer for all asked no more";
    EXPECT_TRUE(page.IsAskingBeforeOverwrite());
    EXPECT_EQ(page.GetOverwritePolicy(), 1);

    int fromSource = 0;
    int changed = 0;
    for (const auto& entry : fs::directory_iterator(restored)) {
        const std::string bytes = readBytes(entry.path());
        fromSource += bytes == "source of " + entry.path().filename().string() + "\n";
        changed += bytes == "changed\n";
    }
    EXPECT_EQ(fromSource, 1);
    EXPECT_EQ(changed, 4) << "the file written elsewhere keeps its changed original too";
    ASSERT_TRUE(fs::exists(other));
    EXPECT_EQ(readBytes(other).rfind("source of ", 0), 0u) << readBytes(other);
    EXPECT_EQ(Restore().GetState(), CRestoreBackupManager::kStateFinished);
    ASSERT_NE(shown, nullptr);
}

// A target folder the user may not write: the error question names the path and the
// system's reason; "Ignore All" asks no more and the restore ends, "Abort" ends it failed.
TEST_F(RestoreStatusGui, AnUnwritableTargetIsAskedAboutOnceWithIgnoreAllAndAbortFails) {
    SmallTree();
    MakeBackup(0);
    struct SCase {
        int button;
        int endState;
        const char* lastLine;
    };
    const SCase cases[] = {
        {CRestoreBackupErrorDlg::kIgnoreAllId, CRestoreBackupManager::kStateFinished,
         "Restored backed up files and folders successfully."},
        {CRestoreBackupErrorDlg::kAbortId, CRestoreBackupManager::kStateFailed, "Restore failed."},
    };
    for (const SCase& c : cases) {
        const fs::path locked = m_dir / ("locked-" + std::to_string(c.button));
        fs::create_directories(locked);
        ::chown(locked.c_str(), 65534, 65534);
        fs::permissions(locked, fs::perms(0500));
        PrepareRestore(locked);
        std::vector<std::string> messages;
        pagetest::CDialogAnswer<CRestoreBackupErrorDlg> answer([&](CRestoreBackupErrorDlg& dialog) {
            messages.push_back(dialog.GetMessageText()->GetLabel().utf8_string());
            if (answer.seen == 1 && c.button == CRestoreBackupErrorDlg::kIgnoreAllId) {
                // The picture is saved as the test's own user.
                ::setfsuid(0);
                shoot(dialog, "restore-error");
                ::setfsuid(65534);
            }
            press(dialog, c.button);
        });
        // The worker that writes starts after this: its file accesses are the user's.
        ::setfsgid(65534);
        ::setfsuid(65534);
        CRestoreBackupStatusPage& page = ShowStatusPage();
        const bool ended = Ended(page);
        ::setfsuid(0);
        ::setfsgid(0);
        ASSERT_TRUE(ended) << ::testing::PrintToString(logLines(page));
        EXPECT_EQ(answer.seen, 1) << c.button;
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages[0].find("Permission denied"), std::string::npos) << messages[0];
        EXPECT_EQ(Restore().GetState(), c.endState) << c.button;
        EXPECT_TRUE(hasLine(logLines(page), c.lastLine))
            << ::testing::PrintToString(logLines(page));
        EXPECT_EQ(page.IsIgnoringAll(), c.button == CRestoreBackupErrorDlg::kIgnoreAllId);
        fs::permissions(locked, fs::perms::owner_all);
    }
}

}  // namespace
