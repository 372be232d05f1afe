// The VIDEO_TS folder check and the VIDEO_TS disc manager: the two name rules, the order in
// which the folder's files are read, the check's errors and warnings on small and authored
// folders, and the disc content the manager builds from a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/VideoTSDiscManager.h"
#include "kelvad/taskpages/VideoTSFolderChecker.h"
#include "kelvad/taskpages/VideoTSFolderFiles.h"
#include "kelvad/taskpages/tests/ProjectEngineSupport.h"
#include "kelvad/taskpages/tests/VideoTSTestSupport.h"
#include "vorx/Objects.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using projecttest::text;
using videotstest::CTempFolder;
using videotstest::writeFile;
using vorx::Ref;
namespace stdfs = std::filesystem;

// Widens one byte to one UTF-16 unit without decoding, so it is right for ASCII only. The names
// and paths passed here have to stay ASCII.
std::u16string u16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// The reverse narrowing, one unit to one char, with the same ASCII limit; it lets a failed
// expectation print readable text.
std::string utf8(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// Each row gives a name, whether the folder check counts it, and the three values read from it.
// The rows pin kind 0 for IFO, 1 for VOB and 2 for BUP. VIDEO_TS names match in any case, while
// the VTS_ prefix has to be upper case. A title set runs from 1 to 99 and a part is one digit:
// VTS_99_9.BUP gives 2, 99, 9, but VTS_00_1.VOB and VTS_01_10.VOB are refused.
TEST(VideoTSNames, TheFolderCheckCountsOnlyDvdVideoNames) {
    struct SCase {
        const char* name;
        bool counted;
        int kind;
        int titleSet;
        int part;
    };
    const SCase cases[] = {
        {"VIDEO_TS.IFO", true, 0, 0, 0},
        {"video_ts.ifo", true, 0, 0, 0},
        {"Video_Ts.Bup", true, 2, 0, 0},
        {"VTS_01_1.VOB", true, 1, 1, 1},
        {"VTS_01_1.vob", true, 1, 1, 1},
        {"VTS_99_9.BUP", true, 2, 99, 9},
        {"VTS_01_0.IFO", true, 0, 1, 0},
        // Only the first three characters of a title set's extension are read.
        {"VTS_01_1.VOBX", true, 1, 1, 1},
        {"VTS_1_1.VOB", true, 1, 1, 1},
        {"vts_01_1.VOB", false, 0, 0, 0},
        {"VTS_100_1.VOB", false, 0, 0, 0},
        {"VTS_01_10.VOB", false, 0, 0, 0},
        {"VTS_00_1.VOB", false, 0, 0, 0},
        {"VIDEO_TS.DAT", false, 0, 0, 0},
        {"VIDEO_TS.VOBX", false, 0, 0, 0},
        {"VIDEO_TS", false, 0, 0, 0},
        {"VTS_01_1.VO", false, 0, 0, 0},
        {"VTS_01_1.", false, 0, 0, 0},
        {"readme.txt", false, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        // No row expects -1, so an output that the parser leaves unwritten for a counted name
        // fails below.
        int kind = -1;
        int titleSet = -1;
        int part = -1;
        EXPECT_EQ(parseDvdFileName(u16(c.name), &kind, &titleSet, &part), c.counted) << c.name;
        // The outputs are compared for counted names only; what a refused name leaves in them is
        // not fixed here.
        if (c.counted) {
            EXPECT_EQ(kind, c.kind) << c.name;
            EXPECT_EQ(titleSet, c.titleSet) << c.name;
            EXPECT_EQ(part, c.part) << c.name;
        }
    }
}

// The disc's rule differs from the folder check's in both directions. VTS_00_0.IFO and
// VTS_01_12.BUP pass here although title set 0 and a two-digit part are refused there, while
// VTS_01_1.VOBX is counted there and refused here.
TEST(VideoTSNames, TheDiscTakesUpperCaseNamesWithTwoNumbersRead) {
    struct SCase {
        const char* name;
        bool accepted;
    };
    const SCase cases[] = {
        {"video_ts.ifo", true},   {"vts_01_1.vob", true},  {"VTS_00_0.IFO", true},
        {"VTS_01_12.BUP", true},  {"VTS_1_1.VOB", true},   {"VIDEO_TS.DAT", false},
        {"VTS_01_1.VOBX", false}, {"VIDEO_TS_IFO", false}, {"VTS_01_1VOB", false},
        {"VTS_A1_1.VOB", false},  {"VTS__1.VOB", false},   {"README", false},
    };
    for (const SCase& c : cases) {
        // Upper-casing comes first, as the rule is applied to the name the disc will carry; that
        // is why vts_01_1.vob passes here.
        EXPECT_EQ(isDvdVideoDiscName(upperCaseName(u16(c.name))), c.accepted) << c.name;
    }
}

// The names mix cases so that the order tells the comparisons apart: a plain byte order would put
// VIDEO_TS.IFO before video_ts.bup, as capitals sort lower.
TEST(VideoTSNames, TheFolderIsListedInCaseInsensitiveOrderWithoutSubFolders) {
    CTempFolder folder;
    for (const char* name :
         {"vts_01_0.bup", "VIDEO_TS.VOB", "video_ts.bup", "VIDEO_TS.IFO", "VTS_01_0.IFO"}) {
        writeFile(folder.path(), name, 3);
    }
    // A directory with a perfectly valid VOB name: it has to be left out for being a directory,
    // not for its name.
    stdfs::create_directory(folder.path() / "VTS_01_1.VOB");
    const std::vector<SFolderFile> files = listFolderFiles(folder.text());
    std::vector<std::string> names;
    for (const SFolderFile& file : files) {
        names.push_back(utf8(file.name));
        EXPECT_EQ(file.size, 3);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"video_ts.bup", "VIDEO_TS.IFO", "VIDEO_TS.VOB",
                                               "vts_01_0.bup", "VTS_01_0.IFO"}));
    // A folder that does not exist gives an empty list rather than an exception, so callers see it
    // like an empty folder.
    EXPECT_TRUE(listFolderFiles(folder.text() + u"/missing").empty());
}

