// The page flow every project type builds in the main window, the task commands that start
// them, and a task whose pages are missing.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/TaskCommands.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using recording::CHost;
using recording::CModuleManager;

// Builds the four lines that close a flow whose writing pages hang on one switcher callback: the
// options page, a status page, the image options page and a second status page. Each line reads
// "page <- callback", the text that CHost::flow() is compared with, and "-" stands where a page
// has no callback. The same callback name goes on all four lines, so kSwitched("X", "P()") starts
// with "P() <- X()" and ends with "CWriteStatusDlg(1004) <- X()".
const std::vector<std::string> kSwitched(const char* switcher, const char* options) {
    const std::string by = std::string(" <- ") + switcher + "()";
    return {std::string(options) + by, "CWriteStatusDlg(1004)" + by,
            "CDumpImageOptionsPage(0;projectImageFormats)" + by, "CWriteStatusDlg(1004)" + by};
}

// Takes the first list by value, so it can be extended and returned while the caller's list stays
// as it was. The order of the arguments is the order of the pages, and nested calls build flows of
// three parts, as for type 25.
std::vector<std::string> join(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// In the flows that have pages of their own, the start page stands at index 0 without a callback.
// The project's pages therefore count from 1, which is the base of the page indices used in the
// tests below.
const char* const kStartPage = "CSelectProjectTypeDlg() <- -";
// The start page as it appears when a type adds no pages: the same page, but with a callback
// attached.
const char* const kStartPageBack = "CSelectProjectTypeDlg() <- CStartProjectPageCallback(0)";
// The same text as the default argument of sw in flowCases(), kept by name for the flows that call
// kSwitched() with a different switcher.
const std::string kInsertOptions = "CInsertAndOptionsPage(1,3,1)";

// One expected flow: the type passed to StartProject(), the lines that CHost::flow() must give
// back in this order, and the index of the page shown last. The index counts the start page, so 1
// is the first page of the project itself.
struct SFlowCase {
    std::int32_t type;
    std::vector<std::string> pages;
    int shown;
};

// Builds the whole table of expectations. A new project type needs a row here, and if a module
// hosts it, also a factory in installModules() with the matching number of pages.
std::vector<SFlowCase> flowCases() {
    // Shortens the rows that end with the usual disc or image switcher. Types 14, 25, 27 and 31
    // have a switcher callback of their own and call kSwitched() directly.
    const auto sw = [](const char* options = "CInsertAndOptionsPage(1,3,1)") {
        return kSwitched("CDiscImageSwitcherPageCallback", options);
    };
    // Turns a list of callbacks into lines for the pages of a recorded module. The number after M
    // is the index within the module, not within the flow: {"-", start} gives "M0() <- -" and
    // "M1() <- CStartProjectPageCallback(1)", which stand at 1 and 2 once the start page precedes
    // them.
    const auto modulePages = [](const std::vector<std::string>& callbacks) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < callbacks.size(); ++i) {
            lines.push_back("M" + std::to_string(i) + "() <- " + callbacks[i]);
        }
        return lines;
    };
    const std::string t0 = "CTitlebarPageCallback(0)";
    const std::string t1 = "CTitlebarPageCallback(1)";
    const std::string t2 = "CTitlebarPageCallback(2)";
    const std::string start = "CStartProjectPageCallback(1)";
    const std::string back = "CStartProjectPageCallback(0)";
    // The last value of a row is mostly 1, the page right after the start page. Types 20, 26, 30
    // and 33 open on their second page and expect 2. Type 35 expects 5, which is the one start
    // page plus the module's page 4.
    std::vector<SFlowCase> cases = {
        {0, join({kStartPage, "CPlaylistDlg() <- " + start}, sw()), 1},
        {1, join({kStartPage, "CAddFilesPage(0,0,36;audioConverter1) <- " + start}, sw()), 1},
        {2, join({kStartPage, "CAddFilesPage(0,0,4;audioConverter1) <- " + start}, sw()), 1},
        {3,
         {kStartPage, "CInsertForCopy(0) <- " + start, "CReadStatusPage(0) <- -",
          "CInsertAndOptionsForCopy(1,3) <- -", "CWriteStatusDlg(1004) <- -"},
         1},
        {4,
         {kStartPage, "CSelectImagePage(0) <- " + start, "CInsertAndOptionsPage(1,3,0) <- " + t1,
          "CWriteStatusDlg(1004) <- " + t2},
         1},
        {5,
         {kStartPage, "CInsertPage(0,1) <- " + start,
          "CDumpImageOptionsPage(0;discImageFormats) <- CCreateDiscImagePageCallback()",
          "CDumpStatusPage(0) <- -"},
         1},
        {6, join({kStartPage, "CMovieListDlgEx(0,1186) <- " + start}, sw()), 1},
        {7, join({kStartPage, "CMovieListDlgEx(0,1186) <- " + start}, sw()), 1},
        {8, join({kStartPage, "CAddFilesPage(0,0,66;audioConverter1) <- " + start}, sw()), 1},
        {10, {kStartPage, "CInsertForErase() <- " + back, "CEraseStatusDlg(0) <- -"}, 1},
        {13, join({kStartPage, "CAddFilesPage(0,0,4;audioConverter1) <- " + start}, sw()), 1},
        {14,
         join({kStartPage, "CSelectVideoTSFolderPage(1,0) <- CVideoTSPageCallback()"},
              kSwitched("CDiscImageSwVideoTSPageCallback", kInsertOptions.c_str())),
         1},
        {15,
         {kStartPage, "CBackupProjectPage(0) <- CInitDocumentManagerCallback()",
          "CBackupOptionsPage() <- CPrepareBackupProjectCallback()",
          "CInsertAndOptionsForBackup(8,3) <- CPrepareDiscBackupProjectCallback()",
          "CBackupStatusPage() <- -"},
         1},
        {16,
         {kStartPage, "CRestoreBackupSourcePage() <- CInitRestoreProjectCallback()",
          "CRestoreBackupTreeList() <- -", "CRestoreBackupOptionsPage() <- -",
          "CRestoreBackupStatusPage() <- -"},
         1},
        {17,
         {kStartPage, "CInsertPage(5,1) <- " + back, "CRipSelectTracksPage(0) <- " + t0,
          "CRipOptionsPage(0) <- " + t1, "CRipStatusPage(0) <- " + t2},
         1},
        {18,
         join({kStartPage, "CFilesystemOptionsPage() <- " + start,
               "CAddFilesPage(0,0,36;audioConverter1) <- " + t0},
              sw()),
         1},
        {19,
         {kStartPage, "CInsertPage(9,1) <- CInitModifiedCopyCallback()",
          "CAddFilesPage(0,0,4;audioConverter1) <- -",
          "CWriteDiscImageStatusPage() <- CCachingModifiedCopyCallback()",
          "CInsertAndOptionsPage(1,3,0) <- CInsertNextDiscCallback()",
          "CWriteStatusDlg(1004) <- -"},
         1},
        {20, {kStartPage, "CoverFront() <- -", "CoverBack() <- " + back}, 2},
        {25,
         join(join({kStartPage, "CAddFilesPage(1,0,0;audioConverter1) <- " + start},
                   modulePages({t0, t0, t1, t1, t1, "-"})),
              kSwitched("CAutoStartPageCallback", kInsertOptions.c_str())),
         1},
        {26,
         join(join({kStartPage}, modulePages({t0, start, t0, t1, t1, t1, t2, t2, t1, t2, t1, "-"})),
              sw()),
         2},
        {27,
         join({kStartPage, "CSelectVideoTSFolderPage(2,0) <- " + back},
              kSwitched("CDiscImageSwBDMVPageCallback", kInsertOptions.c_str())),
         1},
        {29, {kStartPage, "CInsertForFinalize() <- " + back, "CWriteStatusDlg(1004) <- -"}, 1},
        {30, join({kStartPage}, modulePages({"-", start, "-"})), 2},
        {31,
         join({kStartPage, "CMultiformatSettingsDlgEx(multiformatSettings) <- " + start,
               "CAddFilesPage(0,1,72;audioConverter2) <- -",
               "CMultiformatConvertStatusPage(audioConverter2) <- -"},
              kSwitched("CDiscImageSwMultiformatPageCallback", kInsertOptions.c_str())),
         1},
        {32,
         {kStartPage,
          "CAddFilesPage(2,0,4;audioConverter1) <- CStartDiscSpanningProjectPageCallback(1)",
          "CInsertAndOptionsForDiscSpanning(1,3,1) <- CPrepareDiscSpanningProjectCallback()",
          "CDumpImageOptionsPage(0;projectImageFormats) <- -",
          "CWriteStatusForDiscSpanning() <- -"},
         1},
        {33, join({kStartPage}, modulePages({"-", back, "-"})), 2},
        {34,
         {kStartPage,
          "CAddFilesPage(3,0,4;audioConverter1) <- CCryptedDiscInitDocumentManagerCallback()",
          "CCryptedPasswordAndOptionsDlg() <- CCryptedDiscPasswordDlgCallback()",
          "CInsertAndOptionsForCrypted(1,3,0) <- CCryptedDiscInsertAndOptionsDlgCallback()",
          "CCryptedWriteStatusDlg() <- -"},
         1},
        // The car wizard resumes at its page 4; its first page goes back to the start page.
        {35,
         join({kStartPage},
              modulePages({back, t0, t0, t2, t1, t1, t1, t1, t1, t1, t1, t1, t1, t2, t2, t2, "-"})),
         5},
    };
    // These types have no pages to add. StartProject() still has to succeed and the type still
    // becomes the current one, but the flow is the start page alone and index 0 is what is shown.
    for (const std::int32_t none : {9, 12, 21, 22, 23, 24, 28}) {
        cases.push_back({none, {kStartPageBack}, 0});
    }
    return cases;
}

