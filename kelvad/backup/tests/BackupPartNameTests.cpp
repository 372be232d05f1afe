/*
 * Checks how a target path becomes the file names of a backup set, and how files on disk are
 * recognised as belonging to one. SplitTargetPath cuts the path into folder, name and extension,
 * and GetPartFileName gives the names built from them. FindExistingParts and MatchesExclusion work
 * the other way, from file names back to the set. The default name used when the path has none,
 * and the room counted on a disc, are tested alongside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"

namespace {

using archivetest::CTempTree;
using archivetest::utf16;
using archivetest::utf8;

// The unnamed namespace keeps this type apart from the struct of the same name in the manager's
// own tests.
struct SManagerFixture {
    std::shared_ptr<CFakeBackupManagerHost> host = std::make_shared<CFakeBackupManagerHost>();
    CBackupManager manager{host};
};

TEST(BackupPartNames, TargetPathsGiveFolderNameExtensionAndPartNames) {
    struct SCase {
        const char16_t* target;
        const char16_t* folder;
        const char16_t* name;  // null: the default name
        const char16_t* extension;
        const char16_t* single;
        const char16_t* second;
        const char16_t* wildcard;
    };
    // Cleaning the name can be followed in "a:b*c": the colon becomes a hyphen and the star is
    // dropped, giving "a-bc". A target without an extension gets ".zubbak", and one that ends in a
    // separator has no name, so the default takes over.
    const SCase cases[] = {
        {u"/backups/Daily", u"/backups/", u"Daily", u".zubbak", u"/backups/Daily.zubbak",
         u"/backups/Daily.002.zubbak", u"/backups/Daily*.zubbak"},
        // A dot only in the folder is no extension.
        {u"/backups.old/Daily", u"/backups.old/", u"Daily", u".zubbak",
         u"/backups.old/Daily.zubbak", u"/backups.old/Daily.002.zubbak",
         u"/backups.old/Daily*.zubbak"},
        {u"/x/a:b*c.tmp", u"/x/", u"a-bc", u".tmp", u"/x/a-bc.tmp", u"/x/a-bc.002.tmp",
         u"/x/a-bc*.tmp"},
        {u"/x/w|e?i<r>d.bak", u"/x/", u"weird", u".bak", u"/x/weird.bak", u"/x/weird.002.bak",
         u"/x/weird*.bak"},
        // The other system's separator still names the folder.
        {u"D:\\Backups\\Daily", u"D:\\Backups\\", u"Daily", u".zubbak",
         u"D:\\Backups\\Daily.zubbak", u"D:\\Backups\\Daily.002.zubbak",
         u"D:\\Backups\\Daily*.zubbak"},
        {u"Daily.set", u"", u"Daily", u".set", u"Daily.set", u"Daily.002.set", u"Daily*.set"},
        {u"/x/y/", u"/x/y/", nullptr, u".zubbak", nullptr, nullptr, nullptr},
        {u"", u"", nullptr, u".zubbak", nullptr, nullptr, nullptr},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(utf8(row.target));
        SManagerFixture fixture;
        fixture.manager.SetTargetPath(row.target);
        std::u16string folder;
        std::u16string name;
        std::u16string extension;
        fixture.manager.SplitTargetPath(folder, name, extension);
        EXPECT_EQ(utf8(folder), utf8(row.folder));
        EXPECT_EQ(utf8(extension), utf8(row.extension));
        if (row.name) {
            EXPECT_EQ(utf8(name), utf8(row.name));
            // Index 0 gives the name without a number, index 1 gives ".002" (the index plus one,
            // in three digits), and -1 gives a pattern with a star.
            EXPECT_EQ(utf8(fixture.manager.GetPartFileName(0)), utf8(row.single));
            EXPECT_EQ(utf8(fixture.manager.GetPartFileName(1)), utf8(row.second));
            EXPECT_EQ(utf8(fixture.manager.GetPartFileName(-1)), utf8(row.wildcard));
        } else {
            // "Backup " and the date and time, with the date's separators made safe.
            EXPECT_EQ(utf8(name).rfind("Backup ", 0), 0u) << utf8(name);
            EXPECT_EQ(name.find_first_of(u"/\\:*?|<>"), std::u16string::npos) << utf8(name);
        }
    }
}

TEST(BackupPartNames, TheDefaultNameTakesTheLocalDateAndTimeWithoutSeconds) {
    SManagerFixture fixture;
    // 2026-03-04 05:06:07 UTC as 100-ns ticks since 1601.
    const BackupTime time = (1772600767ULL + 11644473600ULL) * 10000000ULL;
    // Changing the variable alone is not enough: tzset makes the C library take over the new zone.
    // With UTC the local time equals the one in the constant, so the expected text holds on a
    // machine in any zone.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::u16string name = fixture.manager.GetDefaultBackupName(time);
    // The slashes and the colon are still there at this stage; they are gone once SplitTargetPath
    // returns the name. The seconds, 07, are dropped.
    EXPECT_EQ(utf8(name), "Backup 03/04/26 05:06");
    EXPECT_EQ(fixture.manager.GetBackupName().rfind(u"Backup ", 0), 0u);
    // A project name takes precedence over the name made from the date.
    fixture.manager.GetBackupProject()->setName("Photos");
    EXPECT_EQ(fixture.manager.GetBackupName(), u"Photos");
}

TEST(BackupPartNames, TheOverwriteQuestionFindsEveryPartOfTheSet) {
    CTempTree tree;
    // Four of these belong to the set: the plain name and those with three or more digits. The
    // rest differ by an unfinished file's name, a letter among the digits, only two digits, a
    // longer name, another name, lower case or another extension.
    for (const char* file :
         {"Daily.zubbak", "Daily.001.zubbak", "Daily.002.zubbak", "Daily.0003.zubbak",
          ".Daily.001.zubbak.partial", "Daily.x01.zubbak", "Daily.01.zubbak", "Daily2.zubbak",
          "Weekly.001.zubbak", "daily.001.zubbak", "Daily.001.tmp"}) {
        tree.file(file, "x");
    }
    SManagerFixture fixture;
    fixture.manager.SetTargetPath(utf16((tree.root() / "Daily").string()));
    std::vector<std::string> found;
    for (const std::u16string& path : fixture.manager.FindExistingParts()) {
        found.push_back(std::filesystem::path(utf8(path)).filename().string());
    }
    // The result is sorted by character: "0003" comes before "001" because the third digits are 0
    // and 1, and the plain name comes last because "z" sorts after the digits.
    EXPECT_EQ(found, (std::vector<std::string>{"Daily.0003.zubbak", "Daily.001.zubbak",
                                               "Daily.002.zubbak", "Daily.zubbak"}));
}

TEST(BackupPartNames, ExclusionTextsMatchFolderPrefixAndSuffixAsSpelled) {
    struct SCase {
        const char16_t* path;
        bool excluded;
    };
    // Between prefix and suffix the file name may hold more, such as ".002", but the file must lie
    // directly in the folder: the one in "sub" is not excluded.
    const SCase cases[] = {
        {u"/backups/Daily.002.zubbak", true},
        {u"/backups/Daily.zubbak", true},
        {u"/backups/Weekly.zubbak", false},
        {u"/other/Daily.zubbak", false},
        // On this system these are other files, not parts of the set.
        {u"/backups/DAILY.002.ZUBBAK", false},
        {u"/Backups/Daily.zubbak", false},
        {u"/backups/Daily.002.zubbak.txt", false},
        {u"/backups/sub/Daily.zubbak", false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(utf8(row.path));
        EXPECT_EQ(CBackupManager::MatchesExclusion(row.path, u"/backups/", u"Daily", u".zubbak"),
                  row.excluded);
    }
    // Empty texts match anything below the folder (the engine's working folder).
    EXPECT_TRUE(
        CBackupManager::MatchesExclusion(u"/tmp/work/spool-1.tmp", u"/tmp/work/", u"", u""));
    EXPECT_FALSE(CBackupManager::MatchesExclusion(u"/tmp/other", u"/tmp/work/", u"", u""));
}

TEST(BackupPartNames, TheDiscLimitOfTheProfileCapsTheFreeRoomIn64Bits) {
    constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
    struct SCase {
        std::int64_t free;
        std::int32_t limitKiB;
        std::int64_t budget;
    };
    // 4 * 1024 * 1024 KiB is 4,294,967,296 bytes, one more than 32 bits can hold, so the limit
    // must be widened before it is multiplied by 1024. Limits of -1 and 0 leave the free room
    // uncapped, and 2048 KiB caps 700 MiB to 2 MiB.
    const SCase cases[] = {
        {25 * kGiB, 4 * 1024 * 1024, 4 * kGiB},  // 4 GiB in KiB caps a larger disc exactly
        {2 * kGiB, 4 * 1024 * 1024, 2 * kGiB},   // a smaller disc keeps its room
        {25 * kGiB, -1, 25 * kGiB},
        {25 * kGiB, 0, 25 * kGiB},
        {700LL * 1024 * 1024, 2048, 2 * 1024 * 1024},
    };
    for (const SCase& row : cases) {
        EXPECT_EQ(CBackupManager::CapDiscBudget(row.free, row.limitKiB), row.budget);
    }
}

}  // namespace