// Gives each test an engine of its own, a session report and checkers wired to both. Checkers made
// in one test share the report and the opened list, so a test that compares opened runs a single
// check.
class VideoTSCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
        m_report.Init();
    }
    // The engine is shut down while the reference is still held, since m_engine is empty after
    // reset().
    void TearDown() override {
        m_engine->Shutdown();
        m_engine.reset();
    }
    // The callbacks given to the checker capture the fixture, so a checker must not outlive the
    // test. Without a layouts argument an empty factory is passed on; a test hands in its own to
    // replace the folder analysis.
    std::unique_ptr<CVideoTSFolderChecker> checker(
        CVideoTSFolderChecker::LayoutFactory layouts = {}) {
        return std::make_unique<CVideoTSFolderChecker>(
            videotestOpener(), [this] { return &m_report; }, std::move(layouts));
    }
    CVideoTSFolderChecker::StreamOpener videotestOpener() {
        return [this](const std::u16string& path) {
            // The name is noted before the open is tried, so files that fail to open are listed
            // too. A path without a slash is kept whole, because npos + 1 wraps to 0.
            opened.push_back(utf8(path.substr(path.rfind(u'/') + 1)));
            return videotstest::engineOpener(m_engine.get())(path);
        };
    }
    std::string report() { return m_report.ToString(); }

    Ref<vorx::engine::CEngineManager> m_engine;
    CSessionReport m_report;
    std::vector<std::string> opened;
};

