#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bckprj/CompiledPattern.h"
#include "bckprj/Errors.h"
#include "bckprj/FilesystemObjectFilter.h"
#include "bckprj/IncExcListRule.h"
#include "bckprj/PatternExpression.h"
#include "legacy/fs/tests/ToolSupport.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace bckprj {
namespace {

namespace fs = std::filesystem;

struct Translation {
    std::vector<PatternRecord> patterns;
    std::string expression;
    std::vector<std::string> matching;
    std::vector<std::string> notMatching;
};

const std::vector<Translation>& translations() {
    static const std::vector<Translation> table = {
        {{{"*.txt", kWildcardPattern}},
         "(?:^(?!$)|/)[^/]*\\.?txt/?$",
         {"docs/a.txt", "docs/atxt", "docs/a.txt/", "DOCS/A.TXT", "x/.txt", "a.txt", "txt"},
         {"", "docs/a.txt.bak", "docs/a.tx", "adocs/a.tx"}},
        {{{"/pagefile.sys", kWildcardPattern}},
         "[^/]*/[^/]*/[^/]*/pagefile\\.sys/?$",
         {"a/b/c/pagefile.sys", "//a/pagefile.sys", "x/a/b/c/PAGEFILE.SYS"},
         {"a/b/pagefile.sys", "a/b/c/pagefileXsys"}},
        {{{"a?c", kWildcardPattern}},
         "(?:^(?!$)|/)a[^/\\.]c/?$",
         {"x/abc", "x/aÄc", "abc"},
         {"x/a.c", "x/a/c", "xabc"}},
        {{{"a.b", kWildcardPattern}},
         "(?:^(?!$)|/)a\\.b/?$",
         {"x/a.b", "x/A.B/"},
         {"x/axb", "x/ab"}},
        {{{".cfg", kWildcardPattern}}, "(?:^(?!$)|/)\\.?cfg/?$", {"x/.cfg", "x/cfg"}, {"x/a.cfg"}},
        {{{"?*.", kWildcardPattern}},
         "(?:^(?!$)|/)[^/\\.][^/]*\\.?/?$",
         {"x/a", "x/ab."},
         {"x/.a"}},
        {{{"a+(b)[c]{d}^$|\\", kWildcardPattern}},
         "(?:^(?!$)|/)a\\+\\(b\\)\\[c\\]\\{d\\}\\^\\$\\|\\\\/?$",
         {"x/a+(b)[c]{d}^$|\\"},
         {"x/aab"}},
        {{{"bär*", kWildcardPattern}},
         "(?:^(?!$)|/)bär[^/]*/?$",
         {"x/BÄR", "x/bärchen"},
         {"x/bar"}},
        {{{"*.tmp", kWildcardPattern}, {"^x$", kRegexPattern}},
         "(?:^(?!$)|/)[^/]*\\.?tmp/?$|^x$",
         {"x", "a/b.tmp", "b.tmp"},
         {"xx", "a/b.tmpx"}},
        {{}, ".*", {"", "anything/at/all"}, {}},
        {{{"", kRegexPattern}, {"a", kWildcardPattern}},
         "(?:^(?!$)|/)a/?$",
         {"x/a", "a"},
         {"x/b", ""}},
        {{{"a", kWildcardPattern}, {"", kRegexPattern}}, "(?:^(?!$)|/)a/?$|", {"x/a", "x/b"}, {}},
        {{{"", kWildcardPattern}, {"q$", kRegexPattern}}, "q$", {"xq"}, {"qx"}},
    };
    return table;
}

TEST(RulePatterns, WildcardsTranslateAndMatchAsThePcre2ToolsMatch) {
    const bool haveGrep = tooltest::haveTools({"pcre2grep"});
    const tooltest::TempDir dir("bckprjgrep");
    for (const Translation& row : translations()) {
        const std::string expression = combinePatterns(row.patterns);
        EXPECT_EQ(expression, row.expression);
        CCompiledPattern pattern(expression);
        std::string subjects;
        std::set<std::string> expected;
        for (const std::string& subject : row.matching) {
            EXPECT_TRUE(pattern.matches(subject)) << expression << " on " << subject;
            expected.insert(subject);
            subjects += subject + "\n";
        }
        for (const std::string& subject : row.notMatching) {
            EXPECT_FALSE(pattern.matches(subject)) << expression << " on " << subject;
            subjects += subject + "\n";
        }
        if (!haveGrep) {
            continue;
        }
        const fs::path file = dir.path / "subjects";
        tooltest::writeFile(file, subjects);
        const std::string output = tooltest::capture(
            "pcre2grep -u -i -e " + tooltest::quote(expression) + " " + tooltest::quote(file));
        std::set<std::string> grepped;
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = output.find('\n', start);
            grepped.insert(output.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_EQ(grepped, expected) << expression;
    }
}

TEST(RulePatterns, CompileErrorsGiveTheReasonsOfTheirMeaning) {
    struct Case {
        const char* expression;
        int reason;
    };
    const Case cases[] = {{"(", kSyntaxError},
                          {"a{2,1}", kSyntaxError},
                          {"\xff", kInvalidUtf8},
                          {"a\xc3", kInvalidUtf8}};
    for (const Case& c : cases) {
        try {
            CCompiledPattern pattern(c.expression);
            ADD_FAILURE() << c.expression << " compiled";
        } catch (const CInvalidURIPattern& error) {
            EXPECT_EQ(error.getReason(), c.reason) << c.expression;
        }
    }
    EXPECT_EQ(reasonOfCompileError(PCRE2_ERROR_HEAP_FAILED), kInvalidString);
    EXPECT_EQ(reasonOfCompileError(PCRE2_ERROR_INTERNAL_CODE_OVERFLOW), kInvalidString);
    EXPECT_EQ(reasonOfCompileError(PCRE2_ERROR_UTF8_ERR21), kInvalidUtf8);
    EXPECT_EQ(reasonOfCompileError(PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS), kSyntaxError);
}

TEST(RulePatterns, NamesThatAreNotUtf8AreMatchedWithReplacementCharacters) {
    CCompiledPattern pattern(combinePatterns({{"*.txt", kWildcardPattern}}));
    EXPECT_TRUE(pattern.matches("docs/\xff\xfe.txt"));
    EXPECT_FALSE(pattern.matches("docs/\xff.bin"));
    EXPECT_EQ(validUtf8Of("a\xff\xc3\xa4\xed\xa0\x80"),
              "a\xef\xbf\xbd\xc3\xa4\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    CCompiledPattern anyChar("^a.b$");
    EXPECT_TRUE(
        anyChar.matches("a\xc0"
                        "b"));
}

// An object as the rules see it, without a file behind it.
vanto::P<CFilesystemObject> objectOf(const std::string& uri, std::uint32_t flags = 0,
                                     std::uint64_t size = 10, std::uint64_t time = 1000) {
    FilesystemFacts facts;
    facts.flags = flags;
    facts.size = size;
    facts.creationTime = time;
    facts.modificationTime = time + 1;
    facts.accessTime = time + 2;
    return makeObject<CFilesystemObject>(createUri(uri), facts);
}

TEST(ObjectFilter, BaseUriDecidesWhatTheRuleSpeaksOf) {
    const vanto::P<IFilesystemObjectFilter> filter = createFilesystemObjectFilter();
    EXPECT_TRUE(filter->accepts(*objectOf("file:///anything")));
    filter->setBaseUri(createUri("file:///data/").get());
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/x")));
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/")));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///other/x")));
    filter->setIncluding(false);
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/x")));
    EXPECT_TRUE(filter->accepts(*objectOf("file:///other/x")));