// Module managers for the types an editor module hosts.
void installModules(CProjectTestApp& app) {
    // The factories are keyed by module number, not by project type. They have to be registered
    // before StartProject() runs, since the module's pages are part of the flow it builds.
    CPageFactoryRegistry& factories = app.GetPageFactories();
    // The cover editor has a recording class of its own, because its pages appear as CoverFront
    // and CoverBack instead of as numbered M lines.
    factories.registerModule(
        1, [](CKelvadApp&) { return std::make_shared<recording::CCoverEditor>(); });
    // The first constructor argument is the number of module pages and has to agree with the
    // callbacks listed in flowCases(): 6 for type 25, 12 for type 26, 3 for types 30 and 33, and
    // 17 for type 35.
    factories.registerModule(2,
                             [](CKelvadApp&) { return std::make_shared<CModuleManager>(6, 0, 2); });
    factories.registerModule(
        5, [](CKelvadApp&) { return std::make_shared<CModuleManager>(12, 1, 3); });
    factories.registerModule(
        7, [](CKelvadApp&) { return std::make_shared<CModuleManager>(3, 1, -1); });
    factories.registerModule(8,
                             [](CKelvadApp&) { return std::make_shared<CModuleManager>(3, 1, 0); });
    // The fourth argument, 4, is the page at which this module resumes. It leads to the expected
    // index 5 for type 35, because the start page comes before the module's pages.
    factories.registerModule(
        9, [](CKelvadApp&) { return std::make_shared<CModuleManager>(17, 0, 0, 4); });
}

