// The backup status page in the main window running folder backups through the application's
// backup manager: a run to its end whose parts the archive test tool extracts equal to the
// source, an unreadable file asked about and ignored, Ignore All sparing later item errors but
// not a part file that cannot be written, Abort in the error dialog and at Stop, a target
// that cannot be written, and a run that finds nothing to archive. The earlier backup of the
// same name stays as it was whenever a run does not complete.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/pages/tests/BackupStatusTestSupport.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/textviews/LogView.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace backupstatustest;
using pagetest::CDialogAnswer;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int64_t kPartSize = 1048576;
constexpr int kIdYes = 6;

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of every part of a backup, by file name.
std::vector<std::pair<std::string, std::string>> contents(const std::vector<fs::path>& parts) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const fs::path& part : parts) {
        out.emplace_back(part.filename().string(), readAll(part));
    }
    return out;
}

void lock(const fs::path& path) {
    fs::permissions(path, fs::perms::none);
}

// The error dialog moves aside: the main window's picture shows the page alone.
void moveAside(wxWindow& dialog) {
    dialog.Move(1920 - dialog.GetSize().x, 1080 - dialog.GetSize().y);
}

class BackupStatusPageGui : public BackupStatusGui {
protected:
    // A complete earlier backup "Daily" of the small tree, and its bytes.
    std::vector<std::pair<std::string, std::string>> EarlierBackup() {
        SmallTree();
        StartFolderRun(kPartSize);
        CBackupStatusPage& page = ShowStatusPage();
        EXPECT_TRUE(Ended(page));
        EXPECT_TRUE(page.HasSucceeded());
        return contents(Parts());
    }

    // The source tree without the files named (as the backup should hold it).
    fs::path ExpectedTree(const std::vector<std::string>& without) {
        const fs::path expected = m_dir / "work" / "expected";
        fs::remove_all(expected);
        fs::copy(m_dir / "src", expected, fs::copy_options::recursive);
        for (const std::string& name : without) {
            fs::remove(expected / name);
        }
        return expected;
    }

    std::string StatusLine(const CBackupStatusPage& page) const {
        return text(page.GetStatusLine()->GetLabel());
    }
};

TEST_F(BackupStatusPageGui, AFolderBackupRunsToItsEndAndItsPartsExtractEqualToTheSource) {
    SmallTree();
    StartFolderRun(kPartSize);
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(page.IsFolderTarget());
    CHoldingCallback holding(page);
    m_manager->SetCallback(&holding);
    std::future<void> reached = holding.reached();
    ASSERT_TRUE(waitUpTo(30000, [&] {
        return reached.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    // The run is held in its middle: the page shows it writing, the GUI thread is free.
    waitUpTo(1500, [] { return false; });
    EXPECT_TRUE(page.IsWriting());
    EXPECT_EQ(StatusLine(page), "Backing up...");
    saveScreenshot(captureWindow(*window), "backup-running");
    holding.release();

    ASSERT_TRUE(Ended(page));
    m_manager->SetCallback(nullptr);
    EXPECT_TRUE(page.HasSucceeded());
    EXPECT_EQ(StatusLine(page), "Backup archive files successfully saved!");
    EXPECT_TRUE(page.GetSkippedItems().empty());
    const std::vector<fs::path> parts = Parts();
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[0].filename(), "Daily.001.zubbak");
    // Nothing else is left in the target folder: no temporary part.
    std::vector<std::string> names;
    for (const fs::path& part : parts) {
        names.push_back(part.filename().string());
    }
    EXPECT_EQ(TargetFiles(), names);
    ASSERT_EQ(Extract(m_dir / "work" / "out"), 0);
    EXPECT_TRUE(SameTree(m_dir / "src", ExtractedSource(m_dir / "work" / "out")));
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(), "Backup archive files successfully saved!");
    EXPECT_TRUE(page.AreNextStepsVisible());
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "backup-done");
}

