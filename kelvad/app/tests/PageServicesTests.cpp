// The small services the application object offers pages.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/app/PageServices.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"

namespace {

// Characters outside the safe set turn into "%" and the UTF-16 code unit in upper-case hex, at
// least two digits and with no detour through UTF-8: U+0009 gives %09, U+00E4 gives %E4 and U+20AC
// gives the four digits %20AC. The percent sign is escaped too, so "100%" becomes "100%25".
TEST(PageServicesTest, LogTextKeepsItsSafeCharactersAndEscapesTheRest) {
    struct SCase {
        std::u16string text;
        std::u16string escaped;
    };
    const SCase cases[] = {
        {u"burn-1.2.log", u"burn-1.2.log"},
        {u"100%", u"100%25"},
        {u"a,b", u"a%2Cb"},
        {u"C:\\x [y] (z) ~_*!'/", u"C:\\x [y] (z) ~_*!'/"},
        {u"\"<tag>\"&", u"%22%3Ctag%3E%22%26"},
        {u"\u00e4\u20ac", u"%E4%20AC"},
        {u"tab\there", u"tab%09here"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(EscapeLogText(c.text), c.escaped);
    }
}

TEST(PageServicesTest, ALogFileBecomesOneEntryPerLine) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "kelvad-services.log";
    // A line longer than a read step, an empty line and a last line without its end.
    const std::string longLine(150, 'x');
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the reader opens the file. Binary mode keeps the bare "\n" on every platform.
    std::ofstream(file, std::ios::binary) << "first, line\n" << longLine << "\n\nlast 50%";
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    TiXmlElement node("log");
    app->AddLogFileEntries(node, file.string());
    std::vector<std::string> values;
    for (const TiXmlElement* entry = node.FirstChildElement("logentry"); entry;
         entry = entry->NextSiblingElement("logentry")) {
        // TinyXML returns null for a missing attribute, and a std::string can't be built from
        // null. The empty line must therefore still carry a value attribute, with "" in it.
        values.push_back(entry->Attribute("value"));
    }
    // Three line ends and an unfinished tail make four entries. The 150 characters come back in
    // one piece, and the values are escaped as EscapeLogText does it.
    EXPECT_EQ(values, (std::vector<std::string>{"first%2C line", longLine, "", "last 50%25"}));
    std::filesystem::remove(file);
}

TEST(PageServicesTest, SettingReadersAndTheFeatureThatGatesOne) {
    for (const bool featureOn : {false, true}) {
        const ProjectAppPtr app = makeProjectApp(featureOn ? CFeatureSet{1, 69} : CFeatureSet{1});
        // The setting is 1 in both rounds, so only feature 69 can make the two results differ.
        app->WriteProfileInt(vanto::String(u"Writeoptions"), vanto::String(u"NotifyAfterShutdown"),
                             1);
        EXPECT_EQ(app->GetNotifyAfterShutdown(), featureOn);
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShowProblemGuide"), 0);
        EXPECT_FALSE(app->IsShowProblemGuideEnabled());
    }
}

TEST(PageServicesTest, TheTitleFolderComesFromTheProjectManagerOrTheProjectFile) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    recording::CHost host;
    app->SetMainPageHost(&host);
    EXPECT_EQ(app->GetProjectFolderText(), "");
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    // The state is set directly and holds a plain path here. The folder is the text up to and
    // including the last slash.
    app->GetProjectState().projectFile = "/home/u/My Discs/holiday #1.zubprj";
    EXPECT_EQ(app->GetProjectFolderText(), "/home/u/My Discs/");
    // A type with a project manager shows the manager's folder.
    struct SManager : IProjectManager {
        std::string GetLocationText() override { return "/srv/backups/set.zubbak"; }
        void AddSource(const std::string&) override {}
    };
    // Type 15 now has a manager, whose location text is cut after its last slash in the same way.
    app->RegisterProjectManager(15, std::make_shared<SManager>());
    ASSERT_TRUE(app->StartProject(15, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(app->GetProjectFolderText(), "/srv/backups/");
    EXPECT_EQ(app->GetMultisessionDefault(), true);
    ASSERT_TRUE(app->StartProject(0, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(app->GetMultisessionDefault(), false);
}

}  // namespace
