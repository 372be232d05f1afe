/*
 * Checks the summary text and the XML record that are built from a plain structure of facts, with
 * no application or drive behind them. Cases start from defaults(), where each option equals its
 * default, and change only what they test, so the expected text shows the effect of those changes.
 * The first two tests compare strings in memory. The last one puts records into a session report,
 * saves it to a temporary folder and reads it back with xmllint, so it needs a shell and that
 * tool.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/WriteOptionsSummary.h"
#include "kelvad/taskpages/tests/WriteOptionsTestSupport.h"

namespace fs = std::filesystem;
using namespace writeoptions;

namespace {

constexpr std::int32_t kCDR = 1;
constexpr std::int32_t kCDRW = 2;
constexpr std::int32_t kDVDPlusRW = 8;

// The facts of a CD-R whose options all equal the filter's defaults: speed on the page, one
// copy, no after-burn action.
SWriteOptionsFacts defaults() {
    SWriteOptionsFacts facts;
    facts.discType = kCDR;
    facts.discTypeName = "CD-R";
    facts.hasFilter = true;
    facts.speedOnPage = true;
    facts.projectType = 1;
    // Verify is on here and by default, so it adds no line; a verify line needs a changed value or
    // default.
    facts.values = {{kOptionSimulate, 0},  {kOptionCache, 0},      {kOptionVerify, 1},
                    {kOptionWriteMode, 0}, {kOptionWriteSpeed, 0}, {kOptionFormat, 0}};
    // A copy, so a case can change one side and leave the other.
    facts.defaults = facts.values;
    return facts;
}

// Takes the facts by value: the caller's facts stay on their own medium and can be changed further
// for the next row.
SWriteOptionsFacts onMedium(SWriteOptionsFacts facts, std::int32_t discType, const char* name,
                            bool rewritable) {
    facts.discType = discType;
    facts.discTypeName = name;
    facts.rewritable = rewritable;
    return facts;
}

// The application's expansion as far as these texts need it.
vanto::String expand(const vanto::String& text, std::int32_t discType) {
    // Any type other than the first two is named DVD+RW, so a case on another medium needs its own
    // branch here.
    const char* name = discType == kCDR ? "CD-R" : discType == kCDRW ? "CD-RW" : "DVD+RW";
    return text.replaceAll("%MEDIUMTYPE%", name);
}

std::string summaryOf(const SWriteOptionsFacts& facts) {
    return buildOptionsSummary(facts, expand).toStdString();
}

std::string printed(const TiXmlElement& element) {
    TiXmlPrinter printer;
    // Without indent and line breaks the element prints as one line that can be compared with a
    // literal.
    printer.SetIndent("");
    printer.SetLineBreak("");
    element.Accept(&printer);
    return printer.Str();
}

}  // namespace

TEST(WriteOptionsSummary, LinesForWhatDiffersFromTheDefaults) {
    struct Row {
        const char* what;
        SWriteOptionsFacts facts;
        std::string expected;
    };
    // Each push copies f. Later changes to f add up for the following rows and leave the stored
    // ones alone.
    std::vector<Row> rows;
    rows.push_back({"all defaults", defaults(), ""});
    {
        auto f = defaults();
        // Simulating is reported for its value, not for a difference: both sides are 1 and the
        // line still appears.
        f.defaults[kOptionSimulate] = 1;
        f.values[kOptionSimulate] = 1;
        rows.push_back({"simulate on, also by default", f, "Simulate write-process first.\n"});
    }
    {
        auto f = defaults();
        f.speedOnPage = false;
        rows.push_back({"speed off the page, maximum", f, "Speed : maximum\n"});
        // A speed other than 0 replaces "maximum", and the text comes from xSpeed: 7200 KB/s at
        // 150 KB/s to the x is 48x.
        f.values[kOptionWriteSpeed] = 7200;
        f.xSpeed = 48;
        rows.push_back({"speed off the page, 48x", f, "Speed : 48x\n"});
        f.copyCount = 3;
        rows.push_back({"copies need the speed on the page", f, "Speed : 48x\n"});
    }
    {
        auto f = defaults();
        f.copyCount = 3;
        // A copy already written adds a second line and moves the full stop behind the bracket.
        f.copiesWritten = 1;
        rows.push_back(
            {"three copies, one written", f, "Make 3 identical copies\n(1 already burned).\n"});
        f.copiesWritten = 0;
        rows.push_back({"three copies", f, "Make 3 identical copies.\n"});
    }
    {
        // Only finalizing differs from the default: no write-mode line; the finalize line on
        // a CD-R and a CD-RW, not on a DVD+RW.
        auto f = defaults();
        // In the write mode, 1 stands for track-at-once and 2 for finalizing, and they add up. So
        // 2 against the default 0 changes finalizing alone.
        f.values[kOptionWriteMode] = 2;
        rows.push_back(
            {"finalize CD-R", f, "After recording, the CD-R can't be changed anymore.\n"});
        rows.push_back({"finalize CD-RW", onMedium(f, kCDRW, "CD-RW", true),
                        "After recording, the CD-RW can't be changed anymore.\n"});
        rows.push_back({"finalize DVD+RW", onMedium(f, kDVDPlusRW, "DVD+RW", true), ""});
        // f is still the CD-R that gave the line above, so only this flag can remove it.
        f.finalizeByProgram = true;
        rows.push_back({"finalize by the project", f, ""});
    }
    {
        auto f = defaults();
        f.values[kOptionWriteMode] = 1;
        rows.push_back({"track at once", f, "Write CD-R in track-at-once mode.\n"});
        // From 3 to 2 only track-at-once is dropped, which gives the disc-at-once line. Finalizing
        // is set on both sides and is still reported.
        f.defaults[kOptionWriteMode] = 3;
        f.values[kOptionWriteMode] = 2;
        rows.push_back({"disc at once", f,
                        "Write CD-R in disc-at-once mode.\n"
                        "After recording, the CD-R can't be changed anymore.\n"});
    }
    {
        // A filter without a verify default: verify off is a change.
        auto f = defaults();
        f.defaults.erase(kOptionVerify);
        f.values[kOptionVerify] = 0;
        rows.push_back({"verify without default", f, "Don't verify CD-R.\n"});
        f.defaults[kOptionVerify] = 0;
        f.values[kOptionVerify] = 1;
        rows.push_back({"verify", f, "Verify CD-R.\n"});
    }
    {
        auto f = defaults();
        f.values[kOptionCache] = 1;
        f.values[kOptionFormat] = 1;
        rows.push_back({"cache and format", f,
                        "Copy contents to hard disk image first.\nFormat CD-R first.\n"});
        // The same two options turned off against a default of on get wordings of their own
        // instead of no line.
        f.defaults[kOptionCache] = 1;
        f.defaults[kOptionFormat] = 1;
        f.values[kOptionCache] = 0;
        f.values[kOptionFormat] = 0;
        rows.push_back({"on the fly, format if needed", f,
                        "Write contents on the fly.\nFormat CD-R only if necessary.\n"});
    }
    {
        auto f = defaults();
        f.playSound = true;
        // Only the file name reaches the text, not its folder.
        f.soundFile = "/home/u/Music/done.ogg";
        f.shutDown = true;
        rows.push_back({"after burning", f,
                        "'done.ogg' will be played after burning is completed.\n"
                        "The computer will be shut down after burning is completed.\n"});
    }
    {
        auto f = defaults();
        f.projectType = 32;
        f.folderSplittingText = "Do not split folders";
        rows.push_back({"spanning", f, "Do not split folders\n"});
        // The splitting text is still set, so the empty result comes from the project type alone.
        f.projectType = 1;
        rows.push_back({"not spanning", f, ""});
    }
    {
        auto f = defaults();
        // Simulating would give a line on its own, so the empty texts below show that a missing
        // medium or filter suppresses the whole summary.
        f.values[kOptionSimulate] = 1;
        f.discType = -1;
        rows.push_back({"no medium", f, ""});
        f.discType = kCDR;
        f.hasFilter = false;
        rows.push_back({"no filter", f, ""});
    }
    for (const Row& row : rows) {
        EXPECT_EQ(summaryOf(row.facts), row.expected) << row.what;
    }
}

TEST(WriteOptionsSummary, TheRecordOfTheWriteSettings) {
    auto f = defaults();
    f.values[kOptionWriteSpeed] = 3600;
    f.xSpeed = 24;
    // Mode 3 is track-at-once plus finalizing: dao is 0 against a default of 1 (mode 0), and the
    // finalize uservalue is 1.
    f.values[kOptionWriteMode] = 3;
    f.values[kOptionVerify] = 0;
    // The record writes a missing default as 0, although the summary treats verify off without a
    // default as a change.
    f.defaults.erase(kOptionVerify);
    f.values[kOptionSimulate] = 1;
    f.values[kOptionFormat] = 1;
    f.defaults[kOptionCache] = 1;
    f.copyCount = 3;
    // The record names the copy being written, one more than those done: 1 written of 3 gives
    // "Copy 2 of 3".
    f.copiesWritten = 1;
    EXPECT_EQ(printed(buildWriteSettingsElement(f)),
              "<writesettings><disctype type=\"CD-R\" /><writespeed speed=\"24x\" />"
              "<copycount count=\"Copy 2 of 3\" /><simulate enabled=\"1\" />"
              "<dao enabled=\"0\" defaultvalue=\"1\" /><verify enabled=\"0\" defaultvalue=\"0\" />"
              "<caching enabled=\"0\" defaultvalue=\"1\" />"
              "<forceformat enabled=\"1\" defaultvalue=\"0\" />"
              "<finalize requiredbyprogram=\"0\" uservalue=\"1\" /></writesettings>");

    // Maximum speed and one copy; a slow speed keeps its point.
    const std::pair<std::pair<std::int32_t, std::int32_t>, const char*> copies[] = {
        {{1, 0}, "1"}, {{0, 0}, "1"}, {{2, 0}, "Copy 1 of 2"}, {{3, 2}, "Copy 3 of 3"}};
    for (const auto& [counts, text] : copies) {
        EXPECT_EQ(copyCountText(counts.first, counts.second).toStdString(), text);
    }
    EXPECT_EQ(speedFactorText(2.4).toStdString(), "2.4x");
    f = defaults();
    EXPECT_NE(printed(buildWriteSettingsElement(f)).find("<writespeed speed=\"maximum\" />"),
              std::string::npos);
}

TEST(WriteOptionsSummary, TheRunReportHoldsOneRecordPerLeave) {
    CSessionReport report;
    report.Init();
    auto f = defaults();
    f.copyCount = 3;
    f.copiesWritten = 1;
    // Markup characters and a letter outside ASCII show that the text is escaped on its way into
    // the file.
    f.discTypeName = u"DVD+R DL (Double Layer) & <más>";
    EXPECT_TRUE(writeSettingsToReport(f, report));
    // The same facts again must add a second record, not replace or merge with the first.
    EXPECT_TRUE(writeSettingsToReport(f, report));
    auto none = f;
    none.discType = -1;
    EXPECT_FALSE(writeSettingsToReport(none, report));
    // Starts again from f, so the missing filter is the only reason for the refusal.
    none = f;
    none.hasFilter = false;
    EXPECT_FALSE(writeSettingsToReport(none, report));

    std::string pattern =
        (std::filesystem::temp_directory_path() / "writesettings-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "report.xml";
    ASSERT_TRUE(report.SaveFile(file.c_str()));
    // local-name() matches the elements whatever their namespace. The echoed exit code, together
    // with the error output that commandOutput includes, makes a failed query visible in the
    // comparison.
    const std::string out = writeoptions::testing::commandOutput(
        "xmllint --xpath \"//*[local-name()='writesettings']/*/@type | "
        "//*[local-name()='writesettings']/*/@count\" '" +
        file.string() + "'; echo \"rc=$?\"");
    const std::string record =
        " type=\"DVD+R DL (Double Layer) &amp; &lt;m&#xE1;s&gt;\"\n"
        " count=\"Copy 2 of 3\"\n";
    // Exactly two records: the refused calls left nothing in the report.
    EXPECT_EQ(out, record + record + "rc=0\n");
    fs::remove_all(pattern);
}