TEST_F(BackupStatusPageGui, AnUnreadableFileIsAskedAboutAndTheRunEndsWithErrorsNamingIt) {
    SmallTree();
    const fs::path locked = File("docs/locked.txt", "not for everyone");
    lock(locked);
    StartFolderRun(kPartSize);
    std::vector<std::string> asked;
    CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
        asked.push_back(text(dialog.GetFileNameText()->GetLabel()));
        dialog.EndModal(backupstatus::dialogresult::kIgnore);
    });
    CUnprivilegedFiles unprivileged;
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting() || page.IsIdle(); }));
    unprivileged.end();
    ASSERT_TRUE(Ended(page));

    EXPECT_EQ(asked, std::vector<std::string>{locked.string()});
    EXPECT_TRUE(page.HasSucceeded());
    EXPECT_EQ(StatusLine(page),
              "Backup archive files saved, but some items could not be backed up!");
    EXPECT_EQ(page.GetSkippedItems(), std::vector<std::u16string>{u16(locked.string())});
    ASSERT_FALSE(app->shown.empty());
    EXPECT_NE(app->shown.back().find(locked.string()), std::string::npos) << app->shown.back();
    EXPECT_NE(text(page.GetStatusLog()->GetValue()).find(locked.string()), std::string::npos);
    ASSERT_EQ(Extract(m_dir / "work" / "out"), 0);
    EXPECT_TRUE(
        SameTree(ExpectedTree({"docs/locked.txt"}), ExtractedSource(m_dir / "work" / "out")));
}

// After Ignore All a later unreadable file is passed over without a question, but a part file
// that cannot be written is still asked about (Retry or Abort): its question takes any answer
// but abort as retry, so an automatic "ignore" would retry it without end.
TEST_F(BackupStatusPageGui, IgnoreAllSparesLaterItemErrorsButAPartFileErrorIsStillAsked) {
    const fs::path first = File("a1-locked.txt", "one");
    const fs::path second = File("a2-locked.txt", "two");
    lock(first);
    lock(second);
    File("b.bin", randomBytes(1536 * 1024, 3));
    File("c.bin", randomBytes(1024 * 1024, 4));
    StartFolderRun(kPartSize);
    const fs::path target = m_dir / "target";
    std::vector<std::string> asked;
    CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
        asked.push_back(text(dialog.GetFileNameText()->GetLabel()));
        if (asked.size() == 1) {
            // The next part file cannot be made now.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
            dialog.EndModal(backupstatus::dialogresult::kIgnoreAll);
        } else {
            EXPECT_FALSE(dialog.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown());
            fs::permissions(target, fs::perms::owner_all);
            dialog.EndModal(backupstatus::dialogresult::kRetry);
        }
    });
    CUnprivilegedFiles unprivileged;
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting() || page.IsIdle(); }));
    unprivileged.end();
    ASSERT_TRUE(Ended(page));

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], first.string());
    EXPECT_NE(asked[1].find("Daily"), std::string::npos) << asked[1];
    EXPECT_TRUE(page.IsIgnoringAll());
    EXPECT_TRUE(page.HasSucceeded());
    EXPECT_EQ(page.GetSkippedItems(),
              (std::vector<std::u16string>{u16(first.string()), u16(second.string())}));
    ASSERT_EQ(Extract(m_dir / "work" / "out"), 0);
    EXPECT_TRUE(SameTree(ExpectedTree({"a1-locked.txt", "a2-locked.txt"}),
                         ExtractedSource(m_dir / "work" / "out")));
}