// Runs each row of flowCases() against a new application object and a new host, so no page kept
// from one type can turn up in the flow of the next.
TEST(PageFlowTest, EveryProjectTypeBuildsItsPagesInOrder) {
    for (const SFlowCase& flow : flowCases()) {
        // Adds the project type to the failure messages of this pass, as the expectations below
        // are the same lines for every row.
        SCOPED_TRACE(flow.type);
        // Module-hosted types need their module's feature to load it.
        const ProjectAppPtr app = makeProjectApp(featuresToStart(flow.type));
        // The recording pages and the modules go in before the start, because StartProject()
        // creates the pages of the flow. The names compared below come from these recording pages.
        recording::registerAll(*app);
        installModules(*app);
        CHost host;
        app->SetMainPageHost(&host);
        // The second argument becomes the start mode of the project state: 1 is used here for a
        // plain start, and the test further down that passes 2 expects kStartModeContinue.
        ASSERT_TRUE(app->StartProject(flow.type, 1, {}, 0, STaskRequest{}));
        EXPECT_EQ(host.flow(), flow.pages);
        // Stops the test before back() is called, which is undefined on an empty vector.
        ASSERT_FALSE(host.shown.empty());
        EXPECT_EQ(host.shown.back(), flow.shown);
        EXPECT_EQ(app->GetProjectType(), flow.type);
        // The two members called shown differ: host.shown holds the indices of shown pages, while
        // app->shown holds the texts of messages to the user. A flow that starts normally produces
        // no message.
        EXPECT_TRUE(app->shown.empty());
        // The host is declared after the app and is destroyed first at the end of the pass, so the
        // app gives up its pointer to it beforehand.
        app->SetMainPageHost(nullptr);
    }
}

