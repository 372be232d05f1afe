/*
 * Checks how the state shown beside a file or folder comes from the backup's rules. Each rule that
 * applies to an item gives a candidate state from its kind and from whether it is simple; the
 * candidate then replaces the current state or not, and the last state is the index of a skin
 * image. The plain functions are checked by tables, the provider with a real folder tree and rule
 * list, and the listener with rules reported by hand. The provider keeps looking at the list it
 * was given, so rules added later count without setting it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bckprj/IncExcListRule.h"
#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupItemStateProvider.h"

namespace fs = std::filesystem;

namespace {

TEST(BackupItemStateIcons, EachStateHasItsSkinImage) {
    // The position is the state's number, so the order matters; states 0 and 1 share one image.
    const char* const expected[] = {
        "backup_notavail.png",           "backup_notavail.png",
        "backup_simpleexc.png",          "backup_simpleinc.png",
        "backup_containssimpleinc.png",  "backup_containssimpleexc.png",
        "backup_complexinc.png",         "backup_complexexc.png",
        "backup_containscomplexinc.png", "backup_containscomplexexc.png",
    };
    // The counts must agree before the loop, which uses the same index for both arrays.
    ASSERT_EQ(std::size(expected), kItemStateIcons.size());
    for (std::size_t state = 0; state < kItemStateIcons.size(); ++state) {
        EXPECT_STREQ(kItemStateIcons[state], expected[state]) << state;
    }
}

TEST(BackupItemStateRules, KindAndSimplicityGiveTheCandidate) {
    struct Case {
        int kind;
        int simple;
        int complex;
    };
    // The last two rows hold kinds outside the four named ones; they are treated like kNotTaken
    // and give 2 or 7.
    const Case cases[] = {
        {bckprj::kTaken, 3, 6},
        {bckprj::kNotTaken, 2, 7},
        {bckprj::kOnTheWayToTaken, 4, 8},
        {bckprj::kTakenWithExclusions, 5, 9},
        {4, 2, 7},
        {-1, 2, 7},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(candidateItemState(entry.kind, true), entry.simple) << entry.kind;
        EXPECT_EQ(candidateItemState(entry.kind, false), entry.complex) << entry.kind;
    }
}

// The outcome depends on the current state and not on the candidate alone. State 3 gives way to
// candidate 5, but 5 stays when 3 or 4 comes after it. States 0 and 1 are never left, while 2, the
// state without any reported rule, takes every candidate.
TEST(BackupItemStateRules, StatesThatSayMoreAreKept) {
    // For each current state: the candidates that replace it (all others keep it).
    const std::vector<std::vector<int>> replacedBy = {
        /*0*/ {},
        /*1*/ {},
        /*2*/ {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        /*3*/ {2, 5, 7, 9},
        /*4*/ {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        /*5*/ {0, 1, 2, 5, 7, 9},
        /*6*/ {0, 1, 2, 3, 5, 6, 7, 9},
        /*7*/ {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        /*8*/ {0, 1, 2, 3, 5, 6, 7, 8, 9},
        /*9*/ {0, 1, 2, 7, 9},
    };
    for (int current = 0; current < kItemStateCount; ++current) {
        for (int candidate = 0; candidate < kItemStateCount; ++candidate) {
            // Where candidate and current are equal, both branches expect the same number, so it
            // makes no difference whether the row lists it.
            const auto& row = replacedBy[static_cast<std::size_t>(current)];
            const bool replaced = std::find(row.begin(), row.end(), candidate) != row.end();
            EXPECT_EQ(nextItemState(current, candidate), replaced ? candidate : current)
                << "state " << current << ", candidate " << candidate;
        }
    }
}

// A rule list over a small tree; in these tests a rule without patterns is a simple one.
class BackupItemStateProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X in place, so it needs a string that can be
        // changed, and pattern holds the folder's path afterwards.
        std::string pattern = (fs::temp_directory_path() / "bkstate-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "docs" / "old");
        std::ofstream(m_root / "docs" / "a.txt") << "a";
        std::ofstream(m_root / "docs" / "b.tmp") << "b";
        std::ofstream(m_root / "docs" / "old" / "c.txt") << "c";
        m_rules = bckprj::makeObject<bckprj::CIncExcListGenerator>();
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The slash at the end marks the base as a folder; without it the URI names a single file.
    void addRule(const fs::path& base, bool folder, bool including,
                 const std::string& wildcard = {}) {
        const vanto::P<bckprj::IIncExcListRule> rule = m_rules->createRule();
        const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule->getFilter();
        const vanto::P<bckprj::IURI> uri = bckprj::uriFromPath(base.string() + (folder ? "/" : ""));
        filter->setBaseUri(uri.get());
        filter->setIncluding(including);
        if (!wildcard.empty()) {
            filter->insertPattern(wildcard, 1, -1);
        }
        m_rules->insertRule(*rule, -1);
    }
    int state(const fs::path& path) {
        return m_provider.GetItemState(bckprj::utf8ToWide(path.string()));
    }

    fs::path m_root;
    vanto::P<bckprj::CIncExcListGenerator> m_rules;
    // Declared after m_rules and therefore destroyed before it, so the provider is gone before the
    // fixture lets go of the list.
    CBackupItemStateProvider m_provider{
        [](bckprj::IIncExcListRule& rule) { return rule.getFilter()->getPatternCount() == 0; }};
};

TEST_F(BackupItemStateProviderTest, WithoutRulesNothingIsShownAndMissingItemsAreExcluded) {
    EXPECT_EQ(state(m_root / "docs"), kItemStateNoRules);
    m_provider.SetRuleList(m_rules.get());
    EXPECT_EQ(state(m_root / "docs"), kItemStateExcluded) << "an empty list takes nothing";
    EXPECT_EQ(state(m_root / "docs" / "a.txt"), kItemStateExcluded);
    addRule(m_root / "docs", true, true);
    EXPECT_EQ(state(m_root / "missing"), kItemStateExcluded);
    // The path lies in an included folder and is still excluded, so the item's existence on the
    // disk counts and not just the rules.
    EXPECT_EQ(state(m_root / "docs" / "missing.txt"), kItemStateExcluded);
    m_provider.SetRuleList(nullptr);
    EXPECT_EQ(state(m_root / "docs"), kItemStateNoRules);
}

TEST_F(BackupItemStateProviderTest, TickedFolderWithAnUntickedSubfolder) {
    addRule(m_root / "docs", true, true);
    m_provider.SetRuleList(m_rules.get());
    EXPECT_EQ(state(m_root / "docs"), kItemStateSimpleIncluded);
    EXPECT_EQ(state(m_root / "docs/"), kItemStateSimpleIncluded) << "a folder path with a slash";
    EXPECT_EQ(state(m_root / "docs" / "a.txt"), kItemStateSimpleIncluded);
    EXPECT_EQ(state(m_root), kItemStateContainsSimpleIncluded);

    // Only the taken folder changes to the state with an exclusion inside. Its parent is not taken
    // itself and goes on showing that it contains something included.
    addRule(m_root / "docs" / "old", true, false);
    EXPECT_EQ(state(m_root / "docs"), kItemStateContainsSimpleExcluded);
    EXPECT_EQ(state(m_root / "docs" / "old"), kItemStateExcluded);
    EXPECT_EQ(state(m_root / "docs" / "old" / "c.txt"), kItemStateExcluded);
    EXPECT_EQ(state(m_root / "docs" / "a.txt"), kItemStateSimpleIncluded);
    EXPECT_EQ(state(m_root), kItemStateContainsSimpleIncluded);
}

TEST_F(BackupItemStateProviderTest, PatternRulesShowAsComplex) {
    // A wildcard matches names directly in the rule's base folder and below it.
    addRule(m_root / "docs", true, true, "*.txt");
    m_provider.SetRuleList(m_rules.get());
    EXPECT_EQ(state(m_root / "docs" / "a.txt"), kItemStateComplexIncluded);
    // The name fits no pattern, but the exclusion counts as complex because the rule it fails
    // against has a pattern.
    EXPECT_EQ(state(m_root / "docs" / "b.tmp"), kItemStateComplexExcluded);
    EXPECT_EQ(state(m_root / "docs" / "old" / "c.txt"), kItemStateComplexIncluded);
    EXPECT_EQ(state(m_root), kItemStateContainsComplexIncluded);

    // The exclusion of a file type everywhere, as the exclusion dialog makes it.
    m_rules->clearRules();
    addRule(m_root / "docs", true, true);
    // The rule starts at the root of the file system and stands after the folder's rule. It turns
    // b.tmp into an exclusion, while a.txt does not fit the pattern and keeps its simple state.
    const vanto::P<bckprj::IIncExcListRule> everywhere = m_rules->createRule();
    everywhere->getFilter()->setBaseUri(bckprj::createUri("file:/").get());
    everywhere->getFilter()->setIncluding(false);
    everywhere->getFilter()->insertPattern("*.tmp", 1, -1);
    m_rules->insertRule(*everywhere, -1);
    EXPECT_EQ(state(m_root / "docs" / "b.tmp"), kItemStateComplexExcluded);
    EXPECT_EQ(state(m_root / "docs" / "a.txt"), kItemStateSimpleIncluded);
}

TEST(BackupItemRuleListener, ReportedRulesFoldIntoOneState) {
    struct Step {
        int kind;
        bool simple;
    };
    struct Case {
        std::vector<Step> steps;
        int expected;
    };
    // The states start at 2. The case with three steps goes from 2 to 3, then to 5, and candidate
    // 4 leaves it at 5. In the last case 8 comes first and the simple candidate 4 does not replace
    // it.
    const Case cases[] = {
        {{}, 2},
        {{{bckprj::kTaken, true}}, 3},
        {{{bckprj::kOnTheWayToTaken, true}}, 4},
        {{{bckprj::kTakenWithExclusions, true}}, 5},
        {{{bckprj::kNotTaken, true}}, 2},
        {{{bckprj::kTaken, false}}, 6},
        {{{bckprj::kTaken, true}, {bckprj::kTakenWithExclusions, true}}, 5},
        {{{bckprj::kTaken, true},
          {bckprj::kTakenWithExclusions, true},
          {bckprj::kOnTheWayToTaken, true}},
         5},
        {{{bckprj::kOnTheWayToTaken, false}, {bckprj::kOnTheWayToTaken, true}}, 8},
    };
    const vanto::P<bckprj::IIncExcListRule> simpleRule =
        bckprj::makeObject<bckprj::CIncExcListRule>();
    const vanto::P<bckprj::IIncExcListRule> complexRule =
        bckprj::makeObject<bckprj::CIncExcListRule>();
    // Simplicity is decided by the rule's address, so the two rule objects need no patterns to be
    // told apart.
    const auto listener = bckprj::makeObject<CBackupItemRuleListener>(
        [&](bckprj::IIncExcListRule& rule) { return &rule == simpleRule.get(); });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Brings the state to 3 before the reset, so the case without steps, which expects 2,
        // shows that Reset really clears it.
        listener->onRuleApplied(*simpleRule, bckprj::kTaken);
        listener->Reset();
        for (const Step& step : cases[i].steps) {
            listener->onRuleApplied(step.simple ? *simpleRule : *complexRule, step.kind);
        }
        EXPECT_EQ(listener->GetState(), cases[i].expected) << "case " << i;
    }
}

}  // namespace
