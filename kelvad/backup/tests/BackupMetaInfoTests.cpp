/*
 * Checks the conversions around one backup record: times to and from text, drive kinds to medium
 * ids, medium ids to display texts, and paths to volume roots and relative paths. Most of these
 * are static functions tried with tables of inputs and results. The path tests ask the real
 * machine, so they take the volume root as found at run time and check what must hold for
 * whichever root that is.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kelvad/backup/BackupMetaInfo.h"
#include "vanto/win32/VolumeManager.h"

namespace {

// 1970-01-01 00:00:00 UTC as a file time.
constexpr BackupFileTime kUnixEpoch = 116'444'736'000'000'000ull;
// File times count steps of 100 nanoseconds, hence ten million to the second.
constexpr BackupFileTime kSecond = 10'000'000ull;

// For a valid text, an expected time of 0 means that only acceptance is checked. 0 is also the
// true value of the start of 1601, which the round trip test covers.
struct TimeCase {
    const char16_t* text;
    bool valid;
    BackupFileTime expected;
};

TEST(BackupMetaInfoTime, ParsesOnlyValidDatesAndTimes) {
    // The second row works out as one day of 86,400 seconds plus 3,600 + 120 + 3 = 3,723 seconds
    // after the epoch.
    const TimeCase cases[] = {
        {u"1970-01-01 00:00:00", true, kUnixEpoch},
        {u"1970-01-02 01:02:03", true, kUnixEpoch + (86'400 + 3723) * kSecond},
        // Any one separator character between date and time.
        {u"2016-02-29T10:00:00", true, 0},
        {u"2016-02-29x10:00:00", true, 0},
        {u"1601-01-01 00:00:00", true, 0},
        {u"2016-02-30 10:00:00", false, 0},
        {u"2015-02-29 10:00:00", false, 0},
        {u"2016-13-01 10:00:00", false, 0},
        {u"2016-00-10 10:00:00", false, 0},
        {u"2016-01-00 10:00:00", false, 0},
        {u"2016-01-32 10:00:00", false, 0},
        {u"2016-01-01 24:00:00", false, 0},
        {u"2016-01-01 10:60:00", false, 0},
        {u"2016-01-01 10:00:60", false, 0},
        {u"2016-01-01 -1:00:00", false, 0},
        {u"-2016-01-01 10:00:00", false, 0},
        {u"1600-12-31 23:59:59", false, 0},
        {u"2016-01-01 10:00", false, 0},
        {u"", false, 0},
        {u"yesterday", false, 0},
    };
    for (const TimeCase& entry : cases) {
        // Narrows each character to a char for the trace text, which is enough because the texts
        // are plain ASCII.
        SCOPED_TRACE(
            std::string(entry.text, entry.text + std::char_traits<char16_t>::length(entry.text)));
        // A marker value: a failed parse must leave the caller's variable untouched, so 42 has to
        // survive it.
        BackupFileTime time = 42;
        EXPECT_EQ(CBackupMetaInfo::ParseBackupTime(entry.text, time), entry.valid);
        if (!entry.valid) {
            EXPECT_EQ(time, 42u);
        } else if (entry.expected != 0) {
            EXPECT_EQ(time, entry.expected);
        }
    }
}

TEST(BackupMetaInfoTime, FormatsAndParsesBack) {
    // Covers the epoch, a leap day, the zero of file times and the last second of 2099. The texts
    // are the UTC values, so neither direction may apply a local time zone.
    const BackupFileTime times[] = {kUnixEpoch, kUnixEpoch + 1'456'740'000ull * kSecond, 0,
                                    kUnixEpoch + 4'102'444'799ull * kSecond};
    const char16_t* const texts[] = {u"1970-01-01 00:00:00", u"2016-02-29 10:00:00",
                                     u"1601-01-01 00:00:00", u"2099-12-31 23:59:59"};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        EXPECT_EQ(CBackupMetaInfo::FormatBackupTime(times[i]), texts[i]);
        // Starts at 1 so that the result 0 for the year 1601 has to be written by the parser and
        // cannot be left over.
        BackupFileTime parsed = 1;
        ASSERT_TRUE(CBackupMetaInfo::ParseBackupTime(texts[i], parsed));
        EXPECT_EQ(parsed, times[i]);
    }
    // Parts of a second are not kept.
    EXPECT_EQ(CBackupMetaInfo::FormatBackupTime(kUnixEpoch + kSecond - 1), u"1970-01-01 00:00:00");
    // Beyond what the calendar conversion takes.
    EXPECT_EQ(CBackupMetaInfo::FormatBackupTime(0x8000'0000'0000'0000ull), u"");
}

TEST(BackupMetaInfoMedium, DriveKindsGiveMediumIds) {
    using namespace vanto::win32;
    // A drive without a root folder counts as a hard disk, and the bare number 7 falls back to the
    // unknown medium.
    const std::pair<std::uint32_t, const char16_t*> cases[] = {
        {kDriveUnknown, u"medium.unknown"},     {kDriveNoRootDir, u"medium.harddisk"},
        {kDriveRemovable, u"medium.removable"}, {kDriveFixed, u"medium.harddisk"},
        {kDriveRemote, u"medium.network"},      {kDriveCdRom, u"medium.disc"},
        {kDriveRamDisk, u"medium.ramdisk"},     {7, u"medium.unknown"},
    };
    for (const auto& [drive, medium] : cases) {
        EXPECT_EQ(mediumOfDriveType(drive), medium) << drive;
    }
}

TEST(BackupMetaInfoMedium, TextsOfMediumIds) {
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"medium.removable"), u"Removable Storage");
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"medium.harddisk"), u"Harddisk");
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"medium.network"), u"Network drive");
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"medium.ramdisk"), u"RAM Disk");
    EXPECT_FALSE(CBackupMetaInfo::GetMediumText(u"medium.disc").empty());
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"medium.unknown"), u"");
    // Ids are matched with their exact case; one that does not match gives an empty text, like the
    // unknown medium.
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u"Medium.Harddisk"), u"");
    EXPECT_EQ(CBackupMetaInfo::GetMediumText(u""), u"");
}

TEST(BackupMetaInfoPaths, RelativePathDropsTheVolumeRoot) {
    // The root file system holds "/" itself.
    EXPECT_EQ(CBackupMetaInfo::GetVolumeRoot(u"/"), u"/");
    // A path that is not absolute, or is empty, falls back to the root file system.
    EXPECT_EQ(CBackupMetaInfo::GetVolumeRoot(u"relative/path"), u"/");
    EXPECT_EQ(CBackupMetaInfo::GetVolumeRoot(u""), u"/");

    const char* const tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and absolute; otherwise /tmp stands in. Widening char by
    // char is right for ASCII paths.
    const std::u16string folder = [&] {
        const std::string text = tmp && *tmp == '/' ? tmp : "/tmp";
        return std::u16string(text.begin(), text.end());
    }();
    const std::u16string root = CBackupMetaInfo::GetVolumeRoot(folder);
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.back(), u'/');
    // The file need not exist, so the root has to be found from the path alone. With root "/" the
    // path is "/Backups/Photos.zubbak" and the relative path below is "Backups/Photos.zubbak".
    const std::u16string backup = root + u"Backups/Photos.zubbak";
    EXPECT_EQ(CBackupMetaInfo::GetVolumeRoot(backup), root);

    CBackupMetaInfo record;
    record.SetBackupPath(backup);
    EXPECT_EQ(record.GetRelativePath(), u"") << "setting the path leaves the relative path alone";
    record.UpdateRelativePath();
    EXPECT_EQ(record.GetRelativePath(), u"Backups/Photos.zubbak");

    const CBackupMetaInfo copy = record;
    EXPECT_EQ(copy.GetRelativePath(), record.GetRelativePath());
    EXPECT_EQ(copy.GetBackupPath(), record.GetBackupPath());
}

TEST(BackupMetaInfoPaths, MediumOfALocalPathIsKnown) {
    // What the root lies on differs between machines, so only the form of the id is checked and
    // that it is a known one.
    const std::u16string medium = CBackupMetaInfo::GetMediumOfPath(u"/");
    EXPECT_NE(medium, u"medium.unknown");
    EXPECT_EQ(medium.rfind(u"medium.", 0), 0u);
}

}  // namespace