// Starts three projects one after the other on the same app and host. Each start replaces the
// recorded flow, so the indices count from the start page again, and the page pointers are fetched
// anew after each start.
TEST(PageFlowTest, PagesTellWhatTheFlowSetsOnThem) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    // The encrypted disc's write page learns where its add-files and options pages stand.
    ASSERT_TRUE(app->StartProject(34, 1, {}, 0, STaskRequest{}));
    // Index 4 is the write page of type 34: start page 0, add-files page 1, password page 2,
    // options page 3. The text "indices 1 3" therefore names the add-files page and the options
    // page, and it changes if a page is inserted before either of them.
    auto* const write = dynamic_cast<recording::CPage*>(host.pages.at(4));
    EXPECT_EQ(write->told, (std::vector<std::string>{"indices 1 3"}));
    // The callbacks are recorded at the same index as their pages, so entry 3 is the callback of
    // the options page.
    auto* const options = dynamic_cast<recording::CCallback*>(host.callbacks.at(3));
    EXPECT_TRUE(options->syncer);
    // The erase page's messages.
    ASSERT_TRUE(app->StartProject(10, 1, {}, 0, STaskRequest{}));
    auto* const erase = dynamic_cast<recording::CPage*>(host.pages.at(1));
    // The placeholder %MEDIUMTYPE% is still in the text at this point: the flow hands over the
    // message unfilled.
    EXPECT_EQ(erase->insertMessage,
              u"Please insert the %MEDIUMTYPE% you want to erase\ninto the selected drive\n");
    EXPECT_EQ(erase->readyMessage, u"Click on \"Erase %MEDIUMTYPE% >\" to proceed\n");
    // The copy options page goes back to the copy source page.
    ASSERT_TRUE(app->StartProject(3, 1, {}, 0, STaskRequest{}));
    // Page 3 is CInsertAndOptionsForCopy and the 1 in "previous 1" is CInsertForCopy, so going
    // back skips the read status page at index 2.
    EXPECT_EQ(dynamic_cast<recording::CPage*>(host.pages.at(3))->told,
              (std::vector<std::string>{"previous 1"}));
    // The app keeps the same index in its own state, and it has to agree with what the options
    // page was told.
    EXPECT_EQ(app->GetSameProjectPage(), 1);
}