// Refusal with -220 for an empty folder and for one holding only near misses: a foreign file, a
// wrong extension and a lower-case vts_ prefix.
TEST_F(VideoTSCheckTest, AFolderWithoutDvdVideoFilesIsRefused) {
    CTempFolder empty;
    CTempFolder others;
    writeFile(others.path(), "readme.txt");
    writeFile(others.path(), "VIDEO_TS.DAT");
    writeFile(others.path(), "vts_01_1.VOB");
    for (const CTempFolder* folder : {&empty, &others}) {
        const auto check = checker();
        // Both outputs start with leftovers, so the test sees that a refused check clears them
        // instead of leaving them alone.
        int warning = 5;
        std::u16string warningText = u"x";
        EXPECT_FALSE(check->Check(folder->text(), &warning, &warningText));
        EXPECT_EQ(warning, 0);
        EXPECT_TRUE(warningText.empty());
        std::u16string error;
        EXPECT_EQ(check->GetErrorText(&error), -220);
        EXPECT_EQ(utf8(error), "The selected folder does not contain DVD-Video files.");
        EXPECT_EQ(check->GetFileCount(), 0);
    }
    // A dropped file in place of a folder lists nothing either.
    const auto check = checker();
    // The null pointers also show that a caller may leave out the warning outputs.
    EXPECT_FALSE(check->Check(others.text() + u"/readme.txt", nullptr, nullptr));
    EXPECT_EQ(check->GetErrorCode(), -220);
}

// In case-insensitive order the candidates are video_ts.bup, VIDEO_TS.VOB, VTS_01_0.BUP and
// VTS_01_1.VOB. The first two open, the third fails and ends the scan with -221.
TEST_F(VideoTSCheckTest, FilesAreReadInNameOrderAndTheFirstUnreadableOneDecides) {
    CTempFolder folder;
    writeFile(folder.path(), "VIDEO_TS.VOB", 4096);
    writeFile(folder.path(), "video_ts.bup", 4096);
    writeFile(folder.path(), "readme.txt");
    // A link to nothing is a file entry that cannot be read.
    stdfs::create_symlink(folder.path() / "gone", folder.path() / "VTS_01_0.BUP");
    // A second unreadable file later in the order. Its absence from the opened list proves that
    // the scan stops at the first failure.
    stdfs::create_symlink(folder.path() / "gone", folder.path() / "VTS_01_1.VOB");
    const auto check = checker();
    EXPECT_FALSE(check->Check(folder.text(), nullptr, nullptr));
    EXPECT_EQ(opened, (std::vector<std::string>{"video_ts.bup", "VIDEO_TS.VOB", "VTS_01_0.BUP"}));
    std::u16string error;
    EXPECT_EQ(check->GetErrorText(&error), -221);
    EXPECT_EQ(utf8(error), "A DVD-Video file could not be read.");
    // The count takes in the file that failed: two read and one unreadable make 3, while
    // VTS_01_1.VOB is not reached and readme.txt does not count.
    EXPECT_EQ(check->GetFileCount(), 3);
    const std::string lines = report();
    EXPECT_NE(lines.find("could not read file: VTS_01_0.BUP"), std::string::npos) << lines;
    // A block holds 2048 bytes, so 4096 bytes are 2 blocks; kind 2 is the BUP, and a VIDEO_TS file
    // has title set 0 and part 0.
    EXPECT_NE(lines.find("adding file: video_ts.bup filetype: 2 titleset: 0 part: 0 size: 4096 "
                         "isoblocksize: 2"),
              std::string::npos)
        << lines;
}

TEST_F(VideoTSCheckTest, SizesPastFourGigabytesAreLoggedWhole) {
    CTempFolder folder;
    // A sparse title VOB of 5 GiB and one byte: 2,621,441 blocks.
    { std::ofstream out(folder.path() / "VTS_01_1.VOB", std::ios::binary); }
    // Resizing sets the length without writing five gigabytes. 5 GiB is 5368709120 bytes or
    // 2621440 blocks, and the extra byte begins one more. Cut to 32 bits the size would be logged
    // as 1073741825.
    stdfs::resize_file(folder.path() / "VTS_01_1.VOB", (5ULL << 30) + 1);
    const auto check = checker();
    // The verdict is ignored on purpose: a lone VOB makes no valid folder, and only the logged
    // numbers matter.
    check->Check(folder.text(), nullptr, nullptr);
    const std::string lines = report();
    EXPECT_NE(lines.find("size: 5368709121 isoblocksize: 2621441"), std::string::npos) << lines;
}

