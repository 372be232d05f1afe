// The restore road as a user travels it: a backup made by clicks on the backup's road (its
// folder of part files with a password), then from the start page's "Restore Files" the
// remembered backup chosen, a wrong password refused, a folder ticked in the backup's tree,
// another folder chosen as the target, and the run; what it restored equals the source in
// bytes, modes and modification times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/CheckPasswordDlg.h"
#include "kelvad/backup/pages/tests/BackupRoadSupport.h"
#include "kelvad/backup/restore/ArchiveItemTree.h"
#include "kelvad/backup/restore/RestoreBackupOptionsPage.h"
#include "kelvad/backup/restore/RestoreBackupSourcePage.h"
#include "kelvad/backup/restore/RestoreBackupTreeList.h"
#include "kelvad/backup/restore/RestorePages.h"
#include "kelvad/backup/restore/RestoreStatusPage.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace {

using namespace backuproad;

class CRestoreRoadFlow : public CBackupRoadFlow {
public:
    CRestoreRoadFlow() { InstallRestorePages(*app); }

    void ShotsAs(const std::string& prefix) { m_shotPrefix = prefix; }

    // The backup of the road by clicks: Records ticked, part files "Daily" in the output
    // folder with the marker password; the folder.
    stdfs::path MakeBackup() {
        CBackupProjectPage* const project = startBackup();
        if (project == nullptr) {
            ADD_FAILURE() << "no backup project page: " << allMessages();
            return {};
        }
        wxTreeCtrl& view = tree(*project);
        const wxTreeItemId documents = childNamed(view, view.GetRootItem(), "Documents");
        const wxTreeItemId records = childNamed(view, documents, "Records");
        clickTreeState(view, records);
        CBackupOptionsPage* const options = toOptions();
        if (options == nullptr) {
            ADD_FAILURE() << "no backup options page: " << allMessages();
            return {};
        }
        const stdfs::path out = folder / "out";
        chooseFolderTarget(*options, out / "Daily.zubbak", true);
        EXPECT_EQ(nextWithPasswords({kMarkerPassword}), 1);
        EXPECT_NE(waitForPage<CWriteStatusDlg>(5000), nullptr) << allMessages();
        EXPECT_EQ(waitForEnd(), kBackupSucceeded) << allMessages();
        return out;
    }

    // The node of the path in the restore's tree, opened from "/" down.
    static wxTreeItemId NodeOf(wxTreeCtrl& view, const stdfs::path& path) {
        wxTreeItemId node = view.GetRootItem();
        if (view.GetItemText(node).utf8_string() != "/") {
            node = childNamed(view, node, "/");
        }
        for (const stdfs::path& part : path.relative_path()) {
            node = childNamed(view, node, part.string());
        }
        return node;
    }
};