    filter->setIncluding(true);
    filter->setBaseUri(createUri("file:///data/f").get());
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/f")));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/f2")));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/f/")));

    filter->setBaseUri(createUri("file:///data/").get());
    filter->insertPattern("*.txt", kWildcardPattern, -1);
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/a.txt")));
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/d/a.TXT")));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/a.log")));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/")));
    filter->insertPattern("^a", kRegexPattern, 0);
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/a.txt")));
    EXPECT_EQ(filter->getPatternExpression(0), "^a");
    EXPECT_TRUE(filter->accepts(*objectOf("file:///data/ab.log")));
    filter->removePattern(0);
    EXPECT_FALSE(filter->accepts(*objectOf("file:///data/ab.log")));
}

TEST(ObjectFilter, SizesTimesAndMasks) {
    using F = FilesystemFacts;
    const vanto::P<IFilesystemObjectFilter> filter = createFilesystemObjectFilter();
    filter->setSizeMax(0);
    EXPECT_TRUE(filter->accepts(*objectOf("file:///e", 0, 0)));
    EXPECT_FALSE(filter->accepts(*objectOf("file:///e", 0, 1)));
    filter->setSizeMax(CFilesystemObjectFilter::kNoMaximum);
    filter->setSizeMin(5);
    EXPECT_FALSE(filter->accepts(*objectOf("file:///e", 0, 4)));
    EXPECT_TRUE(filter->accepts(*objectOf("file:///e", 0, 5)));

    const auto timeCase = [&](auto setter, std::uint64_t limit, bool expected) {
        const vanto::P<IFilesystemObjectFilter> timed = createFilesystemObjectFilter();
        ((*timed).*setter)(limit);
        EXPECT_EQ(timed->accepts(*objectOf("file:///t", 0, 1, 1000)), expected) << limit;
    };
    timeCase(&IFilesystemObjectFilter::setCreatedMin, 1000, true);
    timeCase(&IFilesystemObjectFilter::setCreatedMin, 1001, false);
    timeCase(&IFilesystemObjectFilter::setCreatedMax, 999, false);
    timeCase(&IFilesystemObjectFilter::setModifiedMax, 1001, true);
    timeCase(&IFilesystemObjectFilter::setModifiedMax, 1000, false);
    timeCase(&IFilesystemObjectFilter::setAccessedMin, 1003, false);
    timeCase(&IFilesystemObjectFilter::setAccessedMax, 1002, true);

    struct MaskCase {
        void (IFilesystemObjectFilter::*setter)(std::int32_t);
        std::uint32_t flag;
    };
    const MaskCase masks[] = {
        {&IFilesystemObjectFilter::setFolderMask, F::kFolder},
        {&IFilesystemObjectFilter::setHiddenMask, F::kHidden},
        {&IFilesystemObjectFilter::setSystemMask, F::kSystem},
        {&IFilesystemObjectFilter::setCompressedMask, F::kCompressed},
        {&IFilesystemObjectFilter::setArchivedMask, F::kArchive},
        {&IFilesystemObjectFilter::setReadonlyMask, F::kReadOnly},
    };
    for (const MaskCase& mask : masks) {
        for (const std::int32_t value : {-1, 0, 1, 5}) {
            const vanto::P<IFilesystemObjectFilter> masked = createFilesystemObjectFilter();
            ((*masked).*mask.setter)(value);
            EXPECT_EQ(masked->accepts(*objectOf("file:///m", mask.flag)), value != 0)
                << mask.flag << " " << value;
            EXPECT_EQ(masked->accepts(*objectOf("file:///m", 0)), value == 0 || value == -1)
                << mask.flag << " " << value;
        }
    }
    const vanto::P<IFilesystemObjectFilter> symlinks = createFilesystemObjectFilter();
    symlinks->setSymlinkMask(1);
    EXPECT_TRUE(symlinks->accepts(*objectOf("file:///plain", 0)));
}

