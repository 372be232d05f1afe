/*
 * Checks the rules of a backup's include/exclude list: how built-in exclusions are derived from a
 * machine's folders, where they stand relative to user rules, which files a walk then delivers,
 * and how a rule is put into words. The usual path runs from folder facts through
 * makeBuiltInFolders into a CBackupRules over a new list, whose rules are then read back as
 * one-line summaries or by enumerating URIs. Most tests use fixed facts and give the same lists on
 * any machine. The XML checks need xmllint, and a few checks depend on the desktop's type names
 * and the real temporary folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/RuleKinds.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace {

namespace fs = std::filesystem;

vanto::P<bckprj::IIncExcListGenerator> newList() {
    return bckprj::makeObject<bckprj::CIncExcListGenerator>();
}

// Fixed facts with deliberately uneven spelling: the home has no trailing slash and the temporary
// folder has two, while the folder table is expected to end each path in exactly one.
SBuiltInFolderFacts annFacts() {
    SBuiltInFolderFacts facts;
    facts.home = "/home/ann";
    facts.tmpDir = "/home/ann/tmp//";
    facts.suiteTemporary = "/tmp/tarnwell-1";
    // lib is given after lib64 but is expected once and ahead of it in the folder table.
    facts.rootLibraryFolders = {"lib64", "lib", "libx32"};
    return facts;
}

// A rule may have no base URI; it then reads as an empty string instead of dereferencing null.
std::string baseOf(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IURI> base = rule.getBaseUri();
    return base ? base->toString() : std::string();
}

// A rule's facts in one line: kind, base, pattern type and text, resolving links.
std::string summary(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
    std::string text = std::to_string(CBackupRules::GetRuleKind(rule)) + " " + baseOf(rule);
    for (int i = 0; i < filter->getPatternCount(); ++i) {
        text += (filter->getPatternType(i) == bckprj::kRegexPattern ? " R " : " W ") +
                filter->getPatternExpression(i);
    }
    if (rule.getMatchFinalUris()) {
        text += " final";
    }
    if (rule.isIncluding()) {
        text += " including";
    }
    return text;
}

// The default index of -1 appends. The inserted rule is returned so that a test can go on changing
// it; the redundancy test adds a pattern this way and relies on the list seeing it.
vanto::P<bckprj::IIncExcListRule> addUserRule(bckprj::IIncExcListGenerator& list,
                                              const std::string& base, bool including,
                                              int index = -1) {
    const vanto::P<bckprj::IIncExcListRule> rule = list.createRule();
    rule->getFilter()->setBaseUri(bckprj::createUri(base).get());
    rule->getFilter()->setIncluding(including);
    list.insertRule(*rule, index);
    return rule;
}

std::string xmllintComplaints(const std::string& xml) {
    const tooltest::TempDir dir{"bkrulesxml"};
    const fs::path file = dir.path / "rule.xml";
    tooltest::writeFile(file, xml);
    int status = 0;
    const std::string out =
        tooltest::captureAll("xmllint --noout " + tooltest::quote(file), &status);
    // An empty result means that the tool reported success. A failing status without output is
    // replaced by a fixed text, so it cannot be mistaken for a clean document.
    return status == 0 ? std::string() : out.empty() ? "xmllint failed" : out;
}

TEST(RuleKinds, TableLooksUpIdsKindsAndFoldersBothWays) {
    struct Case {
        const char* id;
        int kind;
        std::int32_t folder;
        RuleDescription description;
    };
    // An unknown id gives kind 0, which in turn has folder -1 and no description. Folder 0 is a
    // real table value and must not be treated as "none". The doubled finalexc belongs to the id
    // of kind 24: the same id with a single finalexc is unknown.
    const Case cases[] = {
        {"tarnwellsuite.finalexc.extensionlist", 1, -1, RuleDescription::byKind},
        {"TarnwellSuite.FinalExc.PageFile", 3, -1, RuleDescription::singleFile},
        {"tarnwellsuite.finalexc.windows_folder", 6, -1, RuleDescription::folder},
        {"tarnwellsuite.finalexc.cdburn_area", 8, 59, RuleDescription::folderOfEachProfile},
        {"tarnwellsuite.finalexc.profile", 12, 40, RuleDescription::byKind},
        {"tarnwellsuite.finalexc.msdossys", 23, 0, RuleDescription::singleFile},
        {"tarnwellsuite.finalexc.finalexc.vorx.log", 24, -1, RuleDescription::byKind},
        {"tarnwellsuite.finalexc.hiberfilsys", 25, 0, RuleDescription::singleFile},
        {"tarnwellsuite.finalexc.vorx.log", 0, -1, RuleDescription::none},
        {"", 0, -1, RuleDescription::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetRuleKindFromId(c.id), c.kind);
        EXPECT_EQ(GetRuleFolderCsidl(c.kind), c.folder);
        EXPECT_EQ(GetRuleDescription(c.kind), c.description);
    }
    // The round trip also proves that the ids are distinct: if two kinds shared one, the lookup
    // would return the wrong number for one of them.
    for (int kind = 1; kind <= kLastRuleKind; ++kind) {
        EXPECT_EQ(GetRuleKindFromId(GetRuleIdText(kind)), kind);
    }
    EXPECT_EQ(GetRuleIdText(0), "");
    EXPECT_EQ(GetRuleIdText(26), "");
}

TEST(BuiltInFolders, LinuxFoldersByKindEachOnce) {
    SBuiltInFolderFacts facts = annFacts();
    const SBuiltInFolders table = makeBuiltInFolders(facts);
    EXPECT_EQ(table.profile, "/home/ann/");
    std::vector<std::string> listed;
    for (const SBuiltInFolder& folder : table.folders) {
        listed.push_back(std::to_string(folder.kind) + " " + folder.path);
    }
    // Duplicates are dropped within a kind, not across kinds: /home/ann/.cache/ stands under both
    // 10 and 13. The user's own temporary folder comes before the system's.
    const std::vector<std::string> expected = {
        "5 /home/ann/tmp/",
        "5 /tmp/",
        "5 /var/tmp/",
        "6 /usr/",
        "6 /boot/",
        "6 /bin/",
        "6 /sbin/",
        "6 /lib/",
        "6 /lib64/",
        "6 /libx32/",
        "7 /proc/",
        "7 /sys/",
        "7 /dev/",
        "7 /run/",
        "8 /tmp/tarnwell-1/",
        "9 /var/cache/",
        "10 /home/ann/.cache/",
        "13 /home/ann/.cache/",
    };
    EXPECT_EQ(listed, expected);

    // $TMPDIR = /tmp is listed once; no home and a relative $TMPDIR leave their rules out.
    facts.tmpDir = "/tmp/";
    // Entry 0 is now /tmp/, so finding /var/tmp/ directly behind it shows that the same folder
    // from $TMPDIR added no second entry.
    EXPECT_EQ(makeBuiltInFolders(facts).folders.at(1).path, "/var/tmp/");
    // Clearing the facts also removes the suite's temporary folder, the source of kind 8, and the
    // home, the source of kind 10. The relative path is dropped, which leaves /tmp/ in front.
    facts = {};
    facts.tmpDir = "relative/tmp";
    const SBuiltInFolders bare = makeBuiltInFolders(facts);
    EXPECT_EQ(bare.profile, "");
    EXPECT_EQ(bare.folders.front().path, "/tmp/");
    for (const SBuiltInFolder& folder : bare.folders) {
        EXPECT_NE(folder.kind, 8);
        EXPECT_NE(folder.kind, 10);
    }
}

TEST(BuiltInExclusions, AFreshListHoldsTheBuiltInRulesInOrder) {
    CBackupRules rules(newList(), makeBuiltInFolders(annFacts()));
    rules.AddBuiltInExclusions();
    std::vector<std::string> listed;
    const auto list = rules.GetRuleList();
    for (int i = 0; i < list->getRuleCount(); ++i) {
        listed.push_back(summary(*list->getRule(i)));
    }
    const std::vector<std::string> expected = {
        "2 file:/ W /hibernate.sys",
        "3 file:/ W /pagefile.sys",
        "24 file:/ R quilmont-vorx-log.txt",
        "4 file:/ R ^[^/]*/[^/]*/System Volume Information/.*",
        "5 file:///home/ R ^[^/]*/tmp/.* final",
        "5 file:///tmp/ final",
        "5 file:///var/tmp/ final",
        "6 file:///usr/ final",
        "6 file:///boot/ final",
        "6 file:///bin/ final",
        "6 file:///sbin/ final",
        "6 file:///lib/ final",
        "6 file:///lib64/ final",
        "6 file:///libx32/ final",
        "7 file:///proc/ final",
        "7 file:///sys/ final",
        "7 file:///dev/ final",
        "7 file:///run/ final",
        "8 file:///tmp/tarnwell-1/ final",
        "9 file:///var/cache/ final",
        "10 file:///home/ R ^[^/]*/\\.cache/.* final",
        "13 file:///home/ R ^[^/]*/\\.cache/.* final",
        "16 file:/ W /boot.ini",
        "17 file:/ W /autoexec.bat",
        "25 file:/ W /hiberfil.sys",
        "18 file:/ W /config.sys",
        "19 file:/ W /io.sys",
        "20 file:/ W /ntldr",
        "21 file:/ W /ntdetect.com",
        "22 file:/ W /command.com",
        "23 file:/ W /msdos.sys",
    };
    EXPECT_EQ(listed, expected);
    // Built-in rules do not count as user rules, so the first user rule goes in front of them.
    EXPECT_EQ(rules.GetUserRuleInsertIndex(), 0);
    for (int i = 0; i < list->getRuleCount(); ++i) {
        EXPECT_FALSE(list->getRule(i)->isIncluding());
        EXPECT_FALSE(CBackupRules::IsSimpleRule(*list->getRule(i)));
    }

    // User rules in front stay; the built-in ones come back once, extension lists go.
    addUserRule(*list, "file:///home/ann/", true, 0);
    const auto extensions = rules.MakeExtensionListRule({".tmp"});
    list->insertRule(*extensions, 1);
    // This user rule goes behind the built-in ones. The insert index counts only the user rules at
    // the front and stops at the extension list, hence 1. The rebuild drops the extension list and
    // puts the built-in rules back at the end, so both user rules come to stand together in front
    // and the index becomes 2.
    addUserRule(*list, "file:///home/ann/music/", false, list->getRuleCount());
    EXPECT_EQ(rules.GetUserRuleInsertIndex(), 1);
    rules.RebuildBuiltInExclusions();
    ASSERT_EQ(list->getRuleCount(), static_cast<int>(expected.size()) + 2);
    EXPECT_EQ(summary(*list->getRule(0)), "0 file:///home/ann/ including");
    EXPECT_EQ(summary(*list->getRule(1)), "0 file:///home/ann/music/");
    EXPECT_EQ(summary(*list->getRule(2)), expected.front());
    EXPECT_EQ(rules.GetUserRuleInsertIndex(), 2);
}