// Checks the file filter given to the add-files page of type 8, first as a whole and then pattern
// by pattern, so that a format listed without its "*" is reported with its position.
TEST(PageFlowTest, TheMusicFilterMatchesApeFilesLikeEveryOtherFormat) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    ASSERT_TRUE(app->StartProject(8, 1, {}, 0, STaskRequest{}));
    auto* const music = dynamic_cast<recording::CPage*>(host.pages.at(1));
    // The texts are read by position below, so a different count ends the test before an index can
    // run past the end.
    ASSERT_EQ(music->args.texts.size(), 5u);
    EXPECT_EQ(music->args.texts[0], u"Add Music Files");
    const std::u16string filter = music->args.texts[2];
    EXPECT_EQ(filter,
              u"All supported audio files|*.MP3;*.OGG;*.APE;*.OPUS;*.FLAC;*.WMA;*.WAV;*.WPL;"
              u"*.XSPF;*.M3U|All Files|*.*||");
    // Every pattern of the list has its wildcard.
    const std::u16string patterns = filter.substr(filter.find(u'|') + 1);
    // Looks for each dot and checks the character before it; ++at steps past the dot just found so
    // the search moves on. In "*.MP3;*.OGG" the dots are at 1 and 7, and the characters at 0 and 6
    // have to be "*".
    for (std::size_t at = 0; (at = patterns.find(u'.', at)) != std::u16string::npos; ++at) {
        EXPECT_EQ(patterns[at - 1], u'*') << "at " << at;
    }
}

// Covers two things that depend on the order of starts: a page object is shared by the projects
// that use it, and a continued disc gets an extra page in front of the compile page.
TEST(PageFlowTest, AKeptPageIsReusedAndBackFromTheCompilePageReturnsToTheInsertPage) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    // The address is remembered to prove that the next project gets the same object and not merely
    // an equal page.
    IMainPage* const addFiles = host.pages.at(1);
    ASSERT_TRUE(app->StartProject(2, 1, {}, 0, STaskRequest{}));
    EXPECT_EQ(host.pages.at(1), addFiles);
    // The recorded name still carries the 36 of type 1, although a first start of type 2 creates
    // the page with 4. Reuse keeps the arguments the page was constructed with.
    EXPECT_EQ(recording::nameOf(addFiles), "CAddFilesPage(0,0,36;audioConverter1)");
    // Continuing a disc: the insert page comes first, the compile page goes back to it.
    ASSERT_TRUE(app->StartProject(1, 2, {}, 0, STaskRequest{}));
    EXPECT_EQ(host.flow().at(1), "CInsertPage(3,1) <- CStartProjectPageCallback(0)");
    EXPECT_EQ(host.flow().at(2),
              "CAddFilesPage(0,0,36;audioConverter1) <- CContinueProjectPageCallback(1)");
    // The flow opens on the insert page at index 1, while firstFlowPage below is 2, the compile
    // page. The two indices differ when a disc is continued.
    EXPECT_EQ(host.shown.back(), 1);
    EXPECT_EQ(app->GetProjectState().startMode, kStartModeContinue);
    EXPECT_EQ(app->GetProjectState().firstFlowPage, 2);
}

TEST(PageFlowTest, WithoutTheSwitcherAnImageProjectGetsTheImagePages) {
    // Feature 47 off: the flow appends its writing pages itself.
    CFeatureSet features{1, 9};
    const ProjectAppPtr app = makeProjectApp(features);
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    // Has to come before StartProject(), which takes the flag into account while it builds the
    // flow.
    app->SetWriteNextToImage();
    ASSERT_TRUE(app->StartProject(0, 1, {}, 0, STaskRequest{}));
    // With the flag set, the image options page stands in place of the insert and options page,
    // and neither writing page has a callback, in contrast to the four switched pages of type 0 in
    // flowCases().
    EXPECT_EQ(host.flow(), (std::vector<std::string>{
                               kStartPage, "CPlaylistDlg() <- CStartProjectPageCallback(1)",
                               "CDumpImageOptionsPage(0;projectImageFormats) <- -",
                               "CWriteStatusDlg(1004) <- -"}));
    EXPECT_TRUE(app->IsWritingToImage());
    // The flag held for one project only.
    ASSERT_TRUE(app->StartProject(0, 1, {}, 0, STaskRequest{}));
    // The second start is made without setting the flag again. Index 2 is the first page after the
    // playlist, so it shows which of the two kinds of writing pages was chosen.
    EXPECT_EQ(host.flow().at(2), "CInsertAndOptionsPage(1,3,1) <- -");
}

