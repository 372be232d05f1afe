/*
 * Checks the help table, the resolving of topics and what is finally opened. The fixture builds a
 * help folder on disk and puts a script named xdg-open first on PATH, so a test can call ShowTopic
 * and read from a file which arguments reached the desktop opener. Debug lines and message box
 * calls are collected beside it and show which way a topic took. The opener's record is waited
 * for, so tests expecting an opening poll for the file, and those expecting none wait a short
 * fixed time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/help/HelpTopics.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/win32/DebugOutput.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

std::string narrow(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// A help folder of the current language beside its ".chm" name, and an "xdg-open" first on
// PATH that records its arguments (their number, then one a line).
class HelpTopicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(folder.path());
        fs::create_directories(root / "lang" / "tarnwellsuite-en-US");
        std::ofstream(root / "lang" / "tarnwellsuite-en-US" / "rip_ripstatus.htm")
            << "<html><body>Ripping status</body></html>";
        std::ofstream(root / "lang" / "tarnwellsuite-en-US" / "index.htm") << "<html></html>";
        helpFile = wide((root / "lang" / "tarnwellsuite-en-US.chm").string());
        fs::create_directories(root / "bin");
        log = root / "opened.txt";
        const fs::path opener = root / "bin" / "xdg-open";
        // The record is written under another name and then moved into place, so opened() cannot
        // see the file before it is complete. The argument count comes first and would reveal a
        // path split at its spaces.
        std::ofstream(opener) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; "
                                 "done; } > '"
                              << log.string() << ".part' && mv '" << log.string() << ".part' '"
                              << log.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        // Kept so that TearDown can put it back; the environment belongs to the whole test process
        // and would carry over into later tests.
        const char* const path = std::getenv("PATH");
        oldPath = path ? path : "/usr/bin:/bin";
        ::setenv("PATH", ((root / "bin").string() + ":" + oldPath).c_str(), 1);
        // The handler refers to this fixture, which is why TearDown removes it before the fixture
        // is destroyed.
        vanto::win32::setDebugOutputHandler(
            [this](const vanto::String& line) { debugLines.push_back(line.toStdString()); });
        // The order matters: Fill copies the help file's name into the entries.
        topics.SetHelpFile(helpFile);
        topics.Fill();
    }
    void TearDown() override {
        vanto::win32::setDebugOutputHandler({});
        ::setenv("PATH", oldPath.c_str(), 1);
    }

    // The opener's record, waiting for it; empty when it never comes within the wait.
    std::string opened(std::chrono::milliseconds wait = 5000ms) {
        const auto end = std::chrono::steady_clock::now() + wait;
        // Existence is enough of a signal, because the script moves a finished file here.
        while (!fs::exists(log) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    support_test::FakeApp app;
    support_test::TemporaryFolder folder;
    fs::path root;
    fs::path log;
    std::u16string helpFile;
    std::string oldPath;
    std::vector<std::string> debugLines;
    // Read through the query at each HasTopic call, so a bit inserted in the middle of a test
    // takes effect at once.
    std::set<std::uint32_t> features;
    CHelpTopics topics{[this](std::uint32_t bit) { return features.count(bit) != 0; }};
};

TEST_F(HelpTopicsTest, TheBuiltInTableHasEveryIdOnceOverItsPages) {
    std::set<std::int32_t> ids;
    std::set<std::u16string> pages;
    for (const auto& [id, page] : topics.Entries()) {
        // insert reports false for an id seen before, which would mean an entry that ResolveTopic
        // never reaches.
        EXPECT_TRUE(ids.insert(id).second) << id;
        ASSERT_EQ(page.rfind(helpFile + u"::/", 0), 0u) << narrow(page);
        pages.insert(page);
    }
    // Both counts follow the built-in table and change with it: 129 ids lead to 69 different
    // pages.
    EXPECT_EQ(ids.size(), 129u);
    EXPECT_EQ(pages.size(), 69u);
    EXPECT_EQ(topics.Entries().front().first, 0);
    EXPECT_EQ(topics.Entries().back().first, 210400);
    // Filling again starts from an empty table.
    topics.Fill();
    // Still 129 and not 258.
    EXPECT_EQ(topics.Entries().size(), 129u);
}

TEST_F(HelpTopicsTest, TopicsResolveToPagesOfTheHelpFile) {
    const std::string file = narrow(helpFile);
    // The cases cover ids with and without an entry, digits followed by other text, no digits at
    // all (id 0), a number beyond 32 bits, and named pages with and without the separator.
    const struct {
        const char16_t* topic;
        std::string path;  // empty: nothing is opened
    } cases[] = {
        {u"#120400", file + "::/rip_ripstatus.htm"},
        {u"#150000", file + "::/settings_general_Options.htm"},
        {u"#560", file + "::/bd_AutoStartSimplePage"},
        {u"#10670", file + "::/bd_writeimagestatus.htm"},
        {u"#150000abc", file + "::/settings_general_Options.htm"},
        {u"#", file + "::/proginf.htm"},
        {u"#x", file + "::/proginf.htm"},
        {u"#999999", ""},
        {u"#99999999999999", ""},
        {u"", ""},
        {u"index.htm", file + "::/index.htm"},
        {u"::/index.htm", file + "::/index.htm"},
        {u"sub/page.htm#part", file + "::/sub/page.htm#part"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(topics.ResolveTopic(c.topic)), c.path) << narrow(c.topic);
    }
}

TEST(HelpTopics, CompiledHelpIsRecognisedInAnyCase) {
    // The separator alone is not enough, as the ".pdf" case shows; it takes ".chm" before it or
    // one of the two prefixes, and the prefix needs no ".chm" at all.
    const struct {
        const char16_t* path;
        bool compiled;
    } cases[] = {
        {u"/usr/share/help/manual.chm::/index.htm", true},
        {u"/usr/share/help/MANUAL.CHM::/index.htm", true},
        {u"ms-its:/h/manual::/index.htm", true},
        {u"MK:@MSITStore:/h/manual.chm", true},
        {u".chm::/index.htm", false},
        {u"/usr/share/help/manual.pdf::/index.htm", false},
        {u"https://example.org/help.htm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CHelpTopics::IsCompiledHelpPath(c.path), c.compiled) << narrow(c.path);
    }
}

TEST_F(HelpTopicsTest, TopicsAreOfferedOnlyWithAHelpFile) {
    EXPECT_TRUE(topics.HasTopic(0));
    EXPECT_TRUE(topics.HasTopic(150000));
    EXPECT_FALSE(topics.HasTopic(150001));
    // Feature 19 hides id 0 only; id 600 below is still offered.
    features.insert(19);
    EXPECT_FALSE(topics.HasTopic(0));
    EXPECT_TRUE(topics.HasTopic(600));
    CHelpTopics none;
    EXPECT_FALSE(none.HasTopic(600));
    none.SetHelpFile(u"");
    // Fill does create entries here, so the answers below come from the empty help file and not
    // from an empty table.
    none.Fill();
    for (const std::int32_t id : {0, 600, 120400}) {
        EXPECT_FALSE(none.HasTopic(id)) << id;
    }
}

TEST_F(HelpTopicsTest, AContextIdOpensItsPageOfTheHelpFolder) {
    topics.ShowTopic(u"#120400");
    // The path "tarnwellsuite-en-US.chm::/rip_ripstatus.htm" arrives as the file address of the
    // page in the folder of the same name, in a single argument.
    EXPECT_EQ(opened(), "1\nfile://" + (root / "lang" / "tarnwellsuite-en-US").string() +
                            "/rip_ripstatus.htm\n");
    EXPECT_EQ(debugLines, std::vector<std::string>{"HelpTopic called: rip_ripstatus.htm\n"});
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(HelpTopicsTest, AHelpFileNamedInCapitalsIsStillCompiledHelp) {
    // The folder has to carry the help file's name without its extension, so it is renamed along
    // with it.
    fs::rename(root / "lang" / "tarnwellsuite-en-US", root / "lang" / "TARNWELL");
    topics.SetHelpFile(wide((root / "lang" / "TARNWELL.CHM").string()));
    topics.Fill();
    topics.ShowTopic(u"::/index.htm");
    EXPECT_EQ(opened(), "1\nfile://" + (root / "lang" / "TARNWELL").string() + "/index.htm\n");
}

TEST_F(HelpTopicsTest, AnUnknownIdOrEmptyTopicDoesNothing) {
    topics.ShowTopic(u"#999999");
    topics.ShowTopic(u"");
    // Nothing is going to appear, so this waits out the full 300 ms; the default wait would cost
    // five seconds.
    EXPECT_EQ(opened(300ms), "");
    // Both opening methods write a debug line first, so an empty list shows that neither was
    // entered.
    EXPECT_TRUE(debugLines.empty());
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(HelpTopicsTest, WithoutAHelpFileEveryTopicGivesTheMessage) {
    topics.SetHelpFile(u"");
    // The id now resolves to "::/rip_ripstatus.htm", which is not empty; the message appears
    // because ShowTopic tests the help file first.
    topics.Fill();
    topics.ShowTopic(u"#120400");
    topics.ShowTopic(u"index.htm");
    ASSERT_EQ(app.messages.size(), 2u);
    for (const auto& message : app.messages) {
        EXPECT_EQ(narrow(message.text), "There is no help available for this program.");
        EXPECT_EQ(message.style, kMessageIconInformation);
    }
    EXPECT_EQ(opened(300ms), "");
}

TEST_F(HelpTopicsTest, OtherHelpFilesGoToTheDesktopAsOneArgument) {
    // The name holds a space and a shell substitution, and its ".pdf" ending keeps it from being
    // taken for compiled help.
    const std::string manual = (root / "manual $(touch x).pdf").string();
    topics.SetHelpFile(wide(manual));
    topics.Fill();
    topics.ShowTopic(u"#120400");
    EXPECT_EQ(opened(), "1\n" + manual + "::/rip_ripstatus.htm\n");
    // This way the debug line carries the whole path, unlike the page alone for compiled help.
    EXPECT_EQ(debugLines,
              std::vector<std::string>{"HelpTopic called: " + manual + "::/rip_ripstatus.htm\n"});
    // A shell on the way would have run the substitution and left a file x in the current
    // directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

}  // namespace