// A per-user rule is made only if the folder lies below the profile folder; the base is then the
// profile's parent and the pattern starts with one free path component for the user name.
// Otherwise the rule names just that folder.
TEST(BuiltInExclusions, FolderRuleFormsAndEscaping) {
    struct Case {
        const char* profile;
        const char* path;
        bool recursive;
        bool perUser;
        const char* rule;
    };
    // The rest of the path is literal text inside a regular expression, so ".", "+", "(", ")" and
    // "$" need a backslash. The non-recursive form ends in [^/]*$ and so matches bob/x but not
    // bob/sub/x.
    const Case cases[] = {
        // Every user's folder below the parent of the home folders.
        {"/home/ann", "/home/ann/.local/share/Trash", true, true,
         "7 file:///home/ R ^[^/]*/\\.local/share/Trash/.* final"},
        {"/home/ann/", "/home/ann/a.b+c (1)/x$y/", true, true,
         "7 file:///home/ R ^[^/]*/a\\.b\\+c \\(1\\)/x\\$y/.* final"},
        {"/home/ann/", "/home/ann/", false, true, "7 file:///home/ R ^[^/]*/[^/]*$ final"},
        {"/root/", "/root/.cache", true, true, "7 file:/// R ^[^/]*/\\.cache/.* final"},
        // Letter case counts: only that one folder.
        {"/home/Ann/", "/home/ann/.cache", true, true, "7 file:///home/ann/.cache/ final"},
        {"/home/ann/", "/home/ann/.cache", true, false, "7 file:///home/ann/.cache/ final"},
        {"", "/srv/data///", true, true, "7 file:///srv/data/ final"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SBuiltInFolders folders;
        // The profile is brought to the form makeBuiltInFolders delivers, with one slash at the
        // end, so rows may write it either way.
        folders.profile = withOneTrailingSlash(c.profile);
        CBackupRules rules(newList(), folders);
        rules.AddFolderExclusionRule(7, c.path, c.recursive, c.perUser, true);
        ASSERT_EQ(rules.GetRuleList()->getRuleCount(), 1);
        EXPECT_EQ(summary(*rules.GetRuleList()->getRule(0)), c.rule);
    }
}

TEST(BuiltInExclusions, RuleXmlIsWellFormedWhateverThePath) {
    // Holds the five characters that XML predefines entities for, plus spaces; the path has to
    // come through both URI encoding and XML escaping.
    const std::string awkward = "/srv/a&b <c> \"d\" 'e'/";
    const std::string texts[] = {
        exclusionRuleXml(5, false, "file:///tmp/", "", true),
        exclusionRuleXml(4, true, "file:/", "^[^/]*/[^/]*/System Volume Information/.*", false),
        exclusionRuleXml(6, false, bckprj::uriFromPath(awkward)->toString(), "", false),
        exclusionRuleXml(10, true, "file:///home/", "^[^/]*/x&y<z>\"/.*", true),
    };
    for (const std::string& xml : texts) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(xmllintComplaints(xml), "");
    }
    // The parsed rule keeps the folder exactly.
    SBuiltInFolders folders;
    CBackupRules rules(newList(), folders);
    rules.AddFolderExclusionRule(6, awkward, true, false, false);
    EXPECT_EQ(bckprj::pathFromUri(*rules.GetRuleList()->getRule(0)->getBaseUri()), awkward);
    // A check of the checker: a bare ampersand must be reported, since a helper that stayed silent
    // would let the loop above pass with anything.
    EXPECT_EQ(xmllintComplaints("<rule id=\"x\"\nbaseuri=\"a&b\"/>").empty(), false);
}

