// The top-level names a compilation must not hold to become an encrypted disc.
#include <gtest/gtest.h>

#include "kelvad/backup/crypted/ReservedRootNames.h"

namespace {

using crypted::SRootEntry;

// Passed to findReservedEntry as the names to refuse. autostart.inf is not listed, yet a row below
// expects a file of that name to be refused, so that rule has to come from the function itself.
const std::vector<std::u16string> kDiscNames = {u"config.xml", u".data", u"autorun.inf"};

// A row with index -1 is checked only for an empty result; its remaining fields are not read.
struct SCase {
    const char* what;
    std::vector<SRootEntry> children;
    // -1: nothing refused.
    int index;
    bool folder;
    // The spelling from the list, not the child's: CONFIG.XML is reported as config.xml.
    std::u16string reservedName;
    bool autostartFile;
};

TEST(ReservedRootNames, TheFirstChildTheDiscNeedsIsRefusedInAnyCase) {
    // The position among the children decides, not the order of the names: with .data at 0 and
    // config.xml at 1 the answer is 0, although config.xml stands first in kDiscNames.
    const std::vector<SCase> cases = {
        {"plain files pass", {{u"notes.txt", false}, {u"Docs", true}}, -1, false, u"", false},
        {"config.xml", {{u"a.txt", false}, {u"config.xml", false}}, 1, false, u"config.xml", false},
        {"CONFIG.XML", {{u"CONFIG.XML", false}}, 0, false, u"config.xml", false},
        {"a folder .Data", {{u".Data", true}}, 0, true, u".data", false},
        {"a file .data", {{u".data", false}}, 0, false, u".data", false},
        {"autorun.inf", {{u"AutoRun.Inf", false}}, 0, false, u"autorun.inf", false},
        {"autostart.inf", {{u"AUTOSTART.INF", false}}, 0, false, u"autostart.inf", true},
        {"a folder named like the autostart file passes",
         {{u"autostart.inf", true}},
         -1,
         false,
         u"",
         false},
        {"the first of two", {{u".data", true}, {u"config.xml", false}}, 0, true, u".data", false},
        {"names that only begin alike pass",
         {{u"config.xml.bak", false}, {u"data", true}, {u".data2", true}},
         -1,
         false,
         u"",
         false},
    };
    for (const SCase& row : cases) {
        const auto found = crypted::findReservedEntry(row.children, kDiscNames);
        if (row.index < 0) {
            EXPECT_FALSE(found.has_value()) << row.what;
            continue;
        }
        // Has to stop the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(found.has_value()) << row.what;
        EXPECT_EQ(found->index, static_cast<std::size_t>(row.index)) << row.what;
        EXPECT_EQ(found->folder, row.folder) << row.what;
        EXPECT_EQ(found->reservedName, row.reservedName) << row.what;
        EXPECT_EQ(found->autostartFile, row.autostartFile) << row.what;
    }
}

TEST(ReservedRootNames, LetterCaseOfOtherScriptsCounts) {
    EXPECT_TRUE(crypted::equalIgnoringCase(u"\u00c4RGER.TXT", u"\u00e4rger.txt"));
    EXPECT_TRUE(
        crypted::equalIgnoringCase(u"\u0394\u0391\u03a4\u0391", u"\u03b4\u03b1\u03c4\u03b1"));
    // A name that is only the beginning of the other, nine characters against ten, does not count
    // as equal.
    EXPECT_FALSE(crypted::equalIgnoringCase(u"config.xml", u"config.xm"));
    EXPECT_FALSE(crypted::equalIgnoringCase(u"a", u"b"));
}

}  // namespace