TEST(ObjectFilter, BadPatternsFailOnUseAndAgainUntilMended) {
    const vanto::P<IFilesystemObjectFilter> filter = createFilesystemObjectFilter();
    EXPECT_EQ(filter->insertPattern("x", 3, -1), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            filter->accepts(*objectOf("file:///a"));
            ADD_FAILURE() << "accepted";
        } catch (const CInvalidURIPattern& error) {
            EXPECT_EQ(error.getReason(), kInvalidString);
        }
    }
    filter->clearPatterns();
    filter->insertPattern("(", kRegexPattern, -1);
    EXPECT_THROW(filter->accepts(*objectOf("file:///a")), CInvalidURIPattern);
    filter->removePattern(0);
    EXPECT_TRUE(filter->accepts(*objectOf("file:///a")));
}

TEST(ObjectFilter, FinalUrisResolveLinksBeforeComparing) {
    const tooltest::TempDir dir("bckprjfilter");
    const fs::path root = fs::canonical(dir.path);
    fs::create_directory(root / "real");
    tooltest::writeFile(root / "real" / "f", "x");
    fs::create_directory_symlink(root / "real", root / "link");
    const vanto::P<IFilesystemObjectFilter> filter = createFilesystemObjectFilter();
    filter->setBaseUri(createUri("file://" + (root / "real").string() + "/").get());
    const auto viaLink = objectOf("file://" + (root / "link" / "f").string());
    EXPECT_FALSE(filter->accepts(*viaLink));
    filter->setMatchFinalUris(true);
    EXPECT_TRUE(filter->accepts(*viaLink));
}

TEST(IncExcRule, ClonesCopySettingsIntoANewFilter) {
    const auto rule = makeObject<CIncExcListRule>();
    EXPECT_TRUE(rule->isIncludeRecursive());
    EXPECT_TRUE(rule->isIncluding());
    rule->setId("r1");
    rule->setIncludeRecursive(false);
    const vanto::P<IFilesystemObjectFilter> filter = rule->getFilter();
    filter->setIncluding(false);
    filter->setMatchFinalUris(true);
    filter->setBaseUri(createUri("file:///b/").get());
    filter->insertPattern("*.o", kWildcardPattern, -1);
    filter->setSizeMax(7);
    filter->setHiddenMask(0);
    filter->setSymlinkMask(1);

    const vanto::P<IIncExcListRule> copy = rule->clone();
    EXPECT_EQ(copy->getId(), "r1");
    EXPECT_FALSE(copy->isIncludeRecursive());
    EXPECT_FALSE(copy->isIncluding());
    EXPECT_TRUE(copy->getMatchFinalUris());
    EXPECT_EQ(copy->getBaseUri().get(), filter->getBaseUri().get());
    const vanto::P<IFilesystemObjectFilter> copied = copy->getFilter();
    EXPECT_NE(copied.get(), filter.get());
    EXPECT_EQ(copied->getPatternCount(), 1);
    EXPECT_EQ(copied->getPatternType(0), kWildcardPattern);
    EXPECT_EQ(copied->getSizeMax(), 7u);
    EXPECT_EQ(copied->getHiddenMask(), 0);
    EXPECT_EQ(copied->getSymlinkMask(), 1);

    rule->setFilter(nullptr);
    EXPECT_TRUE(rule->isIncluding());
    EXPECT_EQ(rule->getFilter()->getPatternCount(), 0);
}

}  // namespace
}  // namespace bckprj