// A small tree with two users, in which each file probes one boundary: a .cache directly below
// each user and one a level deeper, an extension in capitals, and .tmpx, which merely begins like
// .tmp.
class RuleWalkTest : public ::testing::Test {
protected:
    RuleWalkTest() {
        for (const char* file :
             {"home/ann/doc.txt", "home/ann/.cache/c1", "home/bob/.cache/c2", "home/bob/notes.md",
              "home/bob/sub/.cache/kept", "home/ann/a.TMP", "home/ann/b.bak", "home/ann/c.tmpx"}) {
            fs::create_directories((dir.path / file).parent_path());
            tooltest::writeFile(dir.path / file, std::string("x"));
        }
    }

    // Delivers the enumerated files relative to the tree. URIs that end in a slash are folders and
    // are left out, and the result is sorted so that the expectations do not depend on the order
    // of the file system.
    std::vector<std::string> walk(const bckprj::IIncExcListGenerator& list) const {
        std::vector<std::string> delivered;
        const std::string prefix = bckprj::uriFromPath(dir.path.string())->toString() + "/";
        const vanto::P<bckprj::IURIEnum> uris = list.createUriEnum(nullptr, nullptr);
        // The enumerator stands before the first item, so next() has to succeed before the current
        // URI is read.
        while (uris->next()) {
            const std::string text = uris->getCurrentUri()->toString();
            if (!text.ends_with('/')) {
                delivered.push_back(text.substr(prefix.size()));
            }
        }
        std::ranges::sort(delivered);
        return delivered;
    }

