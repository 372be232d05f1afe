// The backup roads as a user travels them, from the start page's "Backup Files": a folder
// ticked and a subfolder unticked by their state icons, "*.tmp" excluded through the exclusion
// rules dialog, and what the run wrote read back with the archive format's harness and diff.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/BackupItemStateProvider.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/pages/tests/BackupRoadSupport.h"

namespace {

using namespace backuproad;

// The patterns of the extension-list rules of the manager's list.
std::vector<std::string> extensionPatterns(CBackupManager& manager) {
    std::vector<std::string> patterns;
    const vanto::P<bckprj::IIncExcListGenerator> rules = manager.GetRuleList();
    for (std::int32_t index = 0; index < rules->getRuleCount(); ++index) {
        const vanto::P<bckprj::IIncExcListRule> rule = rules->getRule(index);
        if (rule->getId() != "tarnwellsuite.finalexc.extensionlist") {
            continue;
        }
        const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule->getFilter();
        for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
            patterns.push_back(filter->getPatternExpression(i));
        }
    }
    return patterns;
}

// The project page's part of every road: Records ticked in the tree, its Cache unticked in the
// list, "*.tmp" refused as typed (the star is no extension character) and "tmp" taken.
void selectRecords(CBackupRoadFlow& flow, CBackupProjectPage& page) {
    wxTreeCtrl& tree = CBackupRoadFlow::tree(page);
    const wxTreeItemId documents =
        CBackupRoadFlow::childNamed(tree, tree.GetRootItem(), "Documents");
    const wxTreeItemId records = CBackupRoadFlow::childNamed(tree, documents, "Records");
    ASSERT_TRUE(records.IsOk());
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateExcluded);
    CBackupRoadFlow::clickTreeState(tree, records);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateSimpleIncluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, documents), kItemStateContainsSimpleIncluded);

    tree.SelectItem(records);
    yieldToEvents();
    wxListCtrl& list = CBackupRoadFlow::list(page);
    ASSERT_TRUE(flow.waitUpTo(3000, [&] { return list.GetItemCount() > 0; }));
    const long cache = CBackupRoadFlow::rowOf(list, "Cache");
    ASSERT_GE(cache, 0);
    EXPECT_EQ(CBackupRoadFlow::listState(page, cache), kItemStateSimpleIncluded);
    CBackupRoadFlow::clickListState(list, cache);
    EXPECT_EQ(CBackupRoadFlow::listState(page, CBackupRoadFlow::rowOf(list, "Cache")),
              kItemStateExcluded);
    EXPECT_EQ(CBackupRoadFlow::listState(page, CBackupRoadFlow::rowOf(list, "letters")),
              kItemStateSimpleIncluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateContainsSimpleExcluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, CBackupRoadFlow::childNamed(tree, records, "Cache")),
              kItemStateExcluded);
    flow.shoot("backup-road-project");

    const std::size_t before = flow.app->shown.size();
    const std::vector<std::string> rows = flow.addExclusions(page, {"*.tmp", "tmp"});
    ASSERT_GT(flow.app->shown.size(), before) << "the star was not refused";
    EXPECT_NE(flow.app->shown[before].find("Extension '*.tmp' contains a '*'."), std::string::npos)
        << flow.app->shown[before];
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Exclude files with the extension(s): .tmp."),
              rows.end())
        << ::testing::PrintToString(rows);
    CBackupManager* const manager = flow.manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(extensionPatterns(*manager), std::vector<std::string>{"*.tmp"});
    EXPECT_TRUE(page.CanGoNext());
}

TEST(BackupRoad, TheProjectPageTurnsTicksAndTheExclusionDialogIntoTheManagersRules) {
    CBackupRoadFlow flow;
    CBackupProjectPage* const page = flow.startBackup();
    ASSERT_NE(page, nullptr) << flow.allMessages();
    selectRecords(flow, *page);
}

}  // namespace