// Follows three stored settings into the playlist options of a new audio project. The values are
// written to the profile first, and StartProject() then brings them into the playlist.
TEST(PageFlowTest, TrackListOptionsComeFromTheSettings) {
    // The first three fields are the values as stored, and pauseMode is the value expected from
    // removePauses. The two are not the same number throughout: 0 gives 0 and 1 gives 1, but 3
    // gives 2.
    struct SCase {
        std::int32_t removePauses;
        std::int32_t normalizeAll;
        std::int32_t volume;
        std::int32_t pauseMode;
    };
    const SCase cases[] = {
        {0, 1, 8900, 0},
        {1, 0, 8450, 1},
        {3, 2, 9200, 2},
    };
    for (const SCase& c : cases) {
        const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
        recording::registerAll(*app);
        CHost host;
        app->SetMainPageHost(&host);
        const vanto::String section(u"Audio Disc Project\\PlaylistOptions");
        app->WriteProfileInt(section, vanto::String(u"RemovePauses"), c.removePauses);
        app->WriteProfileInt(section, vanto::String(u"NormalizeAllTracks"), c.normalizeAll);
        app->WriteProfileInt(section, vanto::String(u"VolumeDB"), c.volume);
        ASSERT_TRUE(app->StartProject(0, 1, {}, 0, STaskRequest{}));
        const CPrjPlaylist& playlist = app->GetPrjPlaylist();
        EXPECT_EQ(playlist.GetPauseMode(), c.pauseMode) << c.removePauses;
        EXPECT_EQ(playlist.GetNormalizationMode(), c.normalizeAll);
        // The volume is stored as an integer in hundredths, so 8450 has to arrive as 84.5.
        // Dividing by 100.0 keeps the fraction that an integer division would drop.
        EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), c.volume / 100.0);
    }
}

TEST(PageFlowTest, ATaskWhosePagesAreMissingSaysSoAndTheStartPageStays) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    // Leaves out the last page of the type 17 flow, so the pages before it can be made and the
    // flow still cannot be completed.
    recording::registerAll(*app, {"CRipStatusPage"});
    CHost host;
    app->SetMainPageHost(&host);
    // With nothing requested, this builds just the start page, the state that the failing commands
    // below must leave untouched.
    ASSERT_TRUE(app->StartRequestedProject());
    ASSERT_EQ(host.pages.size(), 1u);
    // The command counts as handled even though its task cannot start. The failure shows in the
    // message, the unchanged page list and the project type, not in the return value.
    EXPECT_TRUE(app->OnTaskCommand(32816));
    EXPECT_EQ(app->shown, (std::vector<std::string>{"This task is not available yet."}));
    EXPECT_EQ(host.pages.size(), 1u);
    EXPECT_EQ(host.current, host.pages.at(0));
    EXPECT_EQ(app->GetProjectType(), kNoProjectType);
    // A module-hosted task without its module is not there either.
    EXPECT_TRUE(app->OnTaskCommand(32852));
    EXPECT_EQ(app->shown.size(), 2u);
    EXPECT_EQ(host.pages.size(), 1u);
    // Other tasks start.
    EXPECT_TRUE(app->OnTaskCommand(32786));
    EXPECT_EQ(app->GetProjectType(), 3);
}