    tooltest::TempDir dir{"bkruleswalk"};
};

TEST_F(RuleWalkTest, PerUserCacheRulesAndExtensionListsExcludeWhatTheySay) {
    SBuiltInFolderFacts facts;
    facts.home = (dir.path / "home/ann").string();
    SBuiltInFolders folders = makeBuiltInFolders(facts);
    CBackupRules rules(newList(), folders);
    const auto list = rules.GetRuleList();
    // The including rule is needed for the walk to deliver the tree's files; the cache rule is
    // added behind it and still takes its files out.
    addUserRule(*list, bckprj::uriFromPath((dir.path / "home").string() + "/")->toString(), true);
    rules.AddSpecialFolderExclusionRule(10, true, true);
    const std::vector<std::string> withoutCaches = {
        "home/ann/a.TMP",   "home/ann/b.bak",    "home/ann/c.tmpx",
        "home/ann/doc.txt", "home/bob/notes.md", "home/bob/sub/.cache/kept"};
    // Only ann's folder was named as home, yet bob/.cache/c2 is gone too, because the rule covers
    // each user's .cache. bob/sub/.cache/kept stays: the pattern allows a single component before
    // .cache.
    EXPECT_EQ(walk(*list), withoutCaches);

    // Extensions match without regard to case and only as whole extensions.
    const auto extensions = rules.MakeExtensionListRule({".tmp", ".bak"});
    ASSERT_TRUE(extensions);
    // With one user rule in front the index is 1, so the extension list lands between that rule
    // and the built-in one.
    list->insertRule(*extensions, rules.GetUserRuleInsertIndex());
    const std::vector<std::string> withoutExtensions = {
        "home/ann/c.tmpx", "home/ann/doc.txt", "home/bob/notes.md", "home/bob/sub/.cache/kept"};
    EXPECT_EQ(walk(*list), withoutExtensions);
}

