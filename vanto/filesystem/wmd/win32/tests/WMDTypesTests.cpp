#include <gtest/gtest.h>

#include "vanto/data/DateTime.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"

namespace vanto::filesystem::wmd::win32 {
namespace {

TEST(WMDTypesTest, FormatCodesFollowTheMimeTypeAndExtension) {
    const struct {
        const char* name;
        std::uint16_t code;
    } cases[] = {
        {"photo.JPG", 0x3801}, {"readme", 0x3000},   {"", 0x3000},          {"song.mp3", 0x3009},
        {"clip.mp2", 0x300B},  {"take.wav", 0x3008}, {"setup.exe", 0x3003}, {"notes.txt", 0x3004},
        {"page.html", 0x3004}, {"pic.png", 0x380B},  {"pic.gif", 0x3807},   {"movie.avi", 0x300A},
        {"movie.mp4", 0x300B}, {"list.wpl", 0xBA10}, {"list.asx", 0xBA13},  {"a.dpof", 0x3006},
        {"img.pcd", 0x3809},   {"x.fp", 0x380E},     {"cal.ics", 0xBE00},   {"archive.zip", 0xBE80},
        {"track.wma", 0xB901},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatCodeForFileName(c.name), c.code) << c.name;
    }
}

TEST(WMDTypesTest, ErrorsCarryTheTextOfTheirResult) {
    const CWMDError plain(String("Nothing."), String("X::y"));
    EXPECT_EQ(plain.getMessage().toStdString(), "Nothing.");
    EXPECT_EQ(plain.getResult(), 0);

    const CWMDError licence(String("No licence."), String("X::y"),
                            static_cast<std::int32_t>(0xC00D2759), 12, "Device.cpp");
    EXPECT_EQ(licence.getMessage().toStdString(),
              "No licence.\nLine: 12 (Device.cpp)\nHRESULT = Unable to obtain license. "
              "(-1072879783)\n");
    const CWMDError copy = licence;
    EXPECT_EQ(copy.getResult(), static_cast<std::int32_t>(0xC00D2759));

    const struct {
        std::uint32_t code;
        const char* text;
    } texts[] = {
        {0xC00D0018, "Error writing to file."},
        {0xC00D2761, "Invalid or corrupt data was encountered."},
        {0xC00D274B,
         "The requested operation cannot be performed on this file because the necessary "
         "license is not available."},
        {0xC00D27DD, "The license for this file requires an upgraded version of this software."},
        {0x80004005, "An error occurred."},
    };
    for (const auto& t : texts) {
        EXPECT_STREQ(CWMDError::resultText(static_cast<std::int32_t>(t.code)), t.text) << t.code;
    }
}

TEST(WMDTypesTest, CanonicalNamesGiveTheirSerial) {
    const struct {
        const char* name;
        const char* serial;
    } cases[] = {
        {"usb#vid_1&pid_2#000000A1B2#{guid}", "A1B2"},
        {"usb##vid_1&pid_2##000000A1B2##{guid}", "A1B2"},
        {"a#  0007&X/Y\\Z  #b", "7-X-Y-Z"},
        {"a#b", ""},
        {"mtp:1234:5678:SER", ""},
        {"a#0000#b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serialFromCanonicalName(c.name), c.serial) << c.name;
    }
}

TEST(WMDTypesTest, PathsSplitIntoStorageElementsAndFolderAndName) {
    using Elements = std::vector<std::string>;
    EXPECT_EQ(splitStoragePath(""), Elements{});
    EXPECT_EQ(splitStoragePath("/"), Elements{});
    EXPECT_EQ(splitStoragePath("\\"), Elements{});
    EXPECT_EQ(splitStoragePath("/Card/A/B/"), (Elements{"Card", "A", "B"}));
    EXPECT_EQ(splitStoragePath("\\Card\\song.mp3"), (Elements{"Card", "song.mp3"}));
    EXPECT_EQ(splitStoragePath("Card//A"), (Elements{"Card", "A"}));

    EXPECT_EQ(splitPath("/Card/Music/a.mp3").folder, "/Card/Music");
    EXPECT_EQ(splitPath("/Card/Music/a.mp3").name, "a.mp3");
    EXPECT_EQ(splitPath("/a.mp3").folder, "");
    EXPECT_EQ(splitPath("a.mp3").folder, "/");
    EXPECT_EQ(splitPath("a.mp3").name, "");

    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
        EXPECT_FALSE(isSafeName(bad)) << bad;
    }
    EXPECT_FALSE(isSafeName(std::string("a\0b", 3)));
    EXPECT_TRUE(isSafeName("..a"));
}

TEST(WMDTypesTest, DateRecordsHoldUtcFieldsToTheSecond) {
    const struct {
        std::int64_t micros;
        DateRecord record;
    } cases[] = {
        {3823823167000000, {2021, 3, 4, 5, 6, 7}},
        {3823823167999999, {2021, 3, 4, 5, 6, 7}},
        {3850081445000000, {2022, 1, 2, 3, 4, 5}},
        {2208988800000000, {1970, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateRecordOfMicros(c.micros), c.record) << c.micros;
        EXPECT_EQ(microsOfDateRecord(c.record), c.micros / 1000000 * 1000000) << c.micros;
    }
    // A negative time stands for now.
    const DateRecord now = dateRecordOfMicros(-5);
    EXPECT_EQ(now.year, CDateTime::nowUtc().year);
    EXPECT_EQ(microsOfDateRecord(DateRecord{}), 0);
}

}  // namespace
}  // namespace vanto::filesystem::wmd::win32