// Sends each command to a new app and follows it to three places: the project state, the pending
// request and, for hosted types, the module.
TEST(TaskCommandTest, EveryTaskCommandStartsItsTypeWithItsParameterAndKey) {
    // The expected result of one command: param arrives as the start mode, key as the request's
    // featureKey, and info as an extra number for the task, such as 1, 2 or 3 for the three
    // commands that all start type 26.
    struct SCase {
        int command;
        std::int32_t type;
        std::int32_t param;
        std::u16string key;
        std::int32_t info;
    };
    // Several commands may share a type. 32781 and 32782 differ in the start mode, 32852 and 32853
    // only in info, and 32784 and 32848 have the same expectations throughout.
    const SCase cases[] = {
        {32778, 0, 1, u"tw.mainmenu.music.audiocd", 0},
        {32779, 2, 1, u"", 0},
        {32781, 1, 1, u"tw.mainmenu.filesfolders.data", 0},
        {32782, 1, 2, u"tw.mainmenu.filesfolders.update", 0},
        {32784, 4, 1, u"tw.mainmenu.discimage.burn", 0},
        {32785, 5, 1, u"tw.mainmenu.discimage.create", 0},
        {32786, 3, 1, u"tw.mainmenu.copy", 0},
        {32788, 6, 1, u"tw.mainmenu.movies.video.cd", 0},
        {32789, 7, 1, u"tw.mainmenu.movies.video.scd", 0},
        {32790, 10, 1, u"tw.mainmenu.erase", 0},
        {32794, 8, 1, u"tw.mainmenu.music.copy", 0},
        {32810, 13, 1, u"", 0},
        {32811, 14, 1, u"tw.mainmenu.movies.video.dvd.prepared", 0},
        {32814, 15, 1, u"tw.mainmenu.backup.backup", 0},
        {32815, 16, 1, u"tw.mainmenu.backup.restore", 0},
        {32816, 17, 1, u"tw.mainmenu.music.rip", 0},
        {32818, 18, 1, u"tw.mainmenu.advanced.data", 0},
        {32820, 19, 1, u"tw.mainmenu.advanced.modified.copy", 0},
        {32822, 20, 1, u"tw.mainmenu.covereditor", 0},
        {32830, 25, 1, u"tw.mainmenu.filesfolders.autorun", 0},
        {32832, 26, 1, u"tw.mainmenu.movies.movieslideshow.dvd", 1},
        {32833, 26, 1, u"tw.mainmenu.movies.movieslideshow.bluray", 2},
        {32834, 26, 1, u"tw.mainmenu.movies.movieslideshow", 3},
        {32835, 27, 1, u"tw.mainmenu.movies.video.bd.prepared", 0},
        {32837, 29, 2, u"tw.mainmenu.advanced.finalize", 0},
        {32839, 30, 1, u"tw.mainmenu.discimage.browse", 0},
        {32842, 31, 1, u"tw.mainmenu.music.mp3wmaex", 0},
        {32844, 32, 1, u"tw.mainmenu.filesfolders.data.discspanning", 0},
        {32845, 33, 1, u"tw.mainmenu.backup.externaldevices", 0},
        // No window of ours is in the foreground here: the process id is 0.
        {32846, 34, 1, u"tw.mainmenu.crypteddatadisc", 0},
        {32848, 4, 1, u"tw.mainmenu.discimage.burn", 0},
        {32852, 35, 1, u"tw.mainmenu.music.carwizard", 4},
        {32853, 35, 1, u"tw.mainmenu.music.carwizard", 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Module-hosted types need their module's feature to load it.
        const ProjectAppPtr app = makeProjectApp(featuresToStart(c.type));
        recording::registerAll(*app);
        installModules(*app);
        CHost host;
        app->SetMainPageHost(&host);
        ASSERT_TRUE(app->OnTaskCommand(c.command));
        EXPECT_EQ(app->GetProjectType(), c.type);
        EXPECT_EQ(app->GetProjectState().startMode, c.param);
        // The request can still be read after the project has started, so it can be compared with
        // the table here.
        const STaskRequest& request = app->GetPendingRequest();
        EXPECT_EQ(request.type, c.type);
        EXPECT_EQ(request.featureKey, c.key);
        EXPECT_EQ(request.info, c.info);
        // The module-hosted types hand the request to their module.
        if (const auto module =
                std::dynamic_pointer_cast<CModuleManager>(app->FindWxProjectManager(c.type))) {
            // Types whose manager is not a CModuleManager, or that have none, skip this block
            // because the cast gives null. The check for an empty list protects the back() that
            // follows.
            ASSERT_FALSE(module->requests.empty());
            EXPECT_EQ(module->requests.back(), std::make_pair(c.key, c.info));
        }
    }
    // Numbers that belong to no task give a result that tests as false, even 32800, which lies
    // between the valid command numbers.
    EXPECT_FALSE(FindTaskCommand(32800));
    EXPECT_FALSE(FindTaskCommand(1018));
}

// Checks the detour a task command takes while a project is open: the project closes at once, and
// the new one starts later, when the event loop delivers the start message.
TEST(TaskCommandTest, AnOpenProjectIsClosedAndTheNextTaskStartsFromItsMessage) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    app->OnIdle(0);
    ASSERT_TRUE(app->OnTaskCommand(32781));
    ASSERT_EQ(app->GetProjectType(), 1);
    // The host's current page is set by hand to the project's page, because that is the page asked
    // whether it may be left.
    host.current = host.pages.at(1);
    // Two commands while a project is open: the project closes, one start message goes out and
    // the later request is the one it starts.
    app->OnTaskCommand(32786);
    // The second command replaces the request of the first, so type 10 is pending and type 3 is
    // never started.
    app->OnTaskCommand(32790);
    EXPECT_EQ(app->GetProjectType(), kNoProjectType);
    EXPECT_EQ(app->GetPendingRequest().type, 10);
    // The start depends on a message, so events have to be processed until the type changes.
    // Checking right after the commands would still find no project.
    ASSERT_TRUE(vanto::gui::win32::testing::waitFor([&] { return app->GetProjectType() == 10; }));
    // Lets any further queued events run, so that the type is checked again after the queue has
    // had its turn.
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(app->GetProjectType(), 10);
    EXPECT_EQ(recording::nameOf(host.pages.at(1)), "CInsertForErase()");
    // The current page refuses to be left: nothing changes, the earlier request stays.
    host.current = host.pages.at(1);
    // A refusal has to stop the command before it stores its request. Otherwise the pending type
    // would be 3 and not the 10 expected below.
    host.refuseLeaving = true;
    app->OnTaskCommand(32786);
    EXPECT_EQ(app->GetProjectType(), 10);
    EXPECT_EQ(app->GetPendingRequest().type, 10);
}

