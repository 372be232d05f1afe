/*
 * Checks what a backup manager holds before any run and how events and setters change it. Each
 * test builds its own fixture, so nothing carries over from one test to the next. Events go in
 * through HandleEvent and are judged by GetState, while effects outside the manager are set up and
 * read back through the fake host that the fixture shares with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/RuleKinds.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"

namespace {

struct SManagerFixture {
    // Must stay declared before the manager: members are initialised in declaration order, and the
    // manager's initialiser reads this pointer.
    std::shared_ptr<CFakeBackupManagerHost> host = std::make_shared<CFakeBackupManagerHost>();
    CBackupManager manager{host};
};

// Takes a rule of kind 0 as the user's own and counts the others, so the number does not depend on
// where the built-in rules stand in the list.
int builtInRuleCount(const CBackupManager& manager) {
    const auto list = manager.GetRuleList();
    int count = 0;
    for (int i = 0; i < list->getRuleCount(); ++i) {
        count += CBackupManager::GetRuleKind(*list->getRule(i)) != 0 ? 1 : 0;
    }
    return count;
}

TEST(BackupManager, ANewManagerHasNoRunNoFileOneFileTypeCompressionAndNoPassword) {
    SManagerFixture fixture;
    CBackupManager& manager = fixture.manager;
    EXPECT_EQ(manager.GetState(), kBackupNoRun);
    EXPECT_TRUE(manager.GetFileName().empty());
    ASSERT_EQ(manager.GetFileTypes().size(), 1u);
    EXPECT_EQ(manager.GetFileTypes()[0].extensions, std::vector<std::u16string>{u".zbkprj"});
    EXPECT_EQ(manager.GetFileTypes()[0].description, u"Quilmont Backup Project Files");
    EXPECT_TRUE(manager.GetCompression());
    EXPECT_FALSE(manager.HasPassword());
    EXPECT_EQ(manager.GetSplitSize(), -1);
    EXPECT_FALSE(manager.IsWriteToDisc());
    // The rule list is the project's one generator.
    ASSERT_EQ(manager.GetBackupProject()->getGeneratorCount(), 1);
    // The cast brings both sides to the same pointer type; the check is on identity, not on equal
    // contents.
    EXPECT_EQ(manager.GetBackupProject()->getGenerator(0).get(),
              static_cast<bckprj::IGenerator*>(manager.GetRuleList().get()));
}

// The events and the states they leave, from a fresh manager; -1 in a row: the state the
// event before left is kept.
TEST(BackupManager, EventsZeroOneAndUnknownOnesLeaveTheirStates) {
    struct SCase {
        const char* name;
        std::vector<int> events;
        int state;
    };
    const SCase cases[] = {
        {"event 1", {kEventResetRun}, kBackupRunReset},
        {"event 1 twice", {kEventResetRun, kEventResetRun}, kBackupRunReset},
        {"event 9 after 1 changes nothing", {kEventResetRun, 9}, kBackupRunReset},
        {"event 9 from new", {9}, kBackupNoRun},
        {"event 0 after 1", {kEventResetRun, kEventNewProject}, kBackupNoRun},
        {"event -1", {-1}, kBackupNoRun},
    };
    // A fresh fixture per row lets the sequences be compared: event 9 alone ends in kBackupNoRun,
    // but after event 1 it ends in kBackupRunReset, so it keeps the state instead of resetting it.
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        SManagerFixture fixture;
        for (const int event : row.events) {
            fixture.manager.HandleEvent(event);
        }
        EXPECT_EQ(fixture.manager.GetState(), row.state);
    }
}

TEST(BackupManager, NewProjectResetsTheOptionsAndAddsTheBuiltInExclusionsOnce) {
    SManagerFixture fixture;
    // Has to be set before the event, since the kind 8 rule looked for below is made from it.
    fixture.host->suiteTemporary = u"/tmp/tarnwell-test-suite/";
    CBackupManager& manager = fixture.manager;
    manager.SetFileName(u"/home/ann/Daily.zbkprj");
    manager.SetTargetPath(u"/media/usb/Daily");
    manager.SetSplitSize(5 * CBackupManager::kMiB);
    manager.SetPassword(u"secret-marker");
    // Holding on to the old list keeps its address in use, so the new list cannot turn up at the
    // same address and spoil the comparison.
    const auto oldList = manager.GetRuleList();
    manager.HandleEvent(kEventNewProject);
    EXPECT_EQ(manager.GetState(), kBackupNoRun);
    EXPECT_TRUE(manager.GetFileName().empty());
    EXPECT_TRUE(manager.GetTargetPath().empty());
    EXPECT_EQ(manager.GetSplitSize(), -1);
    EXPECT_FALSE(manager.HasPassword());
    EXPECT_NE(manager.GetRuleList().get(), oldList.get());
    const int builtIn = builtInRuleCount(manager);
    EXPECT_GT(builtIn, 0);
    EXPECT_EQ(manager.GetUserRuleInsertIndex(), 0);
    // The suite's temporary folder is among them (kind 8).
    bool suiteFolder = false;
    const auto list = manager.GetRuleList();
    for (int i = 0; i < list->getRuleCount(); ++i) {
        suiteFolder = suiteFolder || CBackupManager::GetRuleKind(*list->getRule(i)) == 8;
    }
    EXPECT_TRUE(suiteFolder);
    // Called directly this time. If the exclusions were added to a list that was kept, the count
    // would double here.
    manager.NewProject();
    EXPECT_EQ(builtInRuleCount(manager), builtIn);
}

TEST(BackupManager, SetWriteToDiscSwitchesTheWriteFlowToFolderExactlyWhenNotToDisc) {
    SManagerFixture fixture;
    fixture.manager.SetWriteToDisc(true);
    fixture.manager.SetWriteToDisc(false);
    // The host gets the inverted flag: true to disc records false, then false records true.
    // Comparing the whole vector also checks the order and number of calls.
    EXPECT_EQ(fixture.host->writingToFolder, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fixture.manager.IsWriteToDisc());
}

}  // namespace