TEST(ExtensionListRules, AnEmptyExtensionListMakesNoRule) {
    CBackupRules rules(newList(), {});
    // The fresh rule is complete except for its patterns. MakeExtensionListRule must not hand out
    // that state: a rule without patterns covers its whole base, as the folder rules do, and here
    // the base is file:/.
    const auto fresh = rules.CreateExtensionListRule();
    EXPECT_EQ(CBackupRules::GetRuleKind(*fresh), kExtensionListRuleKind);
    EXPECT_EQ(baseOf(*fresh), "file:/");
    EXPECT_FALSE(fresh->isIncluding());
    EXPECT_EQ(fresh->getFilter()->getPatternCount(), 0);

    EXPECT_FALSE(rules.MakeExtensionListRule({}));
    EXPECT_FALSE(rules.MakeExtensionListRule({"", "."}));
    // The lone dot is skipped without spoiling the rest, and the extensions keep their letter
    // case: .PNG becomes *.PNG.
    const auto rule = rules.MakeExtensionListRule({".jpg", ".", ".PNG"});
    ASSERT_TRUE(rule);
    EXPECT_EQ(summary(*rule), "1 file:/ W *.jpg W *.PNG");
    // Editing down to nothing leaves the rule as it was for the caller to remove.
    EXPECT_FALSE(CBackupRules::SetExtensionListPatterns(*rule, {"."}));
    EXPECT_EQ(summary(*rule), "1 file:/ W *.jpg W *.PNG");
    // On success the new patterns replace the old ones instead of being added to them.
    EXPECT_TRUE(CBackupRules::SetExtensionListPatterns(*rule, {".txt"}));
    EXPECT_EQ(summary(*rule), "1 file:/ W *.txt");
}