TEST(TaskCommandTest, RestartAndImageFromProjectCommands) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    recording::registerAll(*app);
    CHost host;
    app->SetMainPageHost(&host);
    // Without a project the selection page is appended and the window goes on to it.
    ASSERT_TRUE(app->StartRequestedProject());
    EXPECT_TRUE(app->OnTaskCommand(kCmdCreateImageFromProject));
    EXPECT_EQ(recording::nameOf(host.pages.back()), "CSelectImageProjectDlg()");
    // One message with the values 1 and 0 is recorded, and the appended selection page stands at
    // index 1, right after the start page.
    EXPECT_EQ(host.pageMessages, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}}));
    // With one it says why not.
    ASSERT_TRUE(app->OnTaskCommand(32781));
    EXPECT_TRUE(app->OnTaskCommand(kCmdCreateImageFromProject));
    ASSERT_EQ(app->shown.size(), 1u);
    // Calling rfind() with position 0 can match only at the beginning, so this tests how the
    // message starts and leaves the rest of its text open.
    EXPECT_EQ(app->shown[0].rfind("Creating a Disc Image from a Project is not possible", 0), 0u);
    // Restart goes back to the flow's first page through the history.
    host.PushHistory(1);
    host.PushHistory(2);
    // Forgets the pages shown so far, so that the list below holds only what the restart shows.
    host.shown.clear();
    // The last run's image file, chosen on the options page, is not the project's task.
    app->SetWritingToImage(true);
    EXPECT_TRUE(app->OnTaskCommand(kAppCmdRestartFlow));
    // The restart shows page 1 and takes both pushed entries off the history, which leaves the
    // start page at 0 as the only page to go back to.
    EXPECT_EQ(host.shown, (std::vector<int>{1}));
    EXPECT_EQ(host.history, (std::vector<int>{0}));
    EXPECT_FALSE(app->IsWritingToImage());
}

}  // namespace
