// The split sizes the options page offers with their labels and stored values, how a stored
// value selects one, the bytes a choice gives the manager (past 4 GiB), and how the default
// location, the remembered folder and the backup's own file name make the path shown.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/backup/pages/BackupOptionsModel.h"
#include "vanto/core/String.h"

namespace {

using namespace backupoptions;

std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

TEST(BackupOptionsModel, OffersAutomaticAndThirteenSizes) {
    struct SRow {
        const char* label;
        std::int64_t bytes;
        std::int32_t kib;
    };
    const SRow expected[] = {
        {"Automatic", -1, -1},
        {"1.41 MB", 1474560, 1440},
        {"2.81 MB", 2949120, 2880},
        {"16 MB", 16777216, 16384},
        {"32 MB", 33554432, 32768},
        {"64 MB", 67108864, 65536},
        {"120 MB", 125829120, 122880},
        {"649 MB", 680525824, 664576},
        {"699 MB", 732954624, 715776},
        {"4300 MB", 4508876800, 4403200},
        {"8100 MB", 8493465600, 8294400},
        {"12000 MB", 12582912000, 12288000},
        {"24000 MB", 25165824000, 24576000},
        {"48000 MB", 50331648000, 49152000},
    };
    const std::vector<SSplitSize> sizes = splitSizes();
    ASSERT_EQ(sizes.size(), std::size(expected));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(utf8(sizes[i].label), expected[i].label);
        EXPECT_EQ(sizes[i].bytes, expected[i].bytes);
        EXPECT_EQ(sizes[i].kib, expected[i].kib);
        // What the page hands on for the entry is its size, also past 4 GiB.
        EXPECT_EQ(splitSizeBytes(sizes[i].kib), expected[i].bytes);
        EXPECT_EQ(splitSizeIndex(sizes[i].kib), i);
    }
}

TEST(BackupOptionsModel, AStoredValueOfNoEntrySelectsAutomatic) {
    for (const std::int32_t stored : {0, -1, -5, 1000, 1441, 2147483647}) {
        EXPECT_EQ(splitSizeIndex(stored), 0u) << stored;
    }
    EXPECT_EQ(splitSizeBytes(0), 0);
    EXPECT_EQ(splitSizeBytes(-1), -1);
    EXPECT_EQ(splitSizeBytes(5120), 5242880);
}

TEST(BackupOptionsModel, SplitsATypedPathAfterItsLastSeparator) {
    struct SCase {
        const char* text;
        const char* folder;
        const char* name;
    };
    const SCase cases[] = {
        {"/srv/backups/Daily.zubbak", "/srv/backups/", "Daily.zubbak"},
        {"/srv/backups/", "/srv/backups/", ""},
        {"Daily.zubbak", "", "Daily.zubbak"},
        {"", "", ""},
        {"D:\\Old\\name.zubbak", "D:\\Old\\", "name.zubbak"},
        {"/srv/a\\b/c", "/srv/a\\b/", "c"},
    };
    for (const SCase& c : cases) {
        const STargetText split = splitTargetText(u16(c.text));
        EXPECT_EQ(utf8(split.folder), c.folder) << c.text;
        EXPECT_EQ(utf8(split.name), c.name) << c.text;
    }
}

TEST(BackupOptionsModel, TheShownPathKeepsTheFolderAndFollowsTheBackupsName) {
    const std::u16string part = u"/home/ann/Documents/Backup 5.3.25 10:00.zubbak";
    EXPECT_EQ(utf8(defaultLocation(u"/home/ann/Documents", part)),
              "/home/ann/Documents/Backup 5.3.25 10:00.zubbak");
    EXPECT_EQ(utf8(defaultLocation(u"/home/ann/Documents/", u"Weekly.zubbak")),
              "/home/ann/Documents/Weekly.zubbak");
    // Without a documents folder only the file name is left.
    EXPECT_EQ(utf8(defaultLocation(std::nullopt, part)), "Backup 5.3.25 10:00.zubbak");

    struct SCase {
        const char* remembered;
        const char* fallback;
        const char* part;
        const char* shown;
    };
    const SCase cases[] = {
        // The remembered folder with the current backup's name.
        {"D:\\Old\\name.zubbak", "/docs/Backup.zubbak", "Backup.zubbak", "D:\\Old\\Backup.zubbak"},
        {"/mnt/usb/old.zubbak", "/docs/Daily.zubbak", "/x/Daily.zubbak", "/mnt/usb/Daily.zubbak"},
        // A remembered text without a folder gives way to the default location's folder.
        {"name.zubbak", "/docs/Daily.zubbak", "Daily.zubbak", "/docs/Daily.zubbak"},
        {"", "/docs/Daily.zubbak", "Daily.zubbak", "/docs/Daily.zubbak"},
        // No folder anywhere: the default location as it is.
        {"name.zubbak", "Daily.zubbak", "Daily.zubbak", "Daily.zubbak"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(utf8(shownTargetPath(u16(c.remembered), u16(c.fallback), u16(c.part))), c.shown)
            << c.remembered;
    }
}

}  // namespace
