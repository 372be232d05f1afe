/*
 * Tests logging at two levels: a text-file log that turns records into lines, and a manager that
 * passes records on to registered logs. The file tests run on memory files or a temporary folder
 * and fix the time zone, so that a given time stamp always yields the same clock text. The manager
 * tests register recording logs that append to one common list, which makes the order of calls
 * across several logs visible.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "MemoryFileFactory.h"
#include "TextFileTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/LogManager.h"
#include "vanto/data/TextFileLog.h"
#include "vanto/data/TextFileReader.h"

namespace vanto {
namespace {

// 2024-03-05 14:03:07 UTC in milliseconds since 1900.
constexpr std::int64_t kSampleTime = 3918636187000;

// Sets TZ for one test and restores it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // survive a change of the variable.
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // An unset variable and an empty one are different states, so a TZ that was not there is
    // removed again. The call of tzset makes the C library take up the restored zone.
    ~ScopedTimeZone() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another test.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// A text-file log over a memory file, in UTC.
class TextFileLogTest : public testing::Test {
protected:
    // The zone is the first member, so it is in force before the memory files are registered and
    // is restored after they are gone.
    TextFileLogTest() : m_zone("UTC0"), m_uri(String(u"memfile:/run.log")) {}

    P<CTextFileLog> makeLog() { return newObject<CTextFileLog>(m_uri, true); }

    // Needs a log to have been made first, as the file is looked up by its URI text and then read
    // directly.
    std::string content() {
        const P<IMemoryBlock>& file = m_files.factory->files["memfile:/run.log"];
        return std::string(reinterpret_cast<const char*>(file->getData()),
                           static_cast<std::size_t>(file->getSize()));
    }

    ScopedTimeZone m_zone;
    test::CRegisteredMemoryFiles m_files;
    CURI m_uri;
};

TEST_F(TextFileLogTest, WritesOneLinePerRecordInTheDefaultFormat) {
    const P<CTextFileLog> log = makeLog();
    // Other users may read the file but not write it while the log has it open.
    EXPECT_EQ(m_files.factory->lastShareMode, kShareRead);
    EXPECT_EQ(m_files.factory->lastOpenMode, kCreateAnew);
    log->log(kLogWarning, String(u"MediaDetectionLib"), String(u"x"), kSampleTime);
    // A null component is written as empty text; the separators around it stay.
    log->log(kLogError, String(null), String(u"text"), kSampleTime);
    // A level without a name is still written, as UNKNOWN, and the text goes out as UTF-8: U+00E4
    // becomes two bytes.
    log->log(7, String(u"c"), String(u"\u00E4"), kSampleTime);
    EXPECT_EQ(content(),
              "14:03:07 [WARNING] MediaDetectionLib: x\n"
              "14:03:07 [ERROR] : text\n"
              "14:03:07 [UNKNOWN] c: \xC3\xA4\n");
}

TEST_F(TextFileLogTest, ANewLogEmptiesAnExistingFile) {
    // The log is a temporary and ends with the statement, so the second one opens the same file
    // afresh.
    makeLog()->log(kLogInfo, String(u"a"), String(u"first run"), kSampleTime);
    makeLog()->log(kLogInfo, String(u"a"), String(u"second run"), kSampleTime);
    EXPECT_EQ(content(), "14:03:07 [INFO] a: second run\n");
}

TEST_F(TextFileLogTest, DropsRecordsBelowItsLevel) {
    const P<CTextFileLog> log = makeLog();
    EXPECT_EQ(log->getLogLevel(), kLogInfo);
    log->log(kLogDebug, String(u"c"), String(u"hidden"), kSampleTime);
    log->log(kLogInfo, String(u"c"), String(u"shown"), kSampleTime);
    // The change applies to later records; the one dropped before does not come back.
    log->setLogLevel(kLogDebug);
    log->log(kLogDebug, String(u"c"), String(u"now shown"), kSampleTime);
    EXPECT_EQ(content(), "14:03:07 [INFO] c: shown\n14:03:07 [DEBUG] c: now shown\n");
}

TEST_F(TextFileLogTest, FormatsAreCaseSensitiveAndReplacedInOrder) {
    const P<CTextFileLog> log = makeLog();
    log->setFormat(String(u"ignored"), String(u"%LOGLEVEL%|%loglevel%|%COMPONENT%|%LOG%"));
    // The component text is put in before %LOG% is replaced, so the placeholder it contains is
    // replaced too and "m" appears twice. The lower-case name is left untouched.
    log->log(kLogInfo, String(u"%LOG%"), String(u"m"), kSampleTime);
    EXPECT_EQ(content(), "INFO|%loglevel%|m|m\n");
}

TEST_F(TextFileLogTest, LineBreaksInsideARecordCannotForgeLines) {
    const P<CTextFileLog> log = makeLog();
    // The message ends in a real backslash followed by the letter n. Doubling the backslash keeps
    // that apart from an escaped line break, so a reader can recover the original text.
    log->log(kLogInfo, String(u"c"), String(u"done\n14:03:07 [ERROR] c: forged\r\nC:\\temp\\n"),
             kSampleTime);
    // The component goes through the same escaping as the message.
    log->log(kLogInfo, String(u"two\nlines"), String(u"x"), kSampleTime);
    EXPECT_EQ(content(),
              "14:03:07 [INFO] c: done\\n14:03:07 [ERROR] c: forged\\r\\nC:\\\\temp\\\\n\n"
              "14:03:07 [INFO] two\\nlines: x\n");
}

TEST_F(TextFileLogTest, TheShortFormsLogNow) {
    const P<CTextFileLog> log = makeLog();
    log->setLogLevel(kLogDebug);
    log->debug(String(u"c"), String(u"d"));
    log->info(String(u"c"), String(u"i"));
    log->warning(String(u"c"), String(u"w"));
    log->error(String(u"c"), String(u"e"));
    // An exception is logged at error level with its message; the title is left out.
    log->logException(String(u"c"), CError(String(u"failed"), String(u"Title")));
    // The current time is not known in advance, so just its shape is checked. The pattern has to
    // match the whole content, which rules out extra lines.
    const std::regex lines(
        "\\d\\d:\\d\\d:\\d\\d \\[DEBUG\\] c: d\n"
        "\\d\\d:\\d\\d:\\d\\d \\[INFO\\] c: i\n"
        "\\d\\d:\\d\\d:\\d\\d \\[WARNING\\] c: w\n"
        "\\d\\d:\\d\\d:\\d\\d \\[ERROR\\] c: e\n"
        "\\d\\d:\\d\\d:\\d\\d \\[ERROR\\] c: failed\n");
    EXPECT_TRUE(std::regex_match(content(), lines)) << content();
}

TEST(TextFileLog, TheTimeIsLocal) {
    // POSIX zone offsets have the opposite sign to the usual notation: CET-1 is one hour ahead of
    // UTC. Summer time starts on the last Sunday of March, after the sample date of 5 March, so
    // 14:03:07 becomes 15:03:07.
    const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const test::CRegisteredMemoryFiles files;
    const CURI uri(String(u"memfile:/local.log"));
    newObject<CTextFileLog>(uri, false)->log(kLogInfo, String(u"c"), String(u"m"), kSampleTime);
    const P<IMemoryBlock>& file = files.factory->files["memfile:/local.log"];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->getData()), 8), "15:03:07");
}

TEST(TextFileLog, ADiskLogIsRewrittenAndReadableWhileItIsWritten) {
    const ScopedTimeZone zone("UTC0");
    const test::CTempFolder folder;
    const auto path = folder / "run.log";
    test::writeFileBytes(path, test::Bytes{'o', 'l', 'd', '\n'});
    const P<IURI> uri = uriOfNativePath(String(path.c_str()));
    const P<CTextFileLog> log = newObject<CTextFileLog>(*uri, true);
    log->info(String(u"c"), String(u"first"));
    log->log(kLogInfo, String(u"c"), String(u"second"), kSampleTime);

    // Others may read the file, through the stream manager as well, while it is open.
    const P<CTextFileReader> reader = newObject<CTextFileReader>(*uri, kTextUTF8);
    // Two lines, not three: the old content is gone, and both records can be read although the log
    // is still open.
    EXPECT_EQ(reader->countLines(), 2);
    // The first record carries the current time, so it is skipped and the one with the fixed time
    // is compared.
    reader->readLine();
    EXPECT_EQ(reader->readLine().toStdString(), "14:03:07 [INFO] c: second");
    // Nobody may write it without sharing.
    EXPECT_THROW(getStreamManager()->createOutStream(*uri, kShareNone, kOpenExisting, false),
                 CException);
}

TEST(TextFileLog, AnAppendingLogKeepsWhatTheFileHeld) {
    const ScopedTimeZone zone("UTC0");
    const test::CTempFolder folder;
    const auto path = folder / "run.log";
    test::writeFileBytes(path, test::Bytes{'o', 'l', 'd', '\n'});
    const P<IURI> uri = uriOfNativePath(String(path.c_str()));
    // The third argument makes the log append. Each temporary log closes before the next one
    // opens, so the order of the lines shows that both kept the earlier content.
    newObject<CTextFileLog>(*uri, true, true)
        ->log(kLogInfo, String(u"c"), String(u"first run"), kSampleTime);
    newObject<CTextFileLog>(*uri, true, true)
        ->log(kLogInfo, String(u"c"), String(u"second run"), kSampleTime);
    const P<CTextFileReader> reader = newObject<CTextFileReader>(*uri, kTextUTF8);
    EXPECT_EQ(reader->readLine().toStdString(), "old");
    EXPECT_EQ(reader->readLine().toStdString(), "14:03:07 [INFO] c: first run");
    EXPECT_EQ(reader->readLine().toStdString(), "14:03:07 [INFO] c: second run");

    // A missing file is created.
    const P<IURI> fresh = uriOfNativePath(String((folder / "new.log").c_str()));
    newObject<CTextFileLog>(*fresh, true, true)
        ->log(kLogInfo, String(u"c"), String(u"x"), kSampleTime);
    EXPECT_EQ(newObject<CTextFileReader>(*fresh, kTextUTF8)->readLine().toStdString(),
              "14:03:07 [INFO] c: x");
}

TEST(TextFileLog, EscapesOnlyLineBreaksAndBackslashes) {
    // Tabs and characters outside ASCII pass through unchanged.
    EXPECT_EQ(escapeLogText(String(u"plain \u00E4\t")).toStdU16String(), u"plain \u00E4\t");
    EXPECT_EQ(escapeLogText(String(u"a\\b\rc\nd")).toStdU16String(), u"a\\\\b\\rc\\nd");
    // Null stays null and does not turn into an empty string.
    EXPECT_TRUE(escapeLogText(String(null)).isNull());
}

// A log that records what reaches it, as "name:level:component:message".
class CRecordingLog : public CObject, public virtual ILog {
public:
    // Keeps a reference to the caller's list, which must outlive the log.
    CRecordingLog(std::string name, std::vector<std::string>& records)
        : m_name(std::move(name)), m_records(records) {}
    void setFormat(const String& component, const String& format) override {
        m_records.push_back(m_name + ":format:" + component.toStdString() + ":" +
                            format.toStdString());
    }
    // The level is stored but not applied in log, so the list shows what the manager lets through.
    void setLogLevel(std::int32_t level) override { m_level = level; }
    std::int32_t getLogLevel() override { return m_level; }
    void log(std::int32_t level, const String& component, const String& message,
             std::int64_t) override {
        // The time is left out, which keeps the expected strings independent of the clock.
        m_records.push_back(m_name + ":" + std::to_string(level) + ":" + component.toStdString() +
                            ":" + message.toStdString());
        // The callback runs after the record is stored, so a log that unregisters itself here has
        // still noted the call.
        if (whileLogging) {
            whileLogging();
        }
    }
    std::function<void()> whileLogging;

private:
    std::string m_name;
    std::vector<std::string>& m_records;
    std::int32_t m_level = kLogInfo;
};

class LogManagerTest : public testing::Test {
protected:
    P<CRecordingLog> logNamed(const char* name) { return newObject<CRecordingLog>(name, records); }
    // Declared before the manager and thus destroyed after it, so logs that the manager still
    // holds refer to a living list.
    std::vector<std::string> records;
    const P<CLogManager> manager = newObject<CLogManager>();
};

TEST_F(LogManagerTest, ReachesTheComponentsLogsThenThoseOfAllComponents) {
    const P<CRecordingLog> a = logNamed("A");
    const P<CRecordingLog> b = logNamed("B");
    const P<CRecordingLog> c = logNamed("C");
    const P<CRecordingLog> all1 = logNamed("all1");
    const P<CRecordingLog> all2 = logNamed("all2");
    // The first log of a component keeps its place and later ones go right behind it: A, then A B,
    // then A C B.
    manager->addLog(String(u"comp"), a);
    manager->addLog(String(u"comp"), b);
    manager->addLog(String(u"comp"), c);
    manager->addLog(String(u""), all1);
    // A null component means the same as an empty one. Of these logs the newer comes first, and
    // they follow the component's own.
    manager->addLog(String(null), all2);
    manager->addLog(String(u"other"), logNamed("O"));
    // A null log is ignored rather than called later.
    manager->addLog(String(u"comp"), nullptr);

    manager->warning(String(u"comp"), String(u"m"));
    manager->info(String(u"unknown"), String(u"n"));
    EXPECT_EQ(records,
              (std::vector<std::string>{"A:2:comp:m", "C:2:comp:m", "B:2:comp:m", "all2:2:comp:m",
                                        "all1:2:comp:m", "all2:1:unknown:n", "all1:1:unknown:n"}));
}

TEST_F(LogManagerTest, ItsOwnLevelFiltersBeforeAnyLog) {
    const P<CRecordingLog> log = logNamed("L");
    // The log itself would accept debug records, so the first one can only be stopped by the
    // manager's own level.
    log->setLogLevel(kLogDebug);
    manager->addLog(String(u"c"), log);
    manager->debug(String(u"c"), String(u"dropped"));
    manager->setLogLevel(kLogDebug);
    EXPECT_EQ(manager->getLogLevel(), kLogDebug);
    manager->debug(String(u"c"), String(u"passed"));
    manager->logException(String(u"c"), CError(String(u"boom")));
    EXPECT_EQ(records, (std::vector<std::string>{"L:0:c:passed", "L:3:c:boom"}));
}

TEST_F(LogManagerTest, RemovingALogKeepsTheOthersRegistered) {
    const P<CRecordingLog> a = logNamed("A");
    const P<CRecordingLog> b = logNamed("B");
    const P<CRecordingLog> c = logNamed("C");
    const P<CRecordingLog> all = logNamed("all");
    for (const auto& log : {a, b, c}) {
        manager->addLog(String(u"comp"), log);
    }
    manager->addLog(String(u""), all);

    // A is the first in the component's chain; C and B must stay reachable once it is gone.
    manager->removeLog(String(u"comp"), a);
    manager->removeLog(String(u"comp"), a);    // no longer there
    manager->removeLog(String(u"other"), b);   // not registered there
    manager->removeLog(String(u"comp"), all);  // registered for all components only
    manager->error(String(u"comp"), String(u"1"));
    manager->removeLog(String(u"comp"), c);
    manager->removeLog(String(u"comp"), b);
    manager->removeLog(String(u""), all);
    // No log is left, so this record goes nowhere and raises no error.
    manager->error(String(u"comp"), String(u"2"));
    // A component whose logs were all removed can be given one again.
    manager->addLog(String(u"comp"), a);
    manager->error(String(u"comp"), String(u"3"));
    EXPECT_EQ(records,
              (std::vector<std::string>{"C:3:comp:1", "B:3:comp:1", "all:3:comp:1", "A:3:comp:3"}));
}

TEST_F(LogManagerTest, PassesFormatsToTheComponentsAndToAllComponentsLogs) {
    manager->addLog(String(u"comp"), logNamed("A"));
    manager->addLog(String(u"other"), logNamed("O"));
    manager->addLog(String(u""), logNamed("all"));
    // The component name is handed on as given, so the logs for all components can tell whose
    // format this is.
    manager->setFormat(String(u"comp"), String(u"%LOG%"));
    EXPECT_EQ(records, (std::vector<std::string>{"A:format:comp:%LOG%", "all:format:comp:%LOG%"}));
}

TEST_F(LogManagerTest, ALogMayUnregisterItselfWhileItIsCalled) {
    const P<CRecordingLog> once = logNamed("once");
    const P<CRecordingLog> stays = logNamed("stays");
    // Removes the log from the list the manager is working through. The manager must still reach
    // the log behind it, so "stays" gets record 1 as well, and record 2 goes to it alone.
    once->whileLogging = [&] { manager->removeLog(String(u"c"), once); };
    manager->addLog(String(u"c"), once);
    manager->addLog(String(u"c"), stays);
    manager->info(String(u"c"), String(u"1"));
    manager->info(String(u"c"), String(u"2"));
    once->whileLogging = nullptr;
    EXPECT_EQ(records, (std::vector<std::string>{"once:1:c:1", "stays:1:c:1", "stays:1:c:2"}));
}

TEST(LogManager, IsAProcessWideSingleton) {
    const P<ILogManager> first = getLogManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, getLogManager());
    // The interface pointer must lead to the manager class tested above.
    EXPECT_NE(dynamic_cast<CLogManager*>(first.get()), nullptr);
}

}  // namespace
}  // namespace vanto