// The IFO holds 2048 repeated filler bytes, so it opens but does not parse. VIDEO_TS.VOB comes
// after it and must not be opened.
TEST_F(VideoTSCheckTest, AnIfoThatDoesNotParseStopsTheScanWithItsCode) {
    CTempFolder folder;
    writeFile(folder.path(), "VIDEO_TS.IFO", 2048);
    writeFile(folder.path(), "VIDEO_TS.VOB", 2048);
    const auto check = checker();
    EXPECT_FALSE(check->Check(folder.text(), nullptr, nullptr));
    EXPECT_EQ(opened, (std::vector<std::string>{"VIDEO_TS.IFO"}));
    std::u16string error;
    const int code = check->GetErrorText(&error);
    // Only the span -106 to -95 is fixed, because which of its codes the filler bytes lead to
    // depends on the parser's order of checks.
    EXPECT_LE(code, -95);
    EXPECT_GE(code, -106);
    EXPECT_FALSE(error.empty());
}

// A layout that refuses every folder without naming a code, as an analyser may.
class CSilentRefusal final : public CDVDVideoFolderLayout {
public:
    // The logger goes to the base and is also kept here, as Analyse reports through it directly.
    explicit CSilentRefusal(IInfoLogger* logger) : CDVDVideoFolderLayout(logger), m_log(logger) {}
    // The logged line is the only reason given for the refusal: the error id and every title set's
    // error below stay 0.
    bool Analyse() override {
        m_log->Error(u"title set table does not match the folder");
        return false;
    }
    int32_t GetStatus() const override { return -1; }
    int32_t GetErrorId() const override { return 0; }
    int32_t GetTitleSetError(int32_t) const override { return 0; }

private:
    // Not owned; the logger has to live at least as long as the layout.
    IInfoLogger* m_log;
};

// When a layout refuses without a code, the check still has to end in an error, and the text the
// layout logged becomes the error text.
TEST_F(VideoTSCheckTest, ARefusalWithoutCodeRefusesWithTheLayoutsMessage) {
    CTempFolder folder;
    writeFile(folder.path(), "VIDEO_TS.BUP");
    writeFile(folder.path(), "VTS_01_1.VOB", 4096);
    // The factory receives the checker's logger. Passing it to the layout is what lets the checker
    // catch the message.
    const auto check = checker([](IInfoLogger* logger) {
        return std::unique_ptr<CDVDVideoFolderLayout>(new CSilentRefusal(logger));
    });
    int warning = 1;
    EXPECT_FALSE(check->Check(folder.text(), &warning, nullptr));
    EXPECT_EQ(warning, 0);
    std::u16string error;
    // Any code but 0 will do: 0 would read as no error although Check returned false.
    EXPECT_NE(check->GetErrorText(&error), 0);
    EXPECT_EQ(utf8(error), "title set table does not match the folder");
    EXPECT_NE(report().find("title set table does not match the folder"), std::string::npos);
}

// Codes with a text of their own, two of the IFO codes that share a common opening, and three that
// give an empty text: 0, -1 and -94, the last just outside the span that ends at -95.
TEST_F(VideoTSCheckTest, MessagesOfTheCodes) {
    const auto check = checker();
    struct SCase {
        int code;
        const char* text;
    };
    for (const SCase c : {SCase{-221, "A DVD-Video file could not be read."},
                          SCase{-105, "At least one BUP file is missing."},
                          SCase{-104, "At least one VOB file is missing."},
                          SCase{-106, "Some IFO files are missing."},
                          SCase{-99,
                                "A DVD-Video IFO file contained invalid data: Video Manager "
                                "file sizes are not correct."},
                          SCase{-95,
                                "A DVD-Video IFO file contained invalid data: VMG size "
                                "collides to first title start."},
                          SCase{0, ""}, SCase{-1, ""}, SCase{-94, ""}}) {
        EXPECT_EQ(utf8(check->GetMessageForCode(c.code)), c.text) << c.code;
    }
}