TEST(RestoreRoad, FromTheStartPageAPasswordBackupIsRestoredByClicksIntoAChosenFolder) {
    CRestoreRoadFlow flow;
    const stdfs::path out = flow.MakeBackup();
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(namesIn(out).size(), 3u) << ::testing::PrintToString(namesIn(out));

    // The start page's "Restore Files": the backup stands in the source page's list, the only
    // one remembered.
    flow.ShotsAs("restore-road");
    ASSERT_TRUE(flow.clickStartEntry("Backup", "Restore Files")) << flow.allMessages();
    auto* const source = flow.waitForPage<CRestoreBackupSourcePage>(5000);
    ASSERT_NE(source, nullptr) << flow.allMessages();
    CPlaylistListCtrl& list = source->GetListControl();
    long row = -1;
    std::string rows;
    for (long i = 0; i < list.GetItemCount(); ++i) {
        rows += " '" + list.GetItemText(i, 0).utf8_string() + "'";
        // The backup's name is the one its project gave it: "Backup" and the date.
        if (list.GetItemText(i, 0).utf8_string().rfind("Backup ", 0) == 0) {
            row = i;
        }
    }
    ASSERT_GE(row, 0) << "the backup is not listed among" << rows;
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    source->OnListClick();
    yieldToEvents();
    flow.shoot("restore-road-source");

    // A wrong password is refused with its text; the right one opens the backup.
    int asked = 0;
    pagetest::CDialogAnswer<CCheckPasswordDlg> password([&](CCheckPasswordDlg& dialog) {
        ++asked;
        dialog.GetPasswordEdit()->ChangeValue(asked == 1 ? "Mq7rk-Zpw-0000" : kMarkerPassword);
        insertpagestest::click(*dialog.GetOkButton());
    });
    const std::size_t before = flow.app->shown.size();
    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const selection = flow.waitForPage<CRestoreBackupTreeList>(10000);
    ASSERT_NE(selection, nullptr) << flow.allMessages();
    EXPECT_EQ(asked, 2);
    ASSERT_GT(flow.app->shown.size(), before);
    EXPECT_EQ(flow.app->shown[before].rfind("The password was not correct!", 0), 0u)
        << flow.app->shown[before];

    // The whole backup comes ticked: the archive's node unticks it, Records' state icon ticks
    // that folder alone, and the totals name what it holds.
    wxTreeCtrl& view = *selection->GetTree().GetWindow();
    CBackupRoadFlow::clickTreeState(view, view.GetRootItem());
    yieldToEvents();
    EXPECT_EQ(selection->GetStatsLine().GetLabel().utf8_string().rfind("Files: 0 ", 0), 0u)
        << selection->GetStatsLine().GetLabel().utf8_string();
    const wxTreeItemId records = CRestoreRoadFlow::NodeOf(view, flow.home.source());
    ASSERT_TRUE(records.IsOk());
    CBackupRoadFlow::clickTreeState(view, records);
    yieldToEvents();
    const std::string totals = selection->GetStatsLine().GetLabel().utf8_string();
    std::size_t files = 0;
    for (const auto& entry : stdfs::recursive_directory_iterator(flow.home.source())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(totals.rfind("Files: " + std::to_string(files) + " ", 0), 0u) << totals;
    flow.shoot("restore-road-tree");

    // Another folder as the target.
    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const options = flow.waitForPage<CRestoreBackupOptionsPage>(5000);
    ASSERT_NE(options, nullptr) << flow.allMessages();
    const stdfs::path target = flow.scratch / "restored";
    stdfs::create_directories(target);
    CBackupRoadFlow::choose(options->GetCustomOption());
    options->GetFolderBox().SetValue(wxString::FromUTF8(target.string()));
    yieldToEvents();
    flow.shoot("restore-road-options");

    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const status = flow.waitForPage<CRestoreBackupStatusPage>(5000);
    ASSERT_NE(status, nullptr) << flow.allMessages();
    ASSERT_TRUE(flow.waitUpTo(120000, [&] { return status->IsRunFinished() && status->IsIdle(); }))
        << flow.allMessages();
    flow.shoot("restore-road-done");
    EXPECT_EQ(flow.app->GetRestoreBackupManager().GetState(),
              CRestoreBackupManager::kStateFinished);

    // Everything below Records comes back as it was.
    const stdfs::path expected = flow.home.source();
    const stdfs::path restored = stdfs::path(target.string() + flow.home.source().string());
    const SCommandResult compared =
        runCommand("diff -r " + quoted(expected) + " " + quoted(restored));
    EXPECT_EQ(compared.status, 0) << compared.output;
    // Modes and modification times of every file and folder as the source has them.
    for (auto entry = stdfs::recursive_directory_iterator(expected);
         entry != stdfs::recursive_directory_iterator(); ++entry) {
        const stdfs::path relative = stdfs::relative(entry->path(), expected);
        const stdfs::path original = entry->path();
        const stdfs::path back = restored / relative;
        ASSERT_TRUE(stdfs::exists(back)) << back;
        EXPECT_EQ(stdfs::status(back).permissions(), stdfs::status(original).permissions())
            << relative;
        EXPECT_EQ(stdfs::last_write_time(back), stdfs::last_write_time(original)) << relative;
    }
}

}  // namespace
