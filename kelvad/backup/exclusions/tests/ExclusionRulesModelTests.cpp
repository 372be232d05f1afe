// The display-free halves of the exclusion dialogs: the typed extension text (splitting,
// normalising, case-blind doubles, forbidden characters, Add of a file type's extensions) and
// the rule rows over a backup's rule list (what is listed, New, Edit, Remove, Default Rules),
// with the written project file checked by xmllint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bckprj/Project.h"
#include "bckprj/ProjectXml.h"
#include "kelvad/backup/RuleKinds.h"
#include "kelvad/backup/exclusions/ExclusionRuleRows.h"
#include "kelvad/backup/exclusions/ExtensionText.h"
#include "kelvad/backup/exclusions/tests/ExclusionsTestSupport.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace {

using namespace exclusions;
using exclusionstest::SBackupRules;

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

// Goes through the UTF-8 factory because the typed texts of the tables below spell letters beyond
// ASCII as raw bytes, such as \xC3\x84.
std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// The bar is set only once something has been written, so an empty list gives "" and {".tmp",
// ".bak"} gives ".tmp|.bak". An empty text at the front leaves no trace in the result.
std::string joined(const std::vector<std::u16string>& texts) {
    std::string out;
    for (const std::u16string& text : texts) {
        out += (out.empty() ? "" : "|") + utf8(text);
    }
    return out;
}

// A pattern that is not a wildcard gets " (regex)" behind it, so a comparison with "*.tmp|*.bak"
// checks the pattern type along with the expression.
std::string patternsOf(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
    std::string out;
    for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
        out += (out.empty() ? "" : "|") + filter->getPatternExpression(i);
        if (filter->getPatternType(i) != bckprj::kWildcardPattern) {
            out += " (regex)";
        }
    }
    return out;
}