// The authored folder: accepted whole; a deleted BUP refused, a truncated IFO refused.
TEST_F(VideoTSCheckTest, AnAuthoredFolderIsAcceptedAndDamageIsFound) {
    // The folder needs real authoring tools, so a machine without them skips the test instead of
    // failing it.
    if (!videotstest::haveTool("ffmpeg") || !videotstest::haveTool("dvdauthor")) {
        GTEST_SKIP() << "ffmpeg or dvdauthor is not installed";
    }
    CTempFolder work;
    const stdfs::path videoTs = videotstest::authorDvdVideo(work.path());
    // With both tools present an empty path means that authoring itself failed, which is a failure
    // and not a skip.
    ASSERT_FALSE(videoTs.empty());
    const std::u16string path = u16(videoTs.string());
    {
        const auto check = checker();
        int warning = 1;
        EXPECT_TRUE(check->Check(path, &warning, nullptr)) << report();
        EXPECT_EQ(warning, 0) << report();
        // Two title sets of an IFO, a BUP and one VOB each make 6 files, and VIDEO_TS.IFO with its
        // BUP brings them to 8.
        EXPECT_EQ(check->GetFileCount(), 8);
    }
    const stdfs::path damaged = work.path() / "damaged";
    // Copying a directory without options takes the files directly in it, which is enough for a
    // flat VIDEO_TS folder. The authored original stays whole for the repair below.
    stdfs::copy(videoTs, damaged);
    stdfs::remove(damaged / "VTS_02_0.BUP");
    {
        const auto check = checker();
        EXPECT_FALSE(check->Check(u16(damaged.string()), nullptr, nullptr));
        EXPECT_EQ(check->GetErrorCode(), -105);
    }
    // The BUP is put back first, so that the shortened IFO is the only damage left; otherwise -105
    // could hide it.
    stdfs::copy_file(videoTs / "VTS_02_0.BUP", damaged / "VTS_02_0.BUP");
    // 1000 bytes is less than one 2048-byte block, so not even the first block of the IFO is
    // complete.
    stdfs::resize_file(damaged / "VTS_01_0.IFO", 1000);
    {
        const auto check = checker();
        int warning = 0;
        const bool ok = check->Check(u16(damaged.string()), &warning, nullptr);
        // Either outcome is accepted, a refusal or a pass with a warning; only a pass without any
        // warning fails.
        EXPECT_FALSE(ok && warning == 0) << "a truncated IFO passed";
        EXPECT_NE(check->GetErrorCode() != 0 ? check->GetErrorCode() : warning, 0);
    }
}

// Reuses the engine and report set up by the base, and adds a manager plus helpers that read back
// the disc content it built.
class VideoTSManagerTest : public VideoTSCheckTest {
protected:
    // The engine description is copied into the callback, while the report is reached through the
    // fixture, so the manager has to go before the fixture does.
    std::unique_ptr<CVideoTSDiscManager> manager() {
        const SProjectEngine engine = engineOf(m_engine.get());
        return std::make_unique<CVideoTSDiscManager>([engine] { return engine; },
                                                     [this] { return &m_report; });
    }
    // FindChild's result is adopted, so its reference is released once the directory interface has
    // been asked for.
    static Ref<vorx::IDataDirectory> child(vorx::IDataDirectory* directory, const char* name) {
        return vorx::query<vorx::IDataDirectory>(
            Ref<vorx::IDataNode>::adopt(directory->FindChild(text(name).get())).get(), 61);
    }
    // Lists the children in the order the enumeration gives them, so a test sorts before
    // comparing. A null enumeration yields an empty list, and a null node is skipped.
    static std::vector<std::string> names(vorx::IDataDirectory* directory) {
        std::vector<std::string> result;
        const auto children = Ref<vorx::IEnum>::adopt(directory->EnumerateChildren(7));
        while (children && children->HasMore()) {
            const auto node = Ref<vorx::IDataNode>::adopt(
                static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
            if (node) {
                const auto name = Ref<vorx::IString>::adopt(node->GetName());
                result.push_back(name->GetText());
            }
        }
        return result;
    }
    // Empty when the project has no data interface, so tests assert the result before using it.
    static Ref<vorx::IDataComponent> dataOf(CVideoTSDiscManager& m) {
        const auto project =
            vorx::query<vorx::IDataProject>(m.GetProject().get(), vorx::kIdDataProject);
        return project ? Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())
                       : Ref<vorx::IDataComponent>();
    }
};

