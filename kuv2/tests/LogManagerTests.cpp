/*
 * Checks which messages the log manager keeps, how the printed XML looks and that it stays well
 * formed under concurrent use. The tests write through the logging calls and read everything back
 * as one printed document. Depending on what matters, that text is compared literally, parsed with
 * TinyXML to count the entries, or handed to xmllint. Each test makes a new manager, so levels and
 * entries do not carry over.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <thread>

#include "TestObjects.h"
#include "ToolSupport.h"
#include "kuv2/LogManager.h"

namespace kuv2::testing {
namespace {

// An empty log prints as a null string; it is turned into a visible marker so that the tests can
// compare it like other text.
std::string printed(common::ILogManager& log) {
    const vanto::String text = log.getLog();
    // The qualified name is needed because the local variable text hides the function.
    return text.isNull() ? "<null>" : kuv2::testing::text(text);
}

int entryCount(common::ILogManager& log) {
    TiXmlDocument document;
    document.Parse(printed(log).c_str());
    int count = 0;
    // A text without a root element gives 0 instead of a null access.
    for (const TiXmlElement* entry = document.RootElement()
                                         ? document.RootElement()->FirstChildElement("logentry")
                                         : nullptr;
         entry; entry = entry->NextSiblingElement("logentry")) {
        ++count;
    }
    return count;
}

TEST(MediaLogManagerTest, LevelsDecideWhatIsKeptAndHowItIsNamed) {
    // A message is kept when its level is not above the current one: 2 passes at 2, while 3 is
    // dropped. Levels 0 to 3 have names; -1 and 4 are recorded as "unknown" if they pass.
    struct Case {
        std::int32_t current;
        std::int32_t level;
        const char* recordedAs;  // null: dropped
    } cases[] = {
        {2, 0, "error"},    {2, 1, "warning"}, {2, 2, "info"},    {2, 3, nullptr}, {0, 1, nullptr},
        {0, -1, "unknown"}, {3, 4, nullptr},   {4, 4, "unknown"}, {3, 3, "debug"},
    };
    for (const Case& c : cases) {
        auto log = vanto::newObject<common::CLogManager>(u"log");
        log->setLogLevel(c.current);
        log->log(c.level, u"message");
        const std::string text = printed(*log);
        if (!c.recordedAs) {
            EXPECT_EQ(text, "<null>") << c.current << "/" << c.level;
        } else {
            EXPECT_NE(text.find(std::string("level=\"") + c.recordedAs + "\""), std::string::npos)
                << c.current << "/" << c.level << ": " << text;
        }
    }
    EXPECT_EQ(vanto::newObject<common::CLogManager>(u"log")->getLogLevel(), 2);
}

TEST(MediaLogManagerTest, PrintedDocumentIsNestedWithTabsAndClears) {
    auto log = vanto::newObject<common::CLogManager>(u"log");
    EXPECT_EQ(printed(*log), "<null>");
    log->log(2, vanto::String::fromUTF8("gr\xC3\xBC\xC3\x9F <&> dich"));
    const std::string text = printed(*log);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test. It stops before the time value, which differs from run to run.
    EXPECT_EQ(text.rfind("<log>\n\t<logentry level=\"info\" time=\"", 0), 0u) << text;
    EXPECT_NE(text.find("\">\n\t\t<textlog>gr\xC3\xBC\xC3\x9F &lt;&amp;&gt; dich</textlog>\n"
                        "\t</logentry>\n</log>"),
              std::string::npos)
        << text;
    log->clearLog();
    // Clearing leads back to the null string, not to an empty log element.
    EXPECT_EQ(printed(*log), "<null>");
}

TEST(MediaLogManagerTest, XmlTextIsKeptAsElementOrElseAsText) {
    // Parsed XML loses its outer spacing details, as in "<probe />". The unclosed "<open>" does
    // not parse and is kept as escaped text, and an empty text still makes an entry.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<probe/>", "<probe />"},
        {"<a x=\"1\"><b>t</b></a>", "<b>t</b>"},
        {"not xml at all", "<textlog>not xml at all</textlog>"},
        {"<open>", "<textlog>&lt;open&gt;</textlog>"},
        {"", "<textlog />"},
    };
    for (const Case& c : cases) {
        auto log = vanto::newObject<common::CLogManager>(u"log");
        log->logXmlText(1, vanto::String::fromUTF8(c.text));
        EXPECT_EQ(entryCount(*log), 1) << c.text;
        EXPECT_NE(printed(*log).find(c.expected), std::string::npos) << printed(*log);
    }
}

TEST(MediaLogManagerTest, ExceptionsAreLoggedWithTitleAndMessage) {
    auto log = vanto::newObject<common::CLogManager>(u"log");
    log->logException(0, vanto::CException(u"M", u"T"));
    // The first constructor argument is the message and the second the type, while the log prints
    // the type first. Apostrophes appear escaped.
    EXPECT_NE(printed(*log).find("<textlog>Exception: Type=&apos;T&apos; Message=&apos;M&apos;"),
              std::string::npos)
        << printed(*log);
}

TEST(MediaLogManagerTest, LogOfManyEntriesFromThreadsIsWellFormedXml) {
    if (!haveTool("xmllint")) {
        GTEST_SKIP() << "xmllint missing";
    }
    // The threads share this manager without a lock of their own, so the manager has to guard its
    // entries itself.
    auto log = vanto::newObject<common::CLogManager>(u"log");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i) {
                log->log(2, vanto::String::fromUTF8(("thread " + std::to_string(t) +
                                                     " \"quoted\" & <tagged> \xE2\x82\xAC")
                                                        .c_str()));
                log->logXmlText(1, u"<step n=\"1\"><detail/></step>");
            }
        });
    }
    // Joining comes first, so that the count below sees the finished log.
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads x 50 rounds x 2 calls = 400. Levels 1 and 2 both pass the default level, so a
    // lower count means lost entries.
    EXPECT_EQ(entryCount(*log), 400);
    CTempFolder folder;
    const std::string text = printed(*log);
    writeFile(folder.file("log.xml"), text.data(), text.size());
    // A second parser, independent of the TinyXML one used for counting, judges the whole
    // document.
    EXPECT_EQ(run("xmllint --noout '" + folder.file("log.xml") + "'"), 0);
}

}  // namespace
}  // namespace kuv2::testing
