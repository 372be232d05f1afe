// The scan page's texts without a window: the text of each result code and the item text of
// the URIs the scan reports.

#include <string>

#include <gtest/gtest.h>

#include "kelvad/backup/mobile/ScanPageTexts.h"
#include "vanto/core/String.h"

namespace {

// Turns UTF-16 into a std::string so that the texts compare with narrow literals and print
// readably on failure.
std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

TEST(ScanPageTexts, EveryResultCodeHasItsTextAndTheOthersNone) {
    struct Case {
        std::int32_t code;
        const char* english;
    };
    // The exact wording is checked for these codes; the loop over 1 to 15 below checks the
    // remaining ones only for having a text.
    const Case cases[] = {
        {1, "The backup configuration is missing or invalid."},
        {5, "The source does not exist anymore. Maybe the device was disconnected?"},
        {8, "Scan was canceled."},
        {10, "The device has been disconnected or suspended."},
        {11,
         "There is not enough space in the target directory. Please delete some files and "
         "try again."},
        {13, "Could not create the Syncer component."},
        {14, "Could not start the scan process."},
        {15, "The scanner is already running."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto text = scanpage::resultTextOf(c.code);
        // Has to end the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(text);
        EXPECT_EQ(utf8(text->english), c.english);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix of the key.
        EXPECT_EQ(utf8(text->key).rfind("backupsyncerlib.CScanPanel.", 0), 0u);
    }
    for (int code = 1; code <= 15; ++code) {
        // Code 12 is the single gap in the range.
        EXPECT_EQ(scanpage::resultTextOf(code).has_value(), code != 12) << code;
    }
    for (const std::int32_t none : {0, 12, 16, -1, 1000}) {
        EXPECT_FALSE(scanpage::resultTextOf(none)) << none;
    }
}

TEST(ScanPageTexts, ItemsShowAsLocalPathsOrDevicePaths) {
    struct Case {
        const char16_t* item;
        const char* shown;
    };
    // File URIs become decoded local paths and plain paths stay as they are. Device URIs lose
    // scheme and fragment, are decoded and get backslashes; the leading slash goes too, but a bare
    // root still shows as one backslash. Text with a bad escape such as %zz comes back unchanged.
    const Case cases[] = {
        {u"file:///home/anna/Pictures/a%20b.jpg", "/home/anna/Pictures/a b.jpg"},
        {u"/home/anna/Music/", "/home/anna/Music/"},
        {u"wpd:///Internal%20storage/DCIM/img.jpg#mtp:04e8:6860:R58M",
         "Internal storage\\DCIM\\img.jpg"},
        {u"wmd:///Card/#dev", "Card\\"},
        {u"wpd:///#dev", "\\"},
        {u"not a uri %zz", "not a uri %zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(utf8(scanpage::itemDisplayText(c.item)), c.shown);
    }
}

}  // namespace