TEST_F(BackupStatusPageGui, AbortInTheErrorDialogEndsTheRunAndKeepsTheEarlierBackup) {
    const auto earlier = EarlierBackup();
    ASSERT_GE(earlier.size(), 3u);
    lock(File("docs/locked.txt", "not for everyone"));
    StartFolderRun(kPartSize);
    CDialogAnswer<CBackupErrorDlg> answer(
        [](CBackupErrorDlg& dialog) { dialog.EndModal(backupstatus::dialogresult::kAbort); });
    CUnprivilegedFiles unprivileged;
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting() || page.IsIdle(); }));
    unprivileged.end();
    ASSERT_TRUE(Ended(page));

    EXPECT_EQ(answer.seen, 1);
    EXPECT_TRUE(page.IsAbortRequested());
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_TRUE(page.WasAborted());
    EXPECT_EQ(StatusLine(page), "Saving aborted by the user!");
    EXPECT_EQ(contents(Parts()), earlier);
    ASSERT_EQ(Extract(m_dir / "work" / "out"), 0);
    EXPECT_TRUE(
        SameTree(ExpectedTree({"docs/locked.txt"}), ExtractedSource(m_dir / "work" / "out")));
}

TEST_F(BackupStatusPageGui, StopAsksAndAbortsTheRun) {
    SmallTree();
    StartFolderRun(kPartSize);
    CBackupStatusPage& page = ShowStatusPage();
    CHoldingCallback holding(page);
    m_manager->SetCallback(&holding);
    std::future<void> reached = holding.reached();
    ASSERT_TRUE(waitUpTo(30000, [&] {
        return reached.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    app->answer = kIdYes;
    insertpagestest::click(*window->GetWizardButton(wizard::kExit));
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(), "Do you really want to abort?");
    EXPECT_TRUE(page.IsAbortRequested());
    EXPECT_TRUE(holding.IsAborted());
    holding.release();
    ASSERT_TRUE(Ended(page));
    m_manager->SetCallback(nullptr);
    EXPECT_TRUE(page.WasAborted());
    EXPECT_EQ(StatusLine(page), "Saving aborted by the user!");
    EXPECT_TRUE(Parts().empty());
}

// A target folder that cannot be written: the question offers Retry and Abort only; Retry asks
// again while it stays so, Abort ends the run, and the earlier backup stays as it was.
TEST_F(BackupStatusPageGui, AnUnwritableTargetIsAskedRetryOrAbortAndTheEarlierBackupStays) {
    const auto earlier = EarlierBackup();
    File("new.txt", "written after the earlier backup");
    StartFolderRun(kPartSize);
    const fs::path target = m_dir / "target";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<bool> ignoreOffered;
    CDialogAnswer<CBackupErrorDlg> answer([&](CBackupErrorDlg& dialog) {
        ignoreOffered.push_back(dialog.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown());
        moveAside(dialog);
        dialog.EndModal(ignoreOffered.size() == 1 ? backupstatus::dialogresult::kRetry
                                                  : backupstatus::dialogresult::kAbort);
    });
    CUnprivilegedFiles unprivileged;
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting() || page.IsIdle(); }));
    unprivileged.end();
    ASSERT_TRUE(Ended(page));
    fs::permissions(target, fs::perms::owner_all);

    EXPECT_EQ(ignoreOffered, (std::vector<bool>{false, false}));
    EXPECT_TRUE(page.WasAborted());
    EXPECT_EQ(StatusLine(page), "Saving aborted by the user!");
    EXPECT_EQ(contents(Parts()), earlier);
    ASSERT_EQ(Extract(m_dir / "work" / "out"), 0);
    EXPECT_TRUE(SameTree(ExpectedTree({"new.txt"}), ExtractedSource(m_dir / "work" / "out")));
}

TEST_F(BackupStatusPageGui, ARunThatFindsNothingToArchiveEndsWithAMessage) {
    StartFolderRun(kPartSize);
    CBackupStatusPage& page = ShowStatusPage();
    ASSERT_TRUE(Ended(page));
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_EQ(StatusLine(page), "No file was backed up: there was nothing to archive!");
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back().rfind("No file was backed up", 0), 0u) << app->shown.back();
    EXPECT_TRUE(Parts().empty());
}

}  // namespace