// Follows the manager from its first state through steps 1 and 7 and back to 0. There is no
// project before step 1, which creates it along with the image creator.
TEST_F(VideoTSManagerTest, StepsFilterAndDefaults) {
    const auto m = manager();
    EXPECT_EQ(m->GetStep(), 0);
    EXPECT_EQ(utf8(m->GetTitle()), "My Movies");
    EXPECT_FALSE(m->GetProject());
    EXPECT_TRUE(m->RequiresEmptyDisc());
    for (int type = 0; type <= 20; ++type) {
        // Of the types 0 to 20 this accepts 1, 2 and 4 to 12; 0, 3 and 13 upwards are refused.
        EXPECT_EQ(m->IsDiscTypeAccepted(type), type == 1 || type == 2 || (type >= 4 && type <= 12))
            << type;
    }
    EXPECT_TRUE(m->IsDiscCategoryAccepted(0));
    EXPECT_TRUE(m->IsDiscCategoryAccepted(1));
    EXPECT_FALSE(m->IsDiscCategoryAccepted(2));
    EXPECT_FALSE(m->Save());
    EXPECT_FALSE(m->Load());

    m->PrepareStep(1);
    EXPECT_EQ(m->GetStep(), 1);
    ASSERT_TRUE(m->GetProject());
    EXPECT_TRUE(m->GetDiscImageCreator());
    const auto data = dataOf(*m);
    ASSERT_TRUE(data);
    std::vector<std::string> systems;
    for (int32_t i = 0; i < data->GetFilesystemCount(); ++i) {
        systems.push_back(Ref<vorx::IString>::adopt(data->GetFilesystem(i))->GetText());
    }
    // The order is compared too, not just the set of file systems.
    EXPECT_EQ(systems, (std::vector<std::string>{"UDF 1.02", "ISO9660-Level 1", "Joliet"}));

    m->SetTitle(u"Holiday");
    m->SetFolder(u"/somewhere");
    m->PrepareStep(7);
    EXPECT_EQ(m->GetStep(), 7);
    // Step 0 undoes everything: the folder is emptied, the title returns to its default and the
    // project is dropped.
    m->PrepareStep(0);
    EXPECT_EQ(m->GetStep(), 0);
    EXPECT_TRUE(m->GetFolder().empty());
    EXPECT_EQ(utf8(m->GetTitle()), "My Movies");
    EXPECT_FALSE(m->GetProject());
}

