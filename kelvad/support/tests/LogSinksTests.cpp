/*
 * Checks that two log interfaces turn their calls into entries of the application's session
 * report. Neither factory function is handed a report: the entries appear in the one owned by the
 * live FakeApp, so each test makes that object before it logs. Two helpers fetch the newest entry
 * and reduce it to text for comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SupportTestSupport.h"
#include "kelvad/support/LogSinks.h"
#include "kelvad/support/XmlPrint.h"

namespace {

using namespace support_test;

// The reference points into the report's own tree and needs a current element that has at least
// one child.
const TiXmlElement& lastEntry(CSessionReport& report) {
    return *report.GetCurrentElement()->LastChild()->ToElement();
}

// Also checks that the entry has a single attribute, whose name is the level and whose value is
// the origin and text, as in "info=dlg: a".
std::string only(const TiXmlElement& entry) {
    const TiXmlAttribute* attribute = entry.FirstAttribute();
    EXPECT_EQ(attribute->Next(), nullptr);
    return std::string(attribute->Name()) + "=" + attribute->Value();
}

TEST(VantoLog, WritesOneNamedEntryPerCallWhateverItsLevel) {
    FakeApp app;
    const vanto::P<vanto::ILog> log = createVantoLog();
    // Only errors should pass at this level, yet the debug, info and warning cases below are still
    // recorded.
    log->setLogLevel(vanto::kLogError);
    EXPECT_EQ(log->getLogLevel(), vanto::kLogError);
    struct Case {
        std::function<void()> call;
        std::string entry;
    };
    const Case cases[] = {
        {[&] { log->debug("common_wx_filedialog", "opened"); },
         "debug=common_wx_filedialog: opened"},
        {[&] { log->info("dlg", "a"); }, "info=dlg: a"},
        {[&] { log->warning("dlg", "b"); }, "warning=dlg: b"},
        {[&] { log->error("dlg", "c"); }, "error=dlg: c"},
        {[&] { log->log(7, "dlg", "d", vanto::kLogTimeNow); }, "unknown=dlg: d"},
        {[&] { log->logException("dlg", vanto::CError("no disc", "Drive error")); },
         "error=dlg: Type: Drive error\nText: no disc"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(only(lastEntry(app.report)), c.entry);
    }
    // The two-line exception entry keeps its line break through printing.
    EXPECT_NE(printXml(lastEntry(app.report)).find("Type: Drive error&#x0A;Text: no disc"),
              std::string::npos);
}

TEST(VantoLog, EntriesLandInTheOpenProcess) {
    FakeApp app;
    // Pushing the process makes it the current element, so lastEntry now looks inside it.
    app.report.PushElement(app.report.BeginProcess("init-modules"));
    createVantoLog()->info("origin", "inside");
    EXPECT_STREQ(lastEntry(app.report).Parent()->ToElement()->Attribute("type"), "init-modules");
}

TEST(LogManagerExtLib, WritesInfoExceptionAndRawOnly) {
    FakeApp app;
    const vanto::P<wxutil::ILogManager> log = createCLogManagerExtLib();
    // The two bytes are one accented letter in UTF-8 and must come through wxString unchanged.
    log->info("autorun", wxString::FromUTF8("\xC3\xA9tape"));
    EXPECT_EQ(only(lastEntry(app.report)), "Info=autorun: \xC3\xA9tape");
    log->exception("autorun", "broken");
    EXPECT_EQ(only(lastEntry(app.report)), "Exception=autorun: broken");
    log->raw("backup", "bytes");
    EXPECT_EQ(only(lastEntry(app.report)), "Raw=backup: bytes");
    // The last node is remembered, since an unchanged pointer afterwards shows that logFile added
    // nothing.
    const TiXmlNode* before = app.report.GetCurrentElement()->LastChild();
    log->logFile("backup", wxFileName("/etc/hostname"));
    EXPECT_EQ(app.report.GetCurrentElement()->LastChild(), before);
    EXPECT_TRUE(log->getLogFile().empty());
}

}  // namespace
