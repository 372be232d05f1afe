/*
 * Extracts from an image built with genisoimage for each test and compares the target folder, the
 * result's counts and the calls the feedback received. CRecordingFeedback takes the place of the
 * dialog: it notes the callbacks and gives answers that the test sets beforehand. The fixture's
 * extract opens the image anew at each call, so a test can cut the image first. The last test
 * checks only how a disc path becomes a local one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "isobrowser/Discs.h"
#include "isobrowser/Extraction.h"
#include "isobrowser/Project.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

// Extracting files and folders of a disc image into a local folder: the written tree, the
// answers to existing files, a cut image, and paths that would leave the target.

namespace {

namespace stdfs = std::filesystem;
using isobrowser::IExtractionFeedback;

std::string extractedText(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below folder by its relative path, with its bytes.
std::map<std::string, std::string> treeBelow(const stdfs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
        const std::string relative = stdfs::relative(entry.path(), folder).string();
        // Folders are entered with a trailing "/" and no bytes, so a folder left behind empty also
        // breaks a comparison.
        tree[relative + (entry.is_directory() ? "/" : "")] =
            entry.is_directory() ? "" : extractedText(entry.path());
    }
    return tree;
}

// Records what the extraction reports. The names are turned into UTF-8 so that tests can compare
// them with plain literals.
class CRecordingFeedback final : public IExtractionFeedback {
public:
    void beginFile(const std::u16string& name, std::int64_t length) override {
        begun.push_back(vanto::String::copyOf(name.c_str()).toUTF8().toStdString());
        lengths += length;
    }
    void written(std::int64_t bytes) override { total += bytes; }
    // A negative cancelAfter never cancels. Otherwise the answer turns true once that many files
    // have begun: with 1, as soon as the first has.
    bool cancelled() override { return cancelAfter >= 0 && int(begun.size()) >= cancelAfter; }
    Replace askReplace(const stdfs::path& target) override {
        asked.push_back(target.filename().string());
        return answer;
    }
    void error(const std::u16string& text) override {
        errors.push_back(vanto::String::copyOf(text.c_str()).toUTF8().toStdString());
    }

    std::vector<std::string> begun;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::int64_t total = 0;
    // The sum of the announced lengths, to be held against total, the bytes reported as written.
    std::int64_t lengths = 0;
    int cancelAfter = -1;
    Replace answer = Replace::yes;
};

class ExtractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = stdfs::temp_directory_path() /
                   ("tw-extract-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        const stdfs::path source = m_folder / "source";
        stdfs::create_directories(source / "dir/sub");
        // A folder holding only an empty folder, to show that no folder is made without a file to
        // put in it.
        stdfs::create_directories(source / "only/empty");
        std::ofstream(source / "dir/sub/a.txt") << "alpha";
        std::ofstream(source / "dir/b.txt") << "bravo";
        std::ofstream(source / "dir/sub/c.bin") << std::string(90000, 'c');
        m_image = m_folder / "image.iso";
        if (std::system(("genisoimage -quiet -J -o '" + m_image.string() + "' '" + source.string() +
                         "' >/dev/null 2>&1")
                            .c_str()) != 0) {
            GTEST_SKIP() << "genisoimage is missing";
        }
        m_target = m_folder / "out";
        stdfs::create_directories(m_target);
        m_engine = vanto::newObject<pelk2::utils::CPELK>();
        PELK_HANDLE handle = PELK_CreateEx(PELK_API_VERSION, 0);
        m_engine->setHandle(handle);
        // The fixture's own reference is given up, so the engine depends on the one m_engine
        // keeps.
        PELK_Release(handle);
    }
    void TearDown() override {
        // The file system is let go before the engine that made it.
        m_files = nullptr;
        m_engine = nullptr;
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }
    // Opens the image again and keeps the new file system in m_files. The reference returned is
    // good until the next call or TearDown, as either one replaces m_files.
    vanto::IFileSystem& files() {
        const auto project = m_engine->createDiscImageProject();
        project->setSourceDiscImageFile(vanto::globalObject<vanto::IPathes>()->pathToUri(
            vanto::String::fromUTF8(m_image.c_str())));
        const auto disc = project->getVirtualDisc();
        m_files = m_engine->createFileSystem(
            vanto::P<pelk2::utils::IDataDisc>(vanto::interfaceCast<pelk2::utils::IDataDisc>(disc)));
        return *m_files;
    }
    // Extracts the entries at uris into m_target, in the order given.
    isobrowser::SExtractionResult extract(const std::vector<std::string>& uris,
                                          CRecordingFeedback& feedback) {
        std::vector<vanto::P<vanto::IURI>> list;
        for (const std::string& uri : uris) {
            list.push_back(vanto::newObject<vanto::CURI>(vanto::String::fromUTF8(uri.c_str())));
        }
        return isobrowser::extractEntries(*m_engine, files(), list, m_target, feedback);
    }

    stdfs::path m_folder;
    stdfs::path m_image;
    stdfs::path m_target;
    vanto::P<pelk2::utils::CPELK> m_engine;
    vanto::P<vanto::IFileSystem> m_files;
};

TEST_F(ExtractionTest, MarkedEntriesAreWrittenAtTheirDiscPathsWithoutEmptyFolders) {
    CRecordingFeedback feedback;
    const auto result = extract({"pelkdatadisc:/dir/", "pelkdatadisc:/only/"}, feedback);
    EXPECT_TRUE(result.succeeded());
    // The three files hold 5, 5 and 90000 bytes, hence the 90010 below for both the bytes
    // announced and the bytes written.
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(feedback.begun.size(), 3u);
    EXPECT_EQ(feedback.total, 90010);
    EXPECT_EQ(feedback.lengths, 90010);
    const std::map<std::string, std::string> expected = {
        {"dir/", ""},
        {"dir/b.txt", "bravo"},
        {"dir/sub/", ""},
        {"dir/sub/a.txt", "alpha"},
        {"dir/sub/c.bin", std::string(90000, 'c')}};
    EXPECT_EQ(treeBelow(m_target), expected) << "no part files, no empty folders";
}

TEST_F(ExtractionTest, ExistingFilesAreReplacedKeptOrStopTheExtraction) {
    // The folder must exist before the loop, since ofstream does not create it for the old b.txt.
    stdfs::create_directories(m_target / "dir/sub");
    const std::vector<std::string> marked = {
        "pelkdatadisc:/dir/b.txt", "pelkdatadisc:/dir/sub/a.txt", "pelkdatadisc:/dir/sub/c.bin"};
    struct SCase {
        IExtractionFeedback::Replace answer;
        const char* b;
        int written;
        int kept;
        bool cancelled;
    };
    // With no, the one file is kept and the other two are written. With cancel nothing is written,
    // as the file asked about is the first of the list.
    const SCase cases[] = {
        {IExtractionFeedback::Replace::yes, "bravo", 3, 0, false},
        {IExtractionFeedback::Replace::no, "old", 2, 1, false},
        {IExtractionFeedback::Replace::cancel, "old", 0, 0, true},
    };
    for (const SCase& c : cases) {
        // Removes what the round before wrote, so that b.txt is the only file in the way and the
        // only one asked about. Removing a missing file is no error, which the first round relies
        // on.
        stdfs::remove(m_target / "dir/sub/a.txt");
        stdfs::remove(m_target / "dir/sub/c.bin");
        std::ofstream(m_target / "dir/b.txt") << "old";
        CRecordingFeedback feedback;
        feedback.answer = c.answer;
        const auto result = extract(marked, feedback);
        EXPECT_EQ(extractedText(m_target / "dir/b.txt"), c.b);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(result.kept, c.kept);
        EXPECT_EQ(result.cancelled, c.cancelled);
        EXPECT_EQ(feedback.asked, std::vector<std::string>{"b.txt"});
        // a.txt comes after b.txt in the list, so its presence shows whether the extraction went
        // on after the answer.
        EXPECT_EQ(stdfs::exists(m_target / "dir/sub/a.txt"), !c.cancelled);
    }
}

TEST_F(ExtractionTest, ACancelStopsBeforeTheNextFile) {
    CRecordingFeedback feedback;
    feedback.cancelAfter = 1;
    const auto result = extract({"pelkdatadisc:/dir/"}, feedback);
    EXPECT_TRUE(result.cancelled);
    // cancelled answers true from the moment the first file has begun, and yet that file is
    // completed: the cancel takes effect between files.
    EXPECT_EQ(result.written, 1);
    EXPECT_FALSE(result.succeeded());
}

TEST_F(ExtractionTest, AFileTheCutImageCannotGiveIsNamedAndLeavesNoFile) {
    // The image ends 300 KiB of padding after its last file, c.bin: the cut lands in it.
    stdfs::resize_file(m_image, stdfs::file_size(m_image) - 320000);
    // A file that was in the target before has to survive the clean-up after the failure.
    std::ofstream(m_target / "keep.txt") << "mine";
    CRecordingFeedback feedback;
    // The unreadable file is listed first, so that b.txt shows whether the extraction carries on
    // after an error.
    const auto result =
        extract({"pelkdatadisc:/dir/sub/c.bin", "pelkdatadisc:/dir/b.txt"}, feedback);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.written, 1) << "the next file is extracted";
    EXPECT_FALSE(result.succeeded());
    ASSERT_EQ(feedback.errors.size(), 1u);
    EXPECT_NE(feedback.errors[0].find("c.bin"), std::string::npos) << feedback.errors[0];
    // There is no dir/sub/ here: neither a partial c.bin nor the folder it would have gone into
    // may remain.
    const std::map<std::string, std::string> expected = {
        {"dir/", ""}, {"dir/b.txt", "bravo"}, {"keep.txt", "mine"}};
    EXPECT_EQ(treeBelow(m_target), expected);
}

TEST(ExtractionTargets, PathsThatWouldLeaveTheTargetAreRefused) {
    const stdfs::path target = "/out";
    struct SCase {
        const char16_t* discPath;
        const char16_t* name;
        const char* expected;  // empty: refused
    };
    // A dot part is refused even where the path would stay inside the target, as in /dir/./a.txt.
    // The other refusals are a name containing a slash, a path with an empty first part, and an
    // empty name.
    const SCase cases[] = {
        {u"/dir/sub/a.txt", u"a.txt", "/out/dir/sub/a.txt"},
        {u"/a.txt", u"a.txt", "/out/a.txt"},
        {u"/dir/../../etc/passwd", u"passwd", ""},
        {u"/..", u"..", ""},
        {u"/dir/./a.txt", u"a.txt", ""},
        {u"/x/y", u"x/y", ""},
        {u"//etc/passwd", u"passwd", ""},
        {u"/dir/", u"", ""},
    };
    for (const SCase& c : cases) {
        // A refusal is an empty path; the disc path is printed to tell which case failed.
        EXPECT_EQ(isobrowser::extractionTargetOf(target, c.discPath, c.name).string(), c.expected)
            << vanto::String::copyOf(c.discPath).toUTF8().toStdString();
    }
}

}  // namespace
