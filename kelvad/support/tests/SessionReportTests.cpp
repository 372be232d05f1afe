/*
 * Checks the XML report that collects log lines, errors and system details of a session. The tests
 * open processes, add entries to the innermost open one and compare the printed tree, with times
 * masked, against fixed text. Others feed in damaged bytes, names and XML and let xmllint or
 * Python's ElementTree parse the result. The rest cover handles that mark an entry after it was
 * added, failed writes and entries added from several threads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "SupportTestSupport.h"
#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/LogFile.h"
#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/support/XmlPrint.h"
#include "vanto/win32/Win32Error.h"

namespace {

using namespace support_test;

// Prints the log section alone, so its tags start without indentation; each time becomes "T",
// which lets the expected text be fixed.
std::string logSection(CSessionReport& report) {
    const TiXmlElement* log = report.GetRootElement()->FirstChildElement("log");
    return withoutTimes(printXml(*log));
}

// Gives the newest entry of the innermost open process, or of the log when none is open. At least
// one entry must exist there, since LastChild would otherwise be null.
TiXmlElement* lastEntry(CSessionReport& report) {
    return report.GetCurrentElement()->LastChild()->ToElement();
}

// BeginProcess hands out the element with its id and begin time; PushElement then makes it the one
// that later entries go into.
void openProcess(CSessionReport& report, const char* type) {
    report.PushElement(report.BeginProcess(type));
}

TEST(SessionReport, WritesTheLayoutWithByteOrderMarkAndTabs) {
    CSessionReport report;
    openProcess(report, ReportProcess::kDetectDisc);
    report.AddLog(u"reading TOC");
    report.AddError("no medium");
    report.EndProcess(ReportProcess::kDetectDisc);

    const TemporaryFolder folder;
    const auto path = folder.path() / "report.xml";
    {
        CLogFile file(path.string());
        ASSERT_TRUE(report.WriteTo(file));
    }
    // Sections with nothing in them are still written, and each level adds one tab. The end time
    // stands after the id because EndProcess adds it to an element that already has its other
    // attributes.
    const std::string expected =
        "\xEF\xBB\xBF"
        "<report xmlns=\"http://tech.quilmont.com/report/1.0\" "
        "xmlns:zub=\"http://tech.quilmont.com/report/quilmont/1.0\" "
        "xmlns:tw=\"http://tech.quilmont.com/report/tarnwellsuite/1.0\" "
        "xmlns:crash=\"http://www.quilmont.com/report/win32/crash/1.0\">\n"
        "\t<app />\n"
        "\t<form />\n"
        "\t<system-infos />\n"
        "\t<logfile-infos />\n"
        "\t<local-strings />\n"
        "\t<log>\n"
        "\t\t<app-process begin-time=\"T\" type=\"detect-disc\" id=\"0\" end-time=\"T\">\n"
        "\t\t\t<log text=\"reading TOC\" time=\"T\" />\n"
        "\t\t\t<ERROR descr=\"no medium\" time=\"T\" />\n"
        "\t\t</app-process>\n"
        "\t</log>\n"
        "</report>\n";
    EXPECT_EQ(withoutTimes(readFile(path)), expected);
    EXPECT_EQ(xmllintComplaints(path), "");
}

TEST(SessionReport, PrintsAnElementWithOneTextOnOneLine) {
    CSessionReport report;
    // The parsed root goes into the log as it is, without a time attribute. Elements that hold
    // only a text stay on one line, since added line breaks would become part of that text.
    report.AddXmlText("<perf><name>write</name><speed unit=\"x\">16</speed></perf>");
    EXPECT_EQ(logSection(report),
              "<log>\n"
              "\t<perf>\n"
              "\t\t<name>write</name>\n"
              "\t\t<speed unit=\"x\">16</speed>\n"
              "\t</perf>\n"
              "</log>\n");
}

TEST(SessionReport, EndProcessClosesUpToTheMatchingProcess) {
    CSessionReport report;
    // A type that is not open closes everything and writes no end time.
    openProcess(report, ReportProcess::kWriteData);
    openProcess(report, ReportProcess::kVerifyDisc);
    report.EndProcess(ReportProcess::kEraseDisc);
    report.AddLog("after");
    // The new line stands beside process 0, not inside it, which shows that both processes were
    // closed.
    EXPECT_EQ(logSection(report),
              "<log>\n"
              "\t<app-process begin-time=\"T\" type=\"write-data\" id=\"0\">\n"
              "\t\t<app-process begin-time=\"T\" type=\"verify-disc\" id=\"1\" />\n"
              "\t</app-process>\n"
              "\t<log text=\"after\" time=\"T\" />\n"
              "</log>\n");

    // Two nested processes of one type: the inner one ends.
    report.Init();
    openProcess(report, ReportProcess::kProject);
    openProcess(report, ReportProcess::kProject);
    report.EndProcess(ReportProcess::kProject);
    report.AddLog("outer");
    const TiXmlElement* outer = report.GetCurrentElement();
    // Init does not restart the ids: the first half used 0 and 1, so the outer project has 2 and
    // the inner one, which EndProcess closed, has 3.
    ASSERT_STREQ(outer->Attribute("id"), "2");
    EXPECT_EQ(outer->Attribute("end-time"), nullptr);
    EXPECT_NE(outer->FirstChildElement("app-process")->Attribute("end-time"), nullptr);
}

TEST(SessionReport, ProcessIdsKeepRisingAcrossInit) {
    CSessionReport report;
    EXPECT_STREQ(report.BeginProcess("project").Attribute("id"), "0");
    EXPECT_STREQ(report.BeginProcess("project").Attribute("id"), "1");
    // The counter survives Init, so an id given out earlier by this report is not used again.
    report.Init();
    EXPECT_STREQ(report.BeginProcess("project").Attribute("id"), "2");
}

TEST(SessionReport, TextEntriesAreEscapedAndCleaned) {
    CSessionReport report;
    struct Case {
        std::function<void()> add;
        const char* element;
        const char* attribute;
        std::string expected;
    };
    // AddLog, AddError and AddErrorW percent-escape: a comma becomes %2C, a backslash turns into a
    // slash, and U+00E9 is written as %E9 from its code point, not as two UTF-8 bytes. Narrow
    // AddLog text is read as Windows-1252, whereas AddError replaces the byte 0xFF with "?".
    // AddNamedLog leaves its message unescaped but repairs the attribute name: forbidden
    // characters and colons become "_", and "xmlns" gets one in front, as it would otherwise
    // declare a namespace.
    const Case cases[] = {
        {[&] { report.AddLog(u"C:\\dir\\f,1.txt \u00E9"); }, "log", "text", "C:/dir/f%2C1.txt %E9"},
        {[&] { report.AddLog("caf\xE9"); }, "log", "text", "caf%E9"},  // Windows-1252
        {[&] { report.AddErrorW(u"a<b>\n"); }, "ERROR", "descr", "a%3Cb%3E%0A"},
        {[&] { report.AddError("bad \x01 byte \xFF"); }, "ERROR", "descr", "bad ? byte ?"},
        {[&] { report.AddVantoException(vanto::CError("disk \x01 gone")); }, "VANTOEXCEPTION",
         "vanto", "disk ? gone"},
        {[&] { report.AddNamedLog(u"Discogs-Search", u"query \u00FC"); }, "log", "Discogs-Search",
         "query \xC3\xBC"},
        {[&] { report.AddNamedLog(u"bad name<", u"m"); }, "log", "bad_name_", "m"},
        {[&] { report.AddNamedLog(u"xmlns", u"m"); }, "log", "_xmlns", "m"},
        {[&] { report.AddNamedLog(u"p:q", u"m"); }, "log", "p_q", "m"},
        {[&] { report.AddNamedLog(u"", u"m\x0B"); }, "log", "_", "m?"},
    };
    for (const Case& c : cases) {
        c.add();
        const TiXmlElement* entry = lastEntry(report);
        ASSERT_STREQ(entry->Value(), c.element);
        const char* value = entry->Attribute(c.attribute);
        // Stops here on a missing attribute, because the comparison below would build a string
        // from null.
        ASSERT_NE(value, nullptr) << c.attribute;
        EXPECT_EQ(value, c.expected);
    }
}

TEST(SessionReport, WindowsErrorCarriesCodeAndSystemText) {
    CSessionReport report;
    report.AddWindowsError(u"open C:\\x", 5);
    // The text is asked from the same function at run time, so the test does not depend on the
    // wording of one system.
    const std::u16string systemText = vanto::win32::win32ErrorText(5).toStdU16String();
    ASSERT_FALSE(systemText.empty());
    // The phrase is joined first and escaped as a whole, so the backslash of the caller's text and
    // any special character of the system's are both converted.
    EXPECT_EQ(std::string(lastEntry(report)->Attribute("descr")),
              wstringToUtf8(percentEscapeText(u"open C:\\x - Windows Error: (5) " + systemText)));
    // A code without a system text, printed in decimal: 0x1FFFFFF0 is 536870896. The space before
    // the absent text remains.
    report.AddWindowsError(u"x", 0x1FFFFFF0);
    EXPECT_EQ(std::string(lastEntry(report)->Attribute("descr")),
              "x - Windows Error: (536870896) ");
}

TEST(SessionReport, SectionEntriesAreReplacedByIdAndBadTextIsKept) {
    CSessionReport report;
    // The second entry with the same id takes the place of the first, so only Debian is left. Here
    // the parsed root itself receives the id, while the call with true puts its XML inside a new
    // system-info element.
    report.AddSystemInfo("<system-info><os>Linux</os></system-info>", "kelvatu", false);
    report.AddSystemInfo("<system-info><os>Debian</os></system-info>", "kelvatu", false);
    report.AddSystemInfo("<codecs><mp3 /></codecs>", "mp3acm", true);
    // Text that does not parse is kept under another element name, so it does not push out the
    // good entry with the same id. A null text leaves an empty element.
    report.AddSystemInfo("<broken", "kelvatu", false);
    report.AddSystemInfo(nullptr, "none", false);
    report.AddLogfileInfo("<logfile-info><movieeditor>x</movieeditor></logfile-info>", "logfiles",
                          false);
    const TiXmlElement* root = report.GetRootElement();
    EXPECT_EQ(withoutTimes(printXml(*root->FirstChildElement("system-infos"))),
              "<system-infos>\n"
              "\t<system-info id=\"kelvatu\">\n"
              "\t\t<os>Debian</os>\n"
              "\t</system-info>\n"
              "\t<system-info id=\"mp3acm\">\n"
              "\t\t<codecs>\n"
              "\t\t\t<mp3 />\n"
              "\t\t</codecs>\n"
              "\t</system-info>\n"
              "\t<invalid-system-info id=\"kelvatu\">&lt;broken</invalid-system-info>\n"
              "\t<invalid-system-info id=\"none\" />\n"
              "</system-infos>\n");
    EXPECT_EQ(printXml(*root->FirstChildElement("logfile-infos")),
              "<logfile-infos>\n"
              "\t<logfile-info id=\"logfiles\">\n"
              "\t\t<movieeditor>x</movieeditor>\n"
              "\t</logfile-info>\n"
              "</logfile-infos>\n");
}

TEST(SessionReport, UnparsableXmlBecomesInvalidElement) {
    CSessionReport report;
    CReportErrorHandle handle;
    // An empty text counts as unparsable too. Neither call fills the handle, and the broken source
    // survives as escaped text, so it can still be read in the report.
    report.AddXmlText("", &handle);
    report.AddXmlText("<a><b></a>", &handle);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(logSection(report),
              "<log>\n"
              "\t<invalid-element time=\"T\" />\n"
              "\t<invalid-element time=\"T\">&lt;a&gt;&lt;b&gt;&lt;/a&gt;</invalid-element>\n"
              "</log>\n");
}

TEST(SessionReport, NamespaceDeclarationsMoveToTheRoot) {
    CSessionReport report;
    // The prefix declaration moves to the root, but the default one stays on its element: on the
    // root it would change the namespace of the report's own unprefixed elements.
    report.AddXmlText("<perf:speed xmlns:perf=\"urn:a\" xmlns=\"urn:default\" perf:x=\"16\" />");
    // The first declaration of a prefix holds; this one is dropped and the root keeps "urn:a".
    report.AddXmlText("<perf:speed xmlns:perf=\"urn:b\" />");
    const TiXmlElement* root = report.GetRootElement();
    EXPECT_STREQ(root->Attribute("xmlns:perf"), "urn:a");
    EXPECT_EQ(logSection(report),
              "<log>\n"
              "\t<perf:speed xmlns=\"urn:default\" perf:x=\"16\" />\n"
              "\t<perf:speed />\n"
              "</log>\n");
    // A prefix used without any declaration gets one on the root.
    report.AddXmlText(
        "<odd:thing odd2:a=\"1\"><inner xmlns:own=\"urn:own\"><own:x /></inner>"
        "</odd:thing>");
    EXPECT_EQ(root->Attribute("xmlns:odd"), undeclaredPrefixNamespace("odd"));
    EXPECT_EQ(root->Attribute("xmlns:odd2"), undeclaredPrefixNamespace("odd2"));
    // This prefix is declared inside the entry, below its top element, so the root needs nothing
    // for it.
    EXPECT_EQ(root->Attribute("xmlns:own"), nullptr);
}

TEST(SessionReport, ErrorHandleRecordsFatalHandlingAndShown) {
    CSessionReport report;
    openProcess(report, ReportProcess::kWriteData);
    openProcess(report, ReportProcess::kVerifyDisc);
    CErrorXMLElement error("CAudioConverterException", "audioconverter");
    error.SetErrorCode("EncoderNotFound");
    CReportErrorHandle handle;
    report.AddElement(error, &handle);
    // The handle takes the id of the innermost open process, here verify-disc with 1, not
    // write-data with 0.
    EXPECT_EQ(handle.GetProcessId(), "1");
    // A copy refers to the same stored entry. Marking through both still gives one fatal-for
    // element for process 1, process 0 adds a second, and the null id adds none.
    CReportErrorHandle copy = handle;
    copy.MarkFatal();
    handle.MarkFatal();
    handle.MarkFatalFor("0");
    handle.MarkFatalFor(nullptr);
    handle.SetHandling("retry");
    handle.MarkShown();
    const TiXmlElement* stored = lastEntry(report);
    EXPECT_STREQ(stored->Attribute("handling"), "retry");
    EXPECT_STREQ(stored->Attribute("shown"), "true");
    std::vector<std::string> fatal;
    for (const TiXmlElement* f = stored->FirstChildElement("fatal-for"); f != nullptr;
         f = f->NextSiblingElement("fatal-for")) {
        fatal.push_back(f->Attribute("app-process-id"));
    }
    EXPECT_EQ(fatal, (std::vector<std::string>{"1", "0"}));

    // Elements of another name fill no handle; a default handle does nothing.
    CReportErrorHandle none;
    // The handle is filled for error elements only, so this one stays empty and the calls on it
    // must be harmless.
    report.AddXmlText("<warning />", &none);
    EXPECT_TRUE(none.IsEmpty());
    none.MarkFatal();
    none.SetHandling("abort");
    none.MarkShown();
}

TEST(SessionReport, InvalidBytesInNamesAndValuesAreReplaced) {
    CSessionReport report;
    TiXmlElement element("ent\xFFry");
    // The value is split in two literals because a hex escape takes in every hex digit that
    // follows, and "b" is one.
    element.SetAttribute("val\x01ue",
                         "a\xFF"
                         "b");
    element.SetAttribute("value", "kept");
    // LinkEndChild takes over the new node, so the element deletes it and the test must not.
    element.LinkEndChild(new TiXmlText("t\x02xt"));
    // XML forbids two hyphens in a row within a comment and a hyphen right before its end, so
    // spaces are put between them.
    element.LinkEndChild(new TiXmlComment("a--b-"));
    report.AddElement(element);
    EXPECT_EQ(logSection(report),
              "<log>\n"
              "\t<ent_ry val_ue=\"a?b\" value=\"kept\">\n"
              "\t\tt?xt\n"
              "\t\t<!--a- -b- -->\n"
              "\t</ent_ry>\n"
              "</log>\n");
    // A renamed attribute that meets an existing name gets a name of its own.
    TiXmlElement clash("c");
    clash.SetAttribute("a_b", "1");
    // The space becomes "_", which would repeat the name a_b; XML does not allow one attribute
    // twice, so another "_" is appended.
    clash.SetAttribute("a b", "2");
    report.AddElement(clash);
    EXPECT_STREQ(lastEntry(report)->Attribute("a_b_"), "2");
}

TEST(SessionReport, TinyXmlCharacterReferencesDoNotBreakOut) {
    // TinyXML's own printer would pass "&#x" up to the next ";" unescaped.
    CSessionReport report;
    report.AddError("&#x\"/><evil a=\"");
    // This message is not percent-escaped, so the reference reaches the printer as it stands and
    // has to be escaped there.
    report.AddNamedLog(u"Info", u"&#x1; <b>");
    const TemporaryFolder folder;
    const auto path = folder.path() / "r.xml";
    writeFile(path, report.ToString());
    EXPECT_EQ(xmllintComplaints(path), "");
    EXPECT_EQ(report.ToString().find("<evil"), std::string::npos);
}

TEST(SessionReport, HostileInputStaysWellFormedForXmllintAndElementTree) {
    CSessionReport report;
    openProcess(report, "write-data\x01\xFF");
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue. EF BF BF is correct UTF-8 for
    // U+FFFF, but XML does not allow that character.
    report.AddError("invalid \xC3\x28 utf8 \x1B[31m and \xEF\xBF\xBF");
    report.AddErrorW(std::u16string(u"lone ") + char16_t(0xDC00) + u" surrogate");
    report.AddNamedLog(u"1bad name:with<stuff>", u"ctrl \u0007 \uFFFE end");
    report.AddNamedLog(u"xmlns:evil", u"not a namespace");
    report.AddLog("ansi \x81\x9D");
    CErrorXMLElement skin("CSkinManagerException", "skinmanager");
    skin.SetErrorCode("NoSkinsFound");
    skin.AddMessage("No skins \x02 found");
    CReportErrorHandle handle;
    report.AddElement(skin, &handle);
    handle.MarkFatal();
    CErrorXMLElement audio("CAudioConverterException", "audioconverter");
    audio.SetErrorCode("EncoderNotFound");
    report.AddElement(audio);
    report.AddXmlText("<engine:msg xmlns:engine=\"urn:vorx\" code=\"-25\">\xFF</engine:msg>");
    report.AddXmlText("<x:y/>");
    report.AddSystemInfo("<system-info>\x01</system-info>", "id\xFF", false);
    report.AddSystemInfo("<<<", "bad \x01", true);
    report.AddVantoException(vanto::CError("]]> & <!-- -->"));
    report.EndProcess("write-data");

    const TemporaryFolder folder;
    const auto path = folder.path() / "hostile.xml";
    {
        CLogFile file(path.string());
        ASSERT_TRUE(report.WriteTo(file));
    }
    EXPECT_EQ(xmllintComplaints(path), "");
    // ElementTree expands prefixes to "{namespace}name", so the codes are found by the end of the
    // attribute name although each module has its own namespace. Sorting makes the output
    // independent of the order in the tree.
    const auto python = runPython(
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "ns = '{http://tech.quilmont.com/report/1.0}'\n"
        "codes = [v for e in root.iter() for k, v in e.attrib.items() if "
        "k.endswith('}errorcode')]\n"
        "print(root.tag == ns + 'report', sorted(codes))\n",
        {path.string()});
    EXPECT_EQ(python.exitCode, 0) << python.output;
    EXPECT_EQ(python.output, "True ['EncoderNotFound', 'NoSkinsFound']\n");
}

TEST(SessionReport, WriteToReportsAFailedWrite) {
    CSessionReport report;
    report.AddLog("line");
    // On Linux this device can be opened, but writes to it fail as on a full disk.
    CLogFile full("/dev/full");
    ASSERT_TRUE(full.IsOpen());
    EXPECT_FALSE(report.WriteTo(full));
    // The failed write leaves the entries in memory, so the report can still be printed.
    const std::string before = report.ToString();
    EXPECT_NE(before.find("line"), std::string::npos);
}

TEST(SessionReport, FourThreadsLoseNothing) {
    CSessionReport report;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&report, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Thread and counter together make each id unique, for example "2-17", and contain
                // nothing that escaping would change.
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                switch (i % 4) {
                    case 0:
                        report.AddLog(id);
                        break;
                    case 1:
                        report.AddError(id);
                        break;
                    case 2:
                        report.AddNamedLog(u"Info", utf8ToWstring(id));
                        break;
                    default: {
                        CErrorXMLElement error("CTestException", "t" + std::to_string(t));
                        error.SetErrorCode(id);
                        report.AddElement(error);
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Apart from time and type, an entry has one attribute, and its value is the id. The set
    // therefore holds 4 * 2000 = 8000 values only if no entry was lost or damaged.
    std::set<std::string> seen;
    for (const TiXmlElement* e = report.GetCurrentElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            if (std::string(a->Name()) != "time" && std::string(a->Name()) != "type") {
                seen.insert(a->Value());
            }
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Each thread used its own module name, so four namespace declarations must have reached the
    // root while entries were being added.
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(report.GetRootElement()->Attribute(("xmlns:t" + std::to_string(t)).c_str()),
                  errorCodeNamespace("t" + std::to_string(t)));
    }
    // A report of several pieces goes into the file as ToString prints it.
    const TemporaryFolder folder;
    {
        CLogFile file((folder.path() / "big.xml").string());
        ASSERT_TRUE(report.WriteTo(file));
    }
    const std::string written = readFile(folder.path() / "big.xml");
    EXPECT_GT(written.size(), 300u * 1024u);  // more than one piece
    // The file differs from ToString only by the byte order mark in front. Comparing inside
    // EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(written == "\xEF\xBB\xBF" + report.ToString());
}

}  // namespace
