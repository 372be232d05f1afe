#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/win32/HelpManager.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;

TEST(Help, TopicsMapToPagesOfTheManual) {
    const struct {
        const char* topic;  // nullptr: the null text
        const char* page;
    } cases[] = {
        {"setup.general/step1", "setup_general_step1.htm"},
        {"page#anchor", "page.htm#anchor"},
        {"a.b#c.d", "a_b.htm#c_d"},
        {"x#y#z", "x.htm#y#z"},
        {"", ".htm"},
        {nullptr, "index.htm"},
    };
    for (const auto& c : cases) {
        const String topic = c.topic ? String(c.topic) : String(null);
        EXPECT_EQ(CChmHelp::pageOfTopic(topic).toStdString(), c.page)
            << (c.topic ? c.topic : "(null)");
    }
}

TEST(Help, OnlyChmFilesInAnyCaseGetAHelpObject) {
    const P<IHelpManager> manager = globalObject<IHelpManager>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->createHelp(CURI(String("file:///opt/app/manual.chm"))));
    EXPECT_TRUE(manager->createHelp(CURI(String("file:///opt/app/MANUAL.CHM"))));
    EXPECT_FALSE(manager->createHelp(CURI(String("file:///opt/app/manual.pdf"))));
    EXPECT_FALSE(manager->createHelp(CURI(String("file:///opt/app/manual"))));
}

class HelpFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vanto-help-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directory(folder + "/my manual");
        std::ofstream(folder + "/my manual/index.htm") << "<html></html>";
        // The opener writes the number of its arguments and each of them, one a line.
        opener = folder + "/opener";
        log = folder + "/opened.txt";
        std::ofstream(opener) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; "
                                 "done; } > '"
                              << log << ".part' && mv '" << log << ".part' '" << log << "'\n";
        ::chmod(opener.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The opener's record, waiting for it to appear; empty when it never does.
    std::string opened() {
        for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string opener;
    std::string log;
};

TEST_F(HelpFolder, ATopicOpensItsPageAsOneArgumentWithoutAShell) {
    const std::string fileUri = "file://" + folder + "/my%20manual.chm";
    const P<CChmHelp> help = newObject<CChmHelp>(CURI(String(fileUri.c_str())), opener);
    EXPECT_EQ(help->getPagesFolder().toStdString(), folder + "/my manual/");
    help->showTopic(String("setup.general/step1#$(touch x) \"q\""));
    EXPECT_EQ(opened(),
              "1\nfile://" + folder + "/my%20manual/setup_general_step1.htm#$(touch x) \"q\"\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/x"));
}

TEST_F(HelpFolder, WithoutATopicTheFirstPageOpens) {
    const std::string fileUri = "file://" + folder + "/my%20manual.chm";
    newObject<CChmHelp>(CURI(String(fileUri.c_str())), opener)->showTopic(String(null));
    EXPECT_EQ(opened(), "1\nfile://" + folder + "/my%20manual/index.htm\n");
}

TEST_F(HelpFolder, AManualWithoutPagesShowsNothing) {
    const std::string fileUri = "file://" + folder + "/other.chm";
    const P<CChmHelp> help = newObject<CChmHelp>(CURI(String(fileUri.c_str())), opener);
    EXPECT_TRUE(help->getTopicAddress(String("page")).isNull());
    help->showTopic(String("page"));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(log));
    // Nor does a help file that is not a local file.
    EXPECT_TRUE(newObject<CChmHelp>(CURI(String("http://example.org/manual.chm")), opener)
                    ->getTopicAddress(String("page"))
                    .isNull());
}

}  // namespace
}  // namespace vanto::win32
