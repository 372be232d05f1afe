/*
 * Checks what FillAppInfo writes into the session report: the "app", "form" and "local-strings"
 * sections below the root. Each test sets up its own FakeApp, calls FillAppInfo and then reads the
 * tree through section and localString, or as text through printXml and ToString. Several tests
 * fill the same report again and so also rest on the later call replacing what the earlier one
 * wrote.
 */
#include <gtest/gtest.h>

#include "SupportTestSupport.h"
#include "kelvad/support/XmlPrint.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using namespace support_test;

// Gives null when the root has no such child. The tests look a section up again after a refill and
// do not hold a pointer across it.
const TiXmlElement* section(CSessionReport& report, const char* name) {
    return report.GetRootElement()->FirstChildElement(name);
}

// An entry without text gives an empty string and an unknown id "(missing)", so a failed check
// tells the two apart. The "local-strings" section must exist, and each entry looked at needs an
// id.
std::string localString(CSessionReport& report, const std::string& id) {
    for (const TiXmlElement* s = section(report, "local-strings")->FirstChildElement("string");
         s != nullptr; s = s->NextSiblingElement("string")) {
        if (id == s->Attribute("id")) {
            return s->GetText() != nullptr ? s->GetText() : "";
        }
    }
    return "(missing)";
}

TEST(FillAppInfo, BuildsTheAppSectionAndTheForm) {
    FakeApp app;
    app.languageFiles = {
        {u"file:///opt/tarnwell/lang/common-de-DE.zublang", u"Tarnwell Suite", u"18", u"de-DE"}};
    app.report.FillAppInfo(u"", u"");
    // The whole printed section is compared, so the order of elements and attributes, the tabs and
    // the one-line form of a lone text all count. A change in printXml can break this check too.
    EXPECT_EQ(printXml(*section(app.report, "app")),
              "<app>\n"
              "\t<name>Tarnwell Suite</name>\n"
              "\t<company>Quilmont</company>\n"
              "\t<version short=\"18.0\" long=\"18.0.1.7\">18.0 / 18.0.1.7</version>\n"
              "\t<zub:product-code>Tarnwell Suite</zub:product-code>\n"
              "\t<language iso-code=\"de-DE\" />\n"
              "\t<main-path ref=\"file:///opt/tarnwell/\" />\n"
              "\t<temp-path ref=\"file:///home/a/.cache/tarnwell/twTempPath/\" />\n"
              "\t<documents-path ref=\"file:///home/a/Desktop/\" />\n"
              "\t<langpacks>\n"
              "\t\t<file ref=\"file:///opt/tarnwell/lang/common-de-DE.zublang\" "
              "app-name=\"Tarnwell Suite\" app-version=\"18\" language=\"de-DE\" />\n"
              "\t</langpacks>\n"
              "</app>\n");
    const TiXmlElement* form = section(app.report, "form");
    EXPECT_STREQ(form->Attribute("action"), "https://tech.example/report/index2.py/sendreport");
    EXPECT_STREQ(form->Attribute("enctype"), "application/x-www-form-urlencoded");
}

TEST(FillAppInfo, FolderUrlsOfDrivesAndShares) {
    FakeApp app;
    app.appFolder = u"C:\\Program Files\\Tarnwell\\";
    app.report.FillAppInfo(u"", u"");
    EXPECT_STREQ(section(app.report, "app")->FirstChildElement("main-path")->Attribute("ref"),
                 "file:///C:/Program Files/Tarnwell/");
    app.appFolder = u"\\\\server\\apps\\Tarnwell\\";
    app.report.FillAppInfo(u"", u"");
    EXPECT_STREQ(section(app.report, "app")->FirstChildElement("main-path")->Attribute("ref"),
                 "file://server/apps/Tarnwell/");
}

TEST(FillAppInfo, LocalStringsCarryTitleMessageAndFormTexts) {
    FakeApp app;
    app.report.FillAppInfo(u"first line\nsecond line", u"");
    EXPECT_EQ(localString(app.report, "ProblemReport.DefaultTitle"),
              "Problem Report Tarnwell Suite");
    EXPECT_EQ(localString(app.report, "ProblemReport.Thoughts"), "first line<br />second line");
    EXPECT_EQ(localString(app.report, "ProblemReport.TaskDesc"),
              "Please fill out the form completely and provide a detailed description of the "
              "problem.<br /> If possible, please describe the steps that are necessary to "
              "reproduce it.<br />Thank you for your effort!");
    EXPECT_EQ(localString(app.report, "ProblemReport.SubmitControlText"), "Submit");
    int count = 0;
    for (const TiXmlElement* s = section(app.report, "local-strings")->FirstChildElement();
         s != nullptr; s = s->NextSiblingElement()) {
        ++count;
    }
    // The count takes in every child of the section, so adding or dropping a string in FillAppInfo
    // needs a new number here.
    EXPECT_EQ(count, 17);
    // The "<br />" is escaped by the printer like any other angle bracket.
    EXPECT_NE(app.report.ToString().find("first line&lt;br /&gt;second line"), std::string::npos);

    // A preset title wins over the default, a given title over both; both are expanded.
    app.settings.title = u"Preset %APPNAME%";
    app.report.FillAppInfo(u"", u"");
    EXPECT_EQ(localString(app.report, "ProblemReport.DefaultTitle"), "Preset Tarnwell Suite");
    // The preset title is still set at this point, so the check shows that the given one wins.
    app.report.FillAppInfo(u"", u"Mine");
    EXPECT_EQ(localString(app.report, "ProblemReport.DefaultTitle"), "Mine");
}

TEST(FillAppInfo, UsesLocalizedTexts) {
    FakeApp app;
    vanto::getStringLocalizer()->setText("ProblemReport.NameDesc", "Name (de)");
    app.report.FillAppInfo(u"", u"");
    // The localizer is not part of app, so it is emptied here to keep the text out of later tests.
    // The report was filled before and must already hold it.
    vanto::getStringLocalizer()->clear();
    EXPECT_EQ(localString(app.report, "ProblemReport.NameDesc"), "Name (de)");
}

TEST(FillAppInfo, TwiceLeavesOneOfEachSectionAndKeepsTheRest) {
    FakeApp app;
    app.report.AddLog("kept");
    app.report.FillAppInfo(u"a", u"");
    app.languageFilesFail = true;  // only "langpacks" goes
    app.productCode = u"TW-1";
    app.report.FillAppInfo(u"b", u"");
    int apps = 0;
    int strings = 0;
    for (const TiXmlElement* e = app.report.GetRootElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        apps += std::string(e->Value()) == "app";
        strings += std::string(e->Value()) == "local-strings";
    }
    EXPECT_EQ(apps, 1);
    EXPECT_EQ(strings, 1);
    const TiXmlElement* appSection = section(app.report, "app");
    EXPECT_EQ(appSection->FirstChildElement("langpacks"), nullptr);
    EXPECT_STREQ(appSection->FirstChildElement("zub:product-code")->GetText(), "TW-1");
    EXPECT_EQ(localString(app.report, "ProblemReport.Thoughts"), "b");
    // The log line was added before both fills, which must leave the other content of the report
    // alone.
    EXPECT_NE(app.report.ToString().find("kept"), std::string::npos);

    const TemporaryFolder folder;
    // Hands the complete report to an outside check: after two fills its text must still draw no
    // complaint.
    writeFile(folder.path() / "r.xml", app.report.ToString());
    EXPECT_EQ(xmllintComplaints(folder.path() / "r.xml"), "");
}

}  // namespace