// A rule is simple when it says nothing beyond its folder and direction. A single wildcard *.*
// counts as no restriction, but the same text as a regular expression, or given twice, does not.
TEST(SimpleRules, OnlyPlainUserFolderRulesAreSimple) {
    struct Case {
        const char* name;
        void (*change)(bckprj::IIncExcListRule&);
        bool simple;
    };
    // The lambdas capture nothing and so convert to the plain function pointer in Case. Setting
    // the hidden mask to 0 ends simplicity, so 0 is not the same as leaving the mask untouched.
    const Case cases[] = {
        {"no pattern", [](bckprj::IIncExcListRule&) {}, true},
        {"*.*", [](bckprj::IIncExcListRule& r) { r.getFilter()->insertPattern("*.*", 1, -1); },
         true},
        {"*.txt", [](bckprj::IIncExcListRule& r) { r.getFilter()->insertPattern("*.txt", 1, -1); },
         false},
        {"regex *.*",
         [](bckprj::IIncExcListRule& r) { r.getFilter()->insertPattern("*.*", 2, -1); }, false},
        {"two patterns",
         [](bckprj::IIncExcListRule& r) {
             r.getFilter()->insertPattern("*.*", 1, -1);
             r.getFilter()->insertPattern("*.*", 1, -1);
         },
         false},
        {"size", [](bckprj::IIncExcListRule& r) { r.getFilter()->setSizeMax(100); }, false},
        {"modified", [](bckprj::IIncExcListRule& r) { r.getFilter()->setModifiedMin(5); }, false},
        {"hidden mask", [](bckprj::IIncExcListRule& r) { r.getFilter()->setHiddenMask(0); }, false},
        {"built-in id",
         [](bckprj::IIncExcListRule& r) { r.setId("tarnwellsuite.finalexc.profile"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = newList();
        const auto rule = addUserRule(*list, "file:///data/", true);
        c.change(*rule);
        EXPECT_EQ(CBackupRules::IsSimpleRule(*rule), c.simple);
    }
}

// Each case appends one new rule behind earlier ones and lists what is left, with + for including
// and - for excluding. Depending on the case, the new rule, earlier rules or both disappear.
TEST(SimpleRules, RedundantRulesAreRemoved) {
    struct SRule {
        const char* base;
        bool including;
        bool simple = true;
    };
    struct Case {
        const char* name;
        std::vector<SRule> earlier;
        SRule added;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"including below including parent",
         {{"file:///a/", true}},
         {"file:///a/b/", true},
         {"file:///a/ +"}},
        {"excluding below including parent stays",
         {{"file:///a/", true}},
         {"file:///a/b/", false},
         {"file:///a/ +", "file:///a/b/ -"}},
        {"including over excluding of the same folder removes both",
         {{"file:///a/", false}},
         {"file:///a/", true},
         {}},
        {"excluding over including of the same folder removes the earlier only",
         {{"file:///x/", true}, {"file:///a/", true}},
         {"file:///a/", false},
         {"file:///x/ +", "file:///a/ -"}},
        {"earlier rules inside the new folder go, the walk goes on",
         {{"file:///a/", true}, {"file:///b/c/", false}, {"file:///b/d/", true}},
         {"file:///b/", true},
         {"file:///a/ +", "file:///b/ +"}},
        {"a complex earlier rule is passed over",
         {{"file:///a/", true}, {"file:///a/b/", false, false}},
         {"file:///a/b/c/", true},
         {"file:///a/ +", "file:///a/b/ -"}},
        {"similar names are not within each other",
         {{"file:///ab/", true}},
         {"file:///a", true},
         {"file:///ab/ +", "file:///a +"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = newList();
        for (const SRule& rule : c.earlier) {
            const auto added = addUserRule(*list, rule.base, rule.including);
            if (!rule.simple) {
                // A *.txt pattern makes the rule more than a plain folder rule, which is what
                // takes it out of the comparison.
                added->getFilter()->insertPattern("*.txt", 1, -1);
            }
        }
        addUserRule(*list, c.added.base, c.added.including);
        // Rules behind the new one are never looked at.
        addUserRule(*list, "file:///a/b/c/d/", true);
        // The earlier rules were appended in order, so their number is the index of the new rule.
        CBackupRules::RemoveRedundantRules(*list, static_cast<int>(c.earlier.size()));
        std::vector<std::string> left;
        // Stops one short of the end, since the last entry is the rule placed behind the new one;
        // it is checked separately below.
        for (int i = 0; i + 1 < list->getRuleCount(); ++i) {
            const auto rule = list->getRule(i);
            left.push_back(baseOf(*rule) + (rule->isIncluding() ? " +" : " -"));
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(baseOf(*list->getRule(list->getRuleCount() - 1)), "file:///a/b/c/d/");
    }
}

TEST(RuleDescriptions, BuiltInRulesAreExplained) {
    CBackupRules rules(newList(), makeBuiltInFolders(annFacts()));
    rules.AddBuiltInExclusions();
    const auto list = rules.GetRuleList();
    std::map<int, std::string> firstOfKind;
    // Walking backwards lets rules nearer the front overwrite later ones, so the map ends up with
    // the first rule of each kind. For kind 5 that is the per-user rule based at /home, not /tmp
    // or /var/tmp.
    for (int i = list->getRuleCount() - 1; i >= 0; --i) {
        const auto rule = list->getRule(i);
        firstOfKind[CBackupRules::GetRuleKind(*rule)] = rules.DescribeRule(*rule);
    }
    const std::map<int, std::string> expected = {
        {2, "Excludes the file hibernate.sys in all root directories."},
        {3, "Excludes the file pagefile.sys in all root directories."},
        {4, "Excludes the files and folders that are in a System Volume Information folder."},
        {5, "Excludes all files that are in folders for temporary files (/home)."},
        {6, "Excludes folder '/usr' (files and subfolders)."},
        {7, "Excludes folder '/proc' (files and subfolders)."},
        // The suite's temporary folder lies outside the profile folders: one folder.
        {8, "Excludes folder '/tmp/tarnwell-1' (files and subfolders)."},
        {9, "Excludes folder '/var/cache' (files and subfolders)."},
        {10,
         "Excludes folder '.cache' of each user's profile folder. Also applies to its files "
         "and subfolders."},
        {13,
         "Excludes folder '.cache' of each user's profile folder. Also applies to its files "
         "and subfolders."},
        {16, "Excludes the file boot.ini in all root directories."},
        {17, "Excludes the file autoexec.bat in all root directories."},
        {18, "Excludes the file config.sys in all root directories."},
        {19, "Excludes the file io.sys in all root directories."},
        {20, "Excludes the file ntldr in all root directories."},
        {21, "Excludes the file ntdetect.com in all root directories."},
        {22, "Excludes the file command.com in all root directories."},
        {23, "Excludes the file msdos.sys in all root directories."},
        {24, "Excludes the burning engine log."},
        {25, "Excludes the file hiberfil.sys in all root directories."},
    };
    EXPECT_EQ(firstOfKind, expected);

    // User rules and kinds without a text have none; the profile rule has its own.
    const auto user = addUserRule(*list, "file:///home/ann/", true);
    EXPECT_EQ(rules.DescribeRule(*user), "");
    user->setId("tarnwellsuite.finalexc.profile");
    EXPECT_EQ(rules.DescribeRule(*user),
              "Excludes the files that are in the profile folder of each user.");
    user->setId("tarnwellsuite.finalexc.nethood");
    EXPECT_EQ(rules.DescribeRule(*user),
              "Excludes folder '' of each user's profile folder. Also "
              "applies to its files and subfolders.");
    user->setId("tarnwellsuite.finalexc.windows_folder");
    // Without recursion the same kind of rule gets a different sentence, limited to the files
    // directly in the folder.
    user->setIncludeRecursive(false);
    EXPECT_EQ(rules.DescribeRule(*user), "Excludes only the files in '/home/ann'.");
}

TEST(RuleDescriptions, ExtensionListsNameTheirTypeWhenAllAgree) {
    struct Case {
        std::vector<std::string> extensions;
        std::map<std::string, std::string> typeNames;
        const char* text;
    };
    // The type is named when the known type names agree without regard to case, in the spelling of
    // the first. An extension without a type name does not object: .x with .jpg still reads as
    // JPEG image. With differing names, or none known, just the extensions are listed.
    const std::vector<Case> cases = {
        {{".tmp", ".bak"},
         {{"*.tmp", "Temporary file"}, {"*.bak", "Backup file"}},
         "Exclude files with the extension(s): .tmp; .bak."},
        {{".jpg", ".JPEG"},
         {{"*.jpg", "JPEG image"}, {"*.JPEG", "jpeg IMAGE"}},
         "Exclude files of type: JPEG image ( .jpg; .JPEG )."},
        {{".x", ".jpg"},
         {{"*.jpg", "JPEG image"}},
         "Exclude files of type: JPEG image ( .x; .jpg )."},
        {{".x"}, {}, "Exclude files with the extension(s): .x."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBackupRules rules(newList(), {});
        // The source is asked for names of the form "*.ext", and an empty answer means that the
        // type is unknown. Capturing the row by reference works because the rules object ends with
        // the loop pass.
        rules.SetTypeNameSource([&](const std::string& name) {
            const auto it = c.typeNames.find(name);
            return it == c.typeNames.end() ? std::string() : it->second;
        });
        EXPECT_EQ(rules.DescribeRule(*rules.MakeExtensionListRule(c.extensions)), c.text);
    }

    // The desktop's own type names: one type for both, two types for a mixed list.
    CBackupRules desktop(newList(), {});
    EXPECT_EQ(desktop.DescribeRule(*desktop.MakeExtensionListRule({".png", ".PNG"})),
              "Exclude files of type: PNG image ( .png; .PNG ).");
    // This needs a type name for .txt that differs from the one for .png; an unknown .txt would
    // let the list read as PNG images.
    EXPECT_EQ(desktop.DescribeRule(*desktop.MakeExtensionListRule({".png", ".txt"})),
              "Exclude files with the extension(s): .png; .txt.");
}

}  // namespace

namespace {

// This machine's folders: every built-in rule parses, and a file in a temporary folder is left
// out of a backup that includes the folder, also when it is reached through a link from a
// folder that is backed up (one below the working folder, unless that is excluded itself).
TEST(BuiltInExclusions, ThisMachinesTemporaryFoldersStayOut) {
    const tooltest::TempDir temporary{"bkrulestmp"};
    tooltest::writeFile(temporary.path / "scratch.txt", std::string("x"));
    const SBuiltInFolderFacts facts = currentBuiltInFolderFacts(temporary.path.string());
    const SBuiltInFolders folders = makeBuiltInFolders(facts);
    EXPECT_EQ(folders.profile, withOneTrailingSlash(facts.home));
    CBackupRules rules(newList(), folders);
    rules.AddBuiltInExclusions();
    const auto list = rules.GetRuleList();
    // The exact number depends on the machine, for example on its library folders, so only a lower
    // bound is checked.
    EXPECT_GE(list->getRuleCount(), 25);

    const std::string working = withOneTrailingSlash(fs::current_path().string());
    for (const SBuiltInFolder& folder : folders.folders) {
        // Both paths end in a slash, so /usr/ does not match a working folder such as /usrdata/.
        // Inside an excluded folder kept.txt would be left out too, and the final check could not
        // hold. The skip comes before anything is created there.
        if (working.starts_with(folder.path)) {
            GTEST_SKIP() << "the working folder lies in the excluded " << folder.path;
        }
    }
    const fs::path elsewhere = fs::current_path() / "bkrules-data";
    // The folder has a fixed name, so remains of an interrupted run are cleared first; an existing
    // link would make creating it again fail.
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(temporary.path, elsewhere / "link");
    tooltest::writeFile(elsewhere / "kept.txt", std::string("x"));
    const std::string data = bckprj::uriFromPath(elsewhere.string())->toString() + "/";
    // Both rules go in at index 0, ahead of the built-in ones. scratch.txt is thus offered twice,
    // directly and through the link, and has to be left out both times.
    addUserRule(*list, bckprj::uriFromPath(temporary.path.string())->toString() + "/", true, 0);
    addUserRule(*list, data, true, 0);
    std::vector<std::string> delivered;
    const vanto::P<bckprj::IURIEnum> uris = list->createUriEnum(nullptr, nullptr);
    while (uris->next()) {
        delivered.push_back(uris->getCurrentUri()->toString());
    }
    // Runs after the enumeration has ended, as that still reads the folder. remove_all deletes the
    // link itself and does not follow it into the temporary folder.
    fs::remove_all(elsewhere);
    // Nothing is filtered out here, so a delivered folder URI would fail the check just like
    // scratch.txt.
    EXPECT_EQ(delivered, std::vector<std::string>{data + "kept.txt"});
}

}  // namespace
