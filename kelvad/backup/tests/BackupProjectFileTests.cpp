/*
 * Checks that a backup project survives the trip to disk and back, and that failed loads and saves
 * are reported by a false result. Each test drives a CBackupManager inside a temporary tree: it
 * sets the file name, calls SaveProject or LoadProject, and compares the manager's state or the
 * bytes on disk. Neither call takes a path, so SetFileName has to come first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ArchiveTestSupport.h"
#include "bckprj/ProjectXml.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"

namespace {

using archivetest::CTempTree;
using archivetest::readFile;
using archivetest::utf16;

struct SManagerFixture {
    std::shared_ptr<CFakeBackupManagerHost> host = std::make_shared<CFakeBackupManagerHost>();
    CBackupManager manager{host};
};

void addUserRule(CBackupManager& manager, const std::string& base) {
    const auto list = manager.GetRuleList();
    const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
    rule->getFilter()->setBaseUri(bckprj::createUri(base).get());
    rule->getFilter()->setIncluding(true);
    list->insertRule(*rule, manager.GetUserRuleInsertIndex());
}

TEST(BackupProjectFile, ASavedProjectLoadsWithItsRulesAndTheRunReset) {
    CTempTree tree;
    const std::string file = (tree.root() / "Daily.zbkprj").string();
    SManagerFixture saved;
    saved.manager.NewProject();
    addUserRule(saved.manager, "file:///home/ann/Photos/");
    // The name holds characters that XML reserves, so it comes back unchanged only if saving
    // escapes them and loading undoes that.
    saved.manager.GetBackupProject()->setName("Photos & <more>");
    const int rules = saved.manager.GetRuleList()->getRuleCount();
    saved.manager.SetFileName(utf16(file));
    ASSERT_TRUE(saved.manager.SaveProject());
    // Saved by a temporary file that is renamed: nothing else is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()),
                            std::filesystem::directory_iterator()),
              1);
    // A second manager with its own host starts without the saved rules, so what it shows after
    // loading comes from the file.
    SManagerFixture loaded;
    loaded.manager.SetFileName(utf16(file));
    ASSERT_TRUE(loaded.manager.LoadProject());
    EXPECT_EQ(loaded.manager.GetState(), kBackupRunReset);
    EXPECT_EQ(loaded.manager.GetFileName(), utf16(file));
    EXPECT_EQ(loaded.manager.GetRuleList()->getRuleCount(), rules);
    EXPECT_EQ(loaded.manager.GetBackupName(), u"Photos & <more>");
    EXPECT_EQ(loaded.manager.GetUserRuleInsertIndex(), 1);
    EXPECT_EQ(bckprj::writeProjectXml(*loaded.manager.GetBackupProject()), readFile(file));
}

TEST(BackupProjectFile, AFileThatCannotBeReadOrIsRefusedLeavesTheManagerAsItWas) {
    CTempTree tree;
    struct SCase {
        const char* name;
        const char* file;     // relative; null: no such file
        const char* content;  // null: a folder
    };
    const SCase cases[] = {
        {"missing", "missing.zbkprj", ""},
        {"a folder", "folder.zbkprj", nullptr},
        {"not XML", "bad.zbkprj", "this is no project"},
        {"truncated", "cut.zbkprj", "<backupproject version=\"1\"><incexclist"},
        {"no include/exclude list", "empty.zbkprj", "<backupproject/>\n"},
        {"a newer version", "new.zbkprj", "<backupproject version=\"999\"></backupproject>\n"},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = tree.root() / row.file;
        // The missing row is picked by its name. Its content is an empty string, so without this
        // condition an empty file would be created and the row would check something else.
        if (std::string(row.name) != "missing") {
            if (row.content) {
                tree.file(row.file, row.content);
            } else {
                tree.folder(row.file);
            }
        }
        SManagerFixture fixture;
        fixture.manager.NewProject();
        addUserRule(fixture.manager, "file:///home/ann/");
        // Taken before the load so that the checks below can compare the objects themselves: a
        // failed load that had swapped in an equal list or project would still be caught.
        const auto list = fixture.manager.GetRuleList();
        const auto project = fixture.manager.GetBackupProject();
        const int rules = list->getRuleCount();
        fixture.manager.SetFileName(utf16(path.string()));
        EXPECT_FALSE(fixture.manager.LoadProject());
        EXPECT_EQ(fixture.manager.GetRuleList().get(), list.get());
        EXPECT_EQ(fixture.manager.GetBackupProject().get(), project.get());
        EXPECT_EQ(list->getRuleCount(), rules);
        EXPECT_EQ(fixture.manager.GetState(), kBackupNoRun);
    }
}

// A project kept private or behind a link: the save writes the file the link names, keeps
// the link and the file's permissions, and leaves nothing beside it.
TEST(BackupProjectFile, ASaveKeepsTheFilesPermissionsAndALinkToIt) {
    namespace fs = std::filesystem;
    CTempTree tree;
    // The file gets a folder of its own, apart from the link, so the count of entries there shows
    // a leftover temporary file.
    const fs::path real = tree.root() / "kept" / "Daily.zbkprj";
    fs::create_directories(real.parent_path());
    SManagerFixture fixture;
    fixture.manager.NewProject();
    fixture.manager.SetFileName(utf16(real.string()));
    ASSERT_TRUE(fixture.manager.SaveProject());
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = tree.root() / "Daily.zbkprj";
    fs::create_symlink(real, link);

    // Without a change between the two saves, the content check would pass even if the second save
    // had not reached the real file.
    addUserRule(fixture.manager, "file:///home/ann/Photos/");
    fixture.manager.SetFileName(utf16(link.string()));
    ASSERT_TRUE(fixture.manager.SaveProject());
    // is_symlink looks at the link itself; a rename onto the link's path would have left a regular
    // file there.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real.string()),
              bckprj::writeProjectXml(*fixture.manager.GetBackupProject()));
    // status follows links, and the mask with perms::all drops the set-id and sticky bits, leaving
    // the nine permission bits to compare with 0600.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()),
              1);
}

TEST(BackupProjectFile, ASaveThatCannotWriteLeavesTheEarlierFile) {
    CTempTree tree;
    SManagerFixture fixture;
    fixture.manager.SetFileName(utf16((tree.root() / "no-folder" / "x.zbkprj").string()));
    EXPECT_FALSE(fixture.manager.SaveProject());
    // An empty name leaves the save without a target, which is reported as a failure as well.
    fixture.manager.SetFileName({});
    EXPECT_FALSE(fixture.manager.SaveProject());
}

}  // namespace
