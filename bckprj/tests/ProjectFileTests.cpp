#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bckprj/Errors.h"
#include "bckprj/ProjectDates.h"
#include "bckprj/ProjectXml.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace bckprj {
namespace {

vanto::P<IProject> newProject() {
    const vanto::P<IGenerator> generator = createGenerator(kProjectGenerator);
    return vanto::P<IProject>(dynamic_cast<IProject*>(generator.get()));
}

vanto::P<IIncExcListGenerator> newList(const std::string& id) {
    const vanto::P<IGenerator> generator = createGenerator(kIncExcListGenerator);
    vanto::P<IIncExcListGenerator> list(dynamic_cast<IIncExcListGenerator*>(generator.get()));
    list->setId(id);
    return list;
}

vanto::P<IIncExcListRule> addRule(IIncExcListGenerator& list, const std::string& id) {
    const vanto::P<IIncExcListRule> rule = list.createRule();
    rule->setId(id);
    list.insertRule(*rule, -1);
    return rule;
}

vanto::P<IIncExcListGenerator> listOf(const IProject& project, std::int32_t index) {
    const vanto::P<IGenerator> generator = project.getGenerator(index);
    return vanto::P<IIncExcListGenerator>(dynamic_cast<IIncExcListGenerator*>(generator.get()));
}

// Every setting of every rule of every list, as text, to compare projects.
std::string describe(const IProject& project) {
    std::string text = project.getId() + "|" + project.getName() + "\n";
    for (std::int32_t l = 0; l < project.getGeneratorCount(); ++l) {
        const auto list = listOf(project, l);
        if (!list) {
            text +=
                "generator of type " + std::to_string(project.getGenerator(l)->getType()) + "\n";
            continue;
        }
        text += "list " + list->getId() + "\n";
        for (std::int32_t r = 0; r < list->getRuleCount(); ++r) {
            const auto rule = list->getRule(r);
            const auto f = rule->getFilter();
            const auto base = f->getBaseUri();
            text += "rule " + rule->getId() + " " + std::to_string(rule->isIncludeRecursive()) +
                    std::to_string(f->isIncluding()) + std::to_string(f->getMatchFinalUris()) +
                    " " + (base ? base->toString() : "-") + " masks";
            for (const std::int32_t mask :
                 {f->getFolderMask(), f->getHiddenMask(), f->getArchivedMask(), f->getSystemMask(),
                  f->getReadonlyMask(), f->getSymlinkMask()}) {
                text += " " + std::to_string(mask);
            }
            for (const std::uint64_t value :
                 {f->getSizeMin(), f->getSizeMax(), f->getAccessedMin(), f->getAccessedMax(),
                  f->getModifiedMin(), f->getModifiedMax(), f->getCreatedMin(),
                  f->getCreatedMax()}) {
                text += " " + std::to_string(value);
            }
            for (std::int32_t p = 0; p < f->getPatternCount(); ++p) {
                text += " [" + std::to_string(f->getPatternType(p)) + ":" +
                        f->getPatternExpression(p) + "]";
            }
            text += "\n";
        }
    }
    return text;
}

// 2015-06-30 12:00:00 UTC as a file time.
constexpr std::uint64_t kJune2015 = 130'801'392'000'000'000ull;

vanto::P<IProject> fullProject() {
    const auto project = newProject();
    project->setId("{0F1E2D3C-0000-4000-8000-000000000001}");
    project->setName("Quote \" amp & lf \n tab \t lt < apos ' entity &#x41; \xc3\xa4\xe2\x82\xac");
    const auto first = newList("list-1");
    const auto inc = addRule(*first, "inc");
    inc->getFilter()->setBaseUri(createUri("file:///home/u/Dokumente & Co/").get());
    inc->getFilter()->insertPattern("*.txt", kWildcardPattern, -1);
    inc->getFilter()->insertPattern("^a&b<c>\"'$", kRegexPattern, -1);
    inc->getFilter()->setSizeMin(1);
    inc->getFilter()->setSizeMax(0);
    inc->getFilter()->setModifiedMin(kJune2015);
    inc->getFilter()->setCreatedMax(kJune2015 + 10'000'000);
    inc->getFilter()->setAccessedMax(1ull << 63);  // no calendar date: written empty
    inc->getFilter()->setHiddenMask(0);
    inc->getFilter()->setFolderMask(1);
    const auto exc = addRule(*first, "exc");
    exc->setIncludeRecursive(false);
    exc->getFilter()->setIncluding(false);
    exc->getFilter()->setBaseUri(createUri("file:///home/u/tmp/").get());
    exc->getFilter()->setSizeMin(static_cast<std::uint64_t>(-5));
    addRule(*first, "defaults");
    project->insertGenerator(*first, -1);
    const auto nested = newProject();
    nested->insertGenerator(*newList("inside"), -1);
    project->insertGenerator(*nested, -1);
    project->insertGenerator(*newList("empty"), -1);
    return project;
}

TEST(ProjectFile, WritesTheDocumentedLayout) {
    const auto project = newProject();
    project->setId("p");
    project->setName("n");
    const auto list = newList("l");
    const auto rule = addRule(*list, "r");
    rule->getFilter()->setBaseUri(createUri("file:///d/").get());
    rule->getFilter()->setSizeMax(0);
    rule->getFilter()->insertPattern("*.tmp", kWildcardPattern, -1);
    project->insertGenerator(*list, -1);
    EXPECT_EQ(writeProjectXml(*project),
              "<backupproject fileversion=\"1.1\" readversion=\"1.0\"\n"
              "id=\"p\"\n"
              "name=\"n\"\n"
              ">\n"
              "<incexclist\n"
              "id=\"l\">\n"
              "<rule \n"
              "id=\"r\"\n"
              "\tincluding=\"true\"\n"
              "\tincluderecursive=\"true\"\n"
              "\tbaseuri=\"file:///d/\"\n"
              "\tfolderMask=\"\"\n"
              "\thiddenMask=\"\"\n"
              "\tarchivedMask=\"\"\n"
              "\tsystemMask=\"\"\n"
              "\treadonlyMask=\"\"\n"
              "\tsymlinkMask=\"\"\n"
              "\tsizeMin=\"\" sizeMax=\"0\"\n"
              "\taccessedMin=\"\" accessedMax=\"\"\n"
              "\tmodifiedMin=\"\" modifiedMax=\"\"\n"
              "\tcreatedMin=\"\" createdMax=\"\"\n"
              " >\n"
              "\t<pattern type=\"wildcard\" expression=\"*.tmp\"  />\n"
              "</rule>\n"
              "\n"
              "</incexclist>\n"
              "\n"
              "</backupproject>\n");
}

TEST(ProjectFile, ProjectsReadBackEqualAndAreWellFormed) {
    const tooltest::TempDir dir("bckprjxml");
    const bool haveXmllint = tooltest::haveTools({"xmllint"});
    const auto full = fullProject();
    const auto finalUris = newProject();
    const auto l1 = newList("a");
    addRule(*l1, "f")->getFilter()->setMatchFinalUris(true);
    finalUris->insertGenerator(*l1, -1);
    const auto symlinks = newProject();
    const auto l2 = newList("b");
    addRule(*l2, "s")->getFilter()->setSymlinkMask(0);
    symlinks->insertGenerator(*l2, -1);
    struct Case {
        const char* name;
        vanto::P<IProject> project;
        const char* readVersion;
    };
    const Case cases[] = {{"empty", newProject(), "1.0"},
                          {"full", full, "1.0"},
                          {"final", finalUris, "1.1"},
                          {"symlink", symlinks, "1.1"}};
    for (const Case& c : cases) {
        const std::string bytes = writeProjectXml(*c.project);
        EXPECT_NE(bytes.find(std::string("readversion=\"") + c.readVersion + "\""),
                  std::string::npos)
            << c.name;
        if (haveXmllint) {
            const auto file = dir.path / (std::string(c.name) + ".xml");
            tooltest::writeFile(file, bytes);
            EXPECT_EQ(tooltest::run("xmllint --noout " + tooltest::quote(file)), 0) << c.name;
        }
        const vanto::P<IProject> read = readProjectXml(bytes);
        EXPECT_EQ(writeProjectXml(*read), bytes) << c.name;
    }

    const vanto::P<IProject> read = readProjectXml(writeProjectXml(*full));
    // The nested project is not written; its place goes to the next list.
    const auto expected = newProject();
    expected->setId(full->getId());
    expected->setName(full->getName());
    expected->insertGenerator(*listOf(*full, 0), -1);
    expected->insertGenerator(*listOf(*full, 2), -1);
    // A limit without a calendar date is written empty and reads as its side's default.
    listOf(*expected, 0)->getRule(0)->getFilter()->setAccessedMax(~0ull);
    EXPECT_EQ(describe(*read), describe(*expected));
    EXPECT_EQ(read->getName(), full->getName());
    EXPECT_NE(read->getName().find("entity &#x41; "), std::string::npos);
}

TEST(ProjectFile, ReadingAcceptsAndRejects) {
    const std::string head = "<backupproject fileversion=\"1.1\" readversion=\"1.0\">";
    const auto ruleFile = [&](const std::string& attributes, const std::string& body = "") {
        return head + "<incexclist id=\"l\"><rule id=\"r\" " + attributes + ">" + body +
               "</rule></incexclist></backupproject>";
    };
    const auto firstFilter = [](const vanto::P<IProject>& project) {
        return listOf(*project, 0)->getRule(0)->getFilter();
    };
    struct Case {
        std::string text;
        enum { kReads, kSyntax, kTooHigh } outcome;
    };
    const std::vector<Case> cases = {
        {"<backupproject readversion=\"1.2\"/>", Case::kTooHigh},
        {"<backupproject fileversion=\"1.1\"/>", Case::kSyntax},
        {"<backupproject readversion=\"x\"/>", Case::kSyntax},
        {"<BackupProject readversion=\"1.0\"/>", Case::kSyntax},
        {"<backupproject readversion=\"1.0\">", Case::kSyntax},
        {"", Case::kSyntax},
        {"<backupproject readversion=\"1.1\"><other/><incexclist/></backupproject>", Case::kReads},
        {ruleFile("folderMask=\"yes\""), Case::kSyntax},
        {ruleFile("including=\"TRUE\""), Case::kSyntax},
        {ruleFile("includerecursive=\"1\""), Case::kSyntax},
        {ruleFile("matchfinaluris=\"no\""), Case::kSyntax},
        {ruleFile("sizeMin=\"abc\""), Case::kSyntax},
        {ruleFile("createdMin=\"2015-13-01 00:00:00\""), Case::kSyntax},
        {ruleFile("createdMin=\"-1-01-01 00:00:00\""), Case::kSyntax},
        {ruleFile("createdMin=\"2015-06-30\""), Case::kSyntax},
        {ruleFile("", "<pattern type=\"\" expression=\"x\"/>"), Case::kSyntax},
        {ruleFile("", "<pattern expression=\"x\"/>"), Case::kSyntax},
        {ruleFile("", "<pattern type=\"regex\"/>"), Case::kSyntax},
        {ruleFile("", "<other/><pattern type=\"regex\" expression=\"x\"/>"), Case::kReads},
    };
    for (const Case& c : cases) {
        switch (c.outcome) {
            case Case::kReads:
                EXPECT_NO_THROW(readProjectXml(c.text)) << c.text;
                break;
            case Case::kTooHigh:
                EXPECT_THROW(readProjectXml(c.text), CVersionTooHigh) << c.text;
                break;
            case Case::kSyntax:
                try {
                    readProjectXml(c.text);
                    ADD_FAILURE() << "read: " << c.text;
                } catch (const CInvalidString& error) {
                    EXPECT_EQ(error.getReason(), kSyntaxError) << c.text;
                    EXPECT_STREQ(error.what(), "Syntax error found.");
                }
                break;
        }
    }
    const auto defaults = firstFilter(readProjectXml(ruleFile("")));
    EXPECT_TRUE(listOf(*readProjectXml(ruleFile("")), 0)->getRule(0)->isIncludeRecursive());
    EXPECT_FALSE(listOf(*readProjectXml(ruleFile("includerecursive=\"false\"")), 0)
                     ->getRule(0)
                     ->isIncludeRecursive());
    EXPECT_EQ(defaults->getFolderMask(), -1);
    EXPECT_EQ(defaults->getBaseUri().get(), nullptr);
    const auto masks = firstFilter(
        readProjectXml(ruleFile("folderMask=\"\" hiddenMask=\"true\" systemMask=\"false\" "
                                "sizeMin=\"\" sizeMax=\"\"")));
    EXPECT_EQ(masks->getFolderMask(), -1);
    EXPECT_EQ(masks->getHiddenMask(), 1);
    EXPECT_EQ(masks->getSystemMask(), 0);
    EXPECT_EQ(masks->getSizeMin(), 0u);
    EXPECT_EQ(masks->getSizeMax(), ~0ull);
    const auto patterns = firstFilter(readProjectXml(
        ruleFile("", "<pattern type=\"wildcard\" expression=\"a&amp;#x41;&#x41;\"/>")));
    EXPECT_EQ(patterns->getPatternExpression(0), "a&#x41;A");
}

TEST(ProjectFile, DatesAreUtcToTheSecond) {
    EXPECT_EQ(formatProjectDate(kJune2015), "2015-06-30 12:00:00");
    EXPECT_EQ(formatProjectDate(kJune2015 + 9'999'999), "2015-06-30 12:00:00");
    EXPECT_EQ(formatProjectDate(0), "1601-01-01 00:00:00");
    EXPECT_EQ(formatProjectDate(0x7FFFFFFFFFFFFFFFull), "30828-09-14 02:48:05");
    EXPECT_EQ(formatProjectDate(0x8000000000000000ull), "");
    struct Case {
        const char* text;
        std::uint64_t fileTime;
    };
    const Case cases[] = {
        {"2015-06-30 12:00:00", kJune2015}, {"2015-06-30T12:00:00", kJune2015},
        {"2015-00-30 12:00:00", 0},         {"2015-06-00 12:00:00", 0},
        {"2015-02-30 12:00:00", 0},         {"2015-06-30 24:00:00", 0},
        {"2015-06-30 12:60:00", 0},         {"2015-06-30 12:00:60", 0},
        {"1600-12-31 23:59:59", 0},         {"1601-01-01 00:00:01", 10'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseProjectDate(c.text), c.fileTime) << c.text;
    }
    for (const char* bad : {"2015-13-01 00:00:00", "2015-06-32 00:00:00", "2015-06-30 25:00:00",
                            "2015-06-30 12:61:00", "2015-06-30 12:00:61", "x"}) {
        EXPECT_THROW(parseProjectDate(bad), CInvalidString) << bad;
    }
}

TEST(ProjectFile, SingleRulesFromXmlText) {
    const auto list = newList("l");
    const vanto::P<IIncExcListRule> rule =
        parseRuleXml(*list,
                     "<rule id=\"tarnwellsuite.finalexc.extensionlist\" includerecursive=\"true\" "
                     "including=\"false\" baseuri=\"file:/\"><pattern type=\"wildcard\" "
                     "expression=\"*.tmp\"/></rule>");
    EXPECT_EQ(rule->getId(), "tarnwellsuite.finalexc.extensionlist");
    EXPECT_FALSE(rule->isIncluding());
    EXPECT_EQ(rule->getBaseUri()->toString(), "file:/");
    EXPECT_EQ(list->getRuleCount(), 0);
    EXPECT_THROW(parseRuleXml(*list, "<pattern/>"), CInvalidString);
    EXPECT_THROW(parseRuleXml(*list, "<rule including=\"maybe\"/>"), CInvalidString);
    EXPECT_THROW(parseRuleXml(*list, "<rule"), CInvalidString);
}

TEST(ProjectModel, ClonesAndEnumerations) {
    const auto project = fullProject();
    const vanto::P<IGenerator> copy = project->clone();
    const auto* cloned = dynamic_cast<IProject*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(describe(*cloned), describe(*project));
    EXPECT_NE(listOf(*cloned, 0).get(), listOf(*project, 0).get());
    EXPECT_EQ(listOf(*cloned, 0)->getRule(0).get(), listOf(*project, 0)->getRule(0).get());
    project->removeGenerator(0);
    EXPECT_EQ(project->getGeneratorCount(), 2);
    EXPECT_EQ(cloned->getGeneratorCount(), 3);
    project->clearGenerators();
    EXPECT_FALSE(project->createUriEnum(nullptr, nullptr)->next());
}

}  // namespace
}  // namespace bckprj