// Of nine files five reach the disc, upper-cased. The others fail the disc's name rule: a foreign
// extension, VIDEO_TS without an extension and VTS_01_1VOB without its dot.
TEST_F(VideoTSManagerTest, TheDiscHoldsUpperCaseDvdVideoNamesOnly) {
    CTempFolder folder;
    for (const char* name :
         {"video_ts.ifo", "VIDEO_TS.BUP", "vts_01_1.vob", "VTS_00_0.IFO", "VTS_01_12.BUP",
          "readme.txt", "VIDEO_TS", "VTS_01_1VOB", "thumb.jpg"}) {
        writeFile(folder.path(), name, 100);
    }
    // A directory with an acceptable name must not reach the disc, as only files are taken.
    stdfs::create_directory(folder.path() / "VTS_02_0.IFO");
    const auto m = manager();
    m->SetFolder(folder.text());
    m->SetTitle(u"Summer 2026");
    m->PrepareStep(1);
    m->PrepareStep(2);
    ASSERT_EQ(m->GetStep(), 2) << report();
    EXPECT_TRUE(m->IsContentBuilt());
    const auto data = dataOf(*m);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(Ref<vorx::IString>::adopt(data->GetLabel())->GetText()), "Summer 2026");
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const auto audioTs = child(root.get(), "AUDIO_TS");
    const auto videoTs = child(root.get(), "VIDEO_TS");
    ASSERT_TRUE(audioTs);
    ASSERT_TRUE(videoTs);
    // AUDIO_TS is created although nothing goes into it.
    EXPECT_EQ(audioTs->GetChildCount(), 0);
    auto files = names(videoTs.get());
    // The enumeration's order is not part of the test. Sorted by bytes, VTS_01_1.VOB comes before
    // VTS_01_12.BUP because a dot is lower than the digit 2.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"VIDEO_TS.BUP", "VIDEO_TS.IFO", "VTS_00_0.IFO",
                                               "VTS_01_1.VOB", "VTS_01_12.BUP"}));

    // Built once: a second step 2 neither rebuilds nor takes the new title.
    m->SetTitle(u"Later");
    // A sixth valid file, added after the build. Step 2 alone must not pick it up; the count stays
    // at 5 until step 1 has started a new project.
    writeFile(folder.path(), "VTS_03_1.VOB");
    m->PrepareStep(2);
    EXPECT_EQ(m->GetStep(), 2);
    files = names(videoTs.get());
    EXPECT_EQ(files.size(), 5u);
    EXPECT_EQ(std::string(Ref<vorx::IString>::adopt(data->GetLabel())->GetText()), "Summer 2026");
    // Back to the folder page and on again: a fresh project with the new title and files.
    m->PrepareStep(1);
    m->PrepareStep(2);
    ASSERT_EQ(m->GetStep(), 2);
    const auto again = dataOf(*m);
    EXPECT_EQ(std::string(Ref<vorx::IString>::adopt(again->GetLabel())->GetText()), "Later");
    const auto rebuilt =
        child(Ref<vorx::IDataDirectory>::adopt(again->GetRootDirectory()).get(), "VIDEO_TS");
    // The five earlier files plus VTS_03_1.VOB.
    EXPECT_EQ(rebuilt->GetChildCount(), 6);
}

// Two ways to end in step 6 instead of 2. Too few files leave the error text empty, while a failed
// add names the file.
TEST_F(VideoTSManagerTest, TooFewFilesOrAFailedAddFailTheBuild) {
    CTempFolder two;
    writeFile(two.path(), "VIDEO_TS.IFO");
    writeFile(two.path(), "VIDEO_TS.BUP");
    const auto m = manager();
    m->SetFolder(two.text());
    // Two files are too few; the last part of this test builds with three.
    m->PrepareStep(2);
    EXPECT_EQ(m->GetStep(), 6);
    EXPECT_TRUE(m->GetBuildError().empty());
    // A missing folder lists no files and so ends the same way.
    m->SetFolder(two.text() + u"/missing");
    m->PrepareStep(2);
    EXPECT_EQ(m->GetStep(), 6);

    // Two names that become one upper-case name: the second cannot be added, the build fails
    // and says which file.
    CTempFolder clash;
    // Needs a file system that tells upper from lower case; otherwise the last two names would be
    // one file and nothing would clash.
    for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_1.VOB", "vts_01_1.vob"}) {
        writeFile(clash.path(), name);
    }
    m->SetFolder(clash.text());
    m->PrepareStep(1);
    m->PrepareStep(2);
    EXPECT_EQ(m->GetStep(), 6);
    EXPECT_FALSE(m->IsContentBuilt());
    const std::string message = utf8(m->GetBuildError());
    // The message carries the name as spelled in the folder. The two names tie when case is
    // ignored, so this also fixes that the upper-case one is added first.
    EXPECT_NE(message.find("vts_01_1.vob"), std::string::npos) << message;
    EXPECT_NE(message.find("could not be added"), std::string::npos) << message;
    EXPECT_NE(report().find("could not add file"), std::string::npos);
    // A later step 2 removes and rebuilds both folders.
    stdfs::remove(clash.path() / "vts_01_1.vob");
    // No step 1 is needed after a failure: the content does not count as built, so step 2 tries
    // again, now with three files and no clash.
    m->PrepareStep(2);
    EXPECT_EQ(m->GetStep(), 2) << report();
    // A build that succeeds clears the text of the earlier failure.
    EXPECT_TRUE(m->GetBuildError().empty());
}

}  // namespace