// One forbidden character voids the whole text: "tmp; x:y*z ;bak" gives no extensions at all,
// although tmp and bak are fine by themselves. The colon is reported and not the asterisk, as it
// comes first. Doubles keep the spelling typed first, and the comparison ignores case beyond ASCII
// too.
TEST(ExtensionText, TypedTextsGiveTheirExtensionsOrTheFirstForbiddenCharacter) {
    const struct {
        const char* typed;
        const char* extensions;
        // The refused piece exactly as typed, with the spaces around it, unlike the extensions,
        // which are trimmed.
        const char* badPiece;
        // Zero stands for no forbidden character.
        char16_t bad;
    } cases[] = {
        {"jpg; .PNG ;;txt", ".jpg|.PNG|.txt", "", 0},
        {".jpg;.JPG", ".jpg", "", 0},
        {"tmp; .bak;;", ".tmp|.bak", "", 0},
        {".tar.gz;gz", ".tar.gz|.gz", "", 0},
        {"\xC3\x84rger;.\xC3\xA4RGER", ".\xC3\x84rger", "", 0},
        // Nothing usable: no pieces, empty pieces, pieces of spaces, a lone dot.
        {"", "", "", 0},
        {";;", "", "", 0},
        {" ; ;  ", "", "", 0},
        {".", "", "", 0},
        {"a/b", "", "a/b", u'/'},
        {"tmp; x:y*z ;bak", "", " x:y*z ", u':'},
        {"\"q\"", "", "\"q\"", u'"'},
        {"back\\slash", "", "back\\slash", u'\\'},
        {"what?", "", "what?", u'?'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const SParsedExtensions parsed = parseExtensionText(u16(c.typed));
        EXPECT_EQ(joined(parsed.extensions), c.extensions);
        EXPECT_EQ(utf8(parsed.badPiece), c.badPiece);
        EXPECT_EQ(parsed.badCharacter, c.bad);
        // Validity depends on the forbidden character alone: ";;" yields no extension and still
        // counts as valid.
        EXPECT_EQ(parsed.IsValid(), c.bad == 0);
    }
}

// The text already typed is never rewritten, only added to. Its pieces are compared in normalised
// form, so " tmp " already holds ".tmp" and comes back with its spaces. A separator at the end is
// not doubled: ".JPG;" with .jpg and .gif added becomes ".JPG;.gif".
TEST(ExtensionText, AddAppendsOnlyExtensionsTheTextLacksWhateverTheirCase) {
    const struct {
        const char* text;
        std::vector<std::u16string> added;
        const char* result;
    } cases[] = {
        {"", {u".png", u".jpg"}, ".png;.jpg"},
        {".JPG;", {u".jpg", u".gif"}, ".JPG;.gif"},
        {" tmp ", {u".tmp"}, " tmp "},
        {"a ; b", {u".c"}, "a ; b;.c"},
        {".png;.jpg", {u".PNG", u".JPG"}, ".png;.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(addExtensionsToText(u16(c.text), c.added)), c.result);
    }
    EXPECT_EQ(utf8(joinExtensions({u".tmp", u".bak"})), ".tmp;.bak");
    EXPECT_EQ(utf8(normaliseExtension(u"  log ")), ".log");
    // Empty input stays empty and does not turn into a lone dot.
    EXPECT_EQ(utf8(normaliseExtension(u"")), "");
}

class ExclusionRuleRowsTest : public ::testing::Test {
protected:
    // Every rule of the list in one line each: kind and patterns.
    std::vector<std::string> ListedKinds() const {
        std::vector<std::string> kinds;
        // Reads the backup's list and not the rows, so user rules, which the rows leave out, show
        // up here as well. A rule with the patterns *.tmp and *.bak reads "1 *.tmp|*.bak" when its
        // kind is 1.
        const auto list = backup.rules.GetRuleList();
        for (std::int32_t i = 0; i < list->getRuleCount(); ++i) {
            const auto rule = list->getRule(i);
            kinds.push_back(std::to_string(CBackupRules::GetRuleKind(*rule)) + " " +
                            patternsOf(*rule));
        }
        return kinds;
    }

    SBackupRules backup;
    // Built from backup.rules, so it has to be declared after backup: members are constructed in
    // declaration order and destroyed in reverse.
    CExclusionRuleRows rows{backup.rules};
};

TEST_F(ExclusionRuleRowsTest, TheRowsAreTheSystemsOwnRulesInListOrderWithTheirDescriptions) {
    // A user rule of the selection tree stands in front; it is not listed.
    const auto user = backup.list->createRule();
    user->getFilter()->setBaseUri(bckprj::createUri("file:///home/ann/Music/").get());
    backup.list->insertRule(*user, 0);
    rows.Fill();
    // The user rule at index 0 takes up a place in the list but gets no row, which shifts the two
    // numberings by one: row 0 is list entry 1.
    ASSERT_EQ(rows.GetCount(), backup.Count() - 1);
    for (int row = 0; row < rows.GetCount(); ++row) {
        // Compares addresses: a row hands out the rule object of the list itself, so a change made
        // through it reaches the backup.
        EXPECT_EQ(rows.GetRule(row).get(), backup.list->getRule(row + 1).get());
        EXPECT_EQ(utf8(rows.GetText(row)), backup.rules.DescribeRule(*rows.GetRule(row)));
        EXPECT_TRUE(rows.CanRemove(row));
        EXPECT_FALSE(rows.CanEdit(row)) << row;
    }
    // Rows outside the list are answered with false, both -1 and the index one past the last row.
    EXPECT_FALSE(rows.CanRemove(-1));
    EXPECT_FALSE(rows.CanEdit(-1));
    EXPECT_FALSE(rows.CanRemove(rows.GetCount()));
    // The first built-in rule is the file rule for "/hibernate.sys".
    EXPECT_EQ(utf8(rows.GetIconFileName(0)), "/hibernate.sys");
    EXPECT_EQ(utf8(rows.GetText(0)), "Excludes the file hibernate.sys in all root directories.");
}

TEST_F(ExclusionRuleRowsTest, NewAddsOneExtensionListAtTheEndAndNothingWithoutAnExtension) {
    rows.Fill();
    const int before = backup.Count();
    EXPECT_EQ(rows.AddExtensionList({}), -1);
    // Both texts normalise to nothing, so this counts as an empty list and must not leave a rule
    // without patterns behind.
    EXPECT_EQ(rows.AddExtensionList({u"", u"."}), -1);
    EXPECT_EQ(backup.Count(), before);
    EXPECT_EQ(rows.GetCount(), before);

    const int row = rows.AddExtensionList({u".tmp", u".bak"});
    // With no user rule in the list, rows and list entries have the same numbers. The old count is
    // therefore the index of the new rule in both.
    ASSERT_EQ(row, before);
    ASSERT_EQ(backup.Count(), before + 1);
    const auto rule = backup.list->getRule(before);
    EXPECT_EQ(rule.get(), rows.GetRule(row).get());
    EXPECT_EQ(rule->getId(), "tarnwellsuite.finalexc.extensionlist");
    EXPECT_FALSE(rule->isIncluding());
    EXPECT_TRUE(rule->isIncludeRecursive());
    EXPECT_EQ(patternsOf(*rule), "*.tmp|*.bak");
    EXPECT_TRUE(rows.CanEdit(row));
    EXPECT_EQ(joined(rows.GetExtensions(row)), ".tmp|.bak");
    // The first pattern stands for the whole rule when the icon is looked up.
    EXPECT_EQ(utf8(rows.GetIconFileName(row)), "*.tmp");
    EXPECT_EQ(utf8(rows.GetText(row)), "Exclude files with the extension(s): .tmp; .bak.");
}

TEST_F(ExclusionRuleRowsTest, TheNewRuleIsWrittenIntoTheProjectFileAsWellFormedXml) {
    rows.Fill();
    // The extensions are picked for the writer: an ampersand has to be escaped in XML, and the two
    // umlauts lie beyond ASCII.
    ASSERT_GE(rows.AddExtensionList({u".tmp", u".b&k", u".\xE4\xF6"}), 0);
    const auto project = bckprj::makeObject<bckprj::CProject>();
    project->insertGenerator(*backup.list, -1);
    const std::string xml = bckprj::writeProjectXml(*project);

    const tooltest::TempDir dir{"bkexclxml"};
    const std::filesystem::path file = dir.path / "backup.zbkprj";
    tooltest::writeFile(file, xml);
    int status = 0;
    const std::string lint = tooltest::captureAll(
        "xmllint --xpath '//rule[@id=\"tarnwellsuite.finalexc.extensionlist\"]/pattern/"
        "@expression' " +
            tooltest::quote(file),
        &status);
    // xmllint fails both on XML that is not well formed and on an XPath that selects nothing, so
    // status 0 shows that the file parses and that the rule with its patterns is in it.
    ASSERT_EQ(status, 0) << lint;
    EXPECT_NE(lint.find("expression=\"*.tmp\""), std::string::npos) << lint;
    EXPECT_NE(lint.find("expression=\"*.b&amp;k\""), std::string::npos) << lint;
    // xmllint writes the characters beyond ASCII as references.
    EXPECT_NE(lint.find("expression=\"*.&#xE4;&#xF6;\""), std::string::npos) << lint;

    // Read back, the list holds the same patterns.
    const auto read = bckprj::readProjectXml(xml);
    const vanto::P<bckprj::IGenerator> generator = read->getGenerator(0);
    // The cast gives null for another kind of generator. The plain pointer owns nothing; the
    // generator variable above keeps the object alive.
    const auto* const list = dynamic_cast<const bckprj::IIncExcListGenerator*>(generator.get());
    ASSERT_NE(list, nullptr);
    // New extension lists go to the end, so the last rule is the one added above.
    const auto last = list->getRule(list->getRuleCount() - 1);
    // The escapes are resolved again: a plain ampersand, and the umlauts as their UTF-8 bytes.
    EXPECT_EQ(patternsOf(*last), "*.tmp|*.b&k|*.\xC3\xA4\xC3\xB6");
}

TEST_F(ExclusionRuleRowsTest, EditReplacesThePatternsAndKeepsTheRuleWhenNoExtensionIsLeft) {
    rows.Fill();
    const int row = rows.AddExtensionList({u".tmp", u".bak"});
    EXPECT_TRUE(rows.SetExtensions(row, {u".log"}));
    EXPECT_EQ(patternsOf(*rows.GetRule(row)), "*.log");
    // A refused edit returns false and leaves the earlier patterns alone, whether the list is
    // empty or holds only a lone dot.
    EXPECT_FALSE(rows.SetExtensions(row, {}));
    EXPECT_FALSE(rows.SetExtensions(row, {u"."}));
    EXPECT_EQ(patternsOf(*rows.GetRule(row)), "*.log");
    // A built-in rule is not edited.
    const std::string first = patternsOf(*rows.GetRule(0));
    EXPECT_FALSE(rows.SetExtensions(0, {u".x"}));
    EXPECT_EQ(patternsOf(*rows.GetRule(0)), first);
}

// Remove returns the row to select next: the same index when another rule moves up into it, -1
// when nothing follows or the row was not valid.
TEST_F(ExclusionRuleRowsTest, RemoveDropsEveryEntryOfTheRuleAndNamesTheRowToSelect) {
    rows.Fill();
    const int count = rows.GetCount();
    const int row = rows.AddExtensionList({u".tmp"});
    // The same rule object twice in the list: both entries go.
    backup.list->insertRule(*rows.GetRule(row), 0);
    EXPECT_EQ(rows.Remove(row), -1);  // it was the last row
    EXPECT_EQ(rows.GetCount(), count);
    // The list held count + 2 entries before the removal, so being back at count shows that both
    // went.
    EXPECT_EQ(backup.Count(), count);
    for (const std::string& line : ListedKinds()) {
        // Searching from position 0 backwards tests the prefix only. Kind 1 is the extension list,
        // and the space keeps a kind such as 10 from matching.
        EXPECT_NE(line.rfind("1 ", 0), 0u) << line;
    }
    // Fetched before the removal, to show afterwards that the second rule has moved up to row 0.
    const auto second = rows.GetRule(1);
    EXPECT_EQ(rows.Remove(0), 0);
    EXPECT_EQ(rows.GetRule(0).get(), second.get());
    EXPECT_EQ(backup.Count(), count - 1);
    EXPECT_EQ(rows.Remove(-1), -1);
    EXPECT_EQ(backup.Count(), count - 1);
}

TEST_F(ExclusionRuleRowsTest, DefaultRulesPutTheBuiltInRulesBackDropListsAndKeepUserRules) {
    rows.Fill();
    // Taken before any change, as the measure for the restored list.
    const std::vector<std::string> fresh = ListedKinds();
    rows.AddExtensionList({u".tmp", u".bak"});
    rows.Remove(0);
    // Counts in the rows left by the removal before it, so this drops the rule that first stood in
    // row 4.
    rows.Remove(3);
    const auto user = backup.list->createRule();
    user->getFilter()->setBaseUri(bckprj::createUri("file:///home/ann/").get());
    user->getFilter()->setIncluding(true);
    backup.list->insertRule(*user, backup.rules.GetUserRuleInsertIndex());

    rows.RestoreDefaults();
    // The user rule has kind 0 and no pattern, hence "0 " with nothing after the space. It stays
    // in front, the built-in rules follow in their first order, and the extension list is gone.
    std::vector<std::string> expected{"0 "};
    expected.insert(expected.end(), fresh.begin(), fresh.end());
    EXPECT_EQ(ListedKinds(), expected);
    // The user rule is still the same object, not one made anew with equal content.
    EXPECT_EQ(backup.list->getRule(0).get(), user.get());
    EXPECT_EQ(rows.GetCount(), static_cast<int>(fresh.size()));
}

}  // namespace
