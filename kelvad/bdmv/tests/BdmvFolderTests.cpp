/*
 * Runs checkFolder and discLayout against real directory trees built in the temporary directory.
 * Each test starts from an empty folder, fills it with makeComplete or make, and passes the
 * check's result on to discLayout where the written disc matters. The repairs are tested switched
 * on and off, since the same check result must give different layouts. Several cases need a file
 * system that tells letter cases apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/bdmv/BdmvFolder.h"

// The Blu-ray Video folder check and the disc layout with its repairs, on fixture trees of
// empty files.

namespace {

namespace stdfs = std::filesystem;

class BdmvFolderTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // folders. Removing the folder first clears what an aborted run with the same id may have
    // left.
    void SetUp() override {
        m_folder = stdfs::temp_directory_path() /
                   ("tw-bdmv-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder);
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the clean-up.
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }
    // Paths ending in "/" are folders, others empty files.
    void make(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            if (path.ends_with('/')) {
                stdfs::create_directories(m_folder / path);
            } else {
                // An output stream does not create directories, so the parents have to exist
                // before the file is opened.
                stdfs::create_directories((m_folder / path).parent_path());
                std::ofstream(m_folder / path).put('x');
            }
        }
    }
    // A complete folder; bdmv and index name the BDMV folder and its index file.
    void makeComplete(const std::string& bdmv = "BDMV", const std::string& index = "index.bdmv",
                      bool backup = true) {
        // The CERTIFICATE backup is made even when backup is false, so only copies below BDMV are
        // then missing. META, AUXDATA and STREAM get no backup at all, and the folder still counts
        // as complete.
        std::vector<std::string> paths = {bdmv + "/META/",
                                          bdmv + "/JAR/",
                                          bdmv + "/AUXDATA/",
                                          bdmv + "/STREAM/00000.m2ts",
                                          bdmv + "/CLIPINF/00000.clpi",
                                          bdmv + "/PLAYLIST/00000.mpls",
                                          bdmv + "/BDJO/",
                                          bdmv + "/" + index,
                                          bdmv + "/MovieObject.bdmv",
                                          "CERTIFICATE/id.bdmv",
                                          "CERTIFICATE/BACKUP/id.bdmv"};
        if (backup) {
            for (const char* item : {"/BACKUP/JAR/", "/BACKUP/BDJO/", "/BACKUP/CLIPINF/00000.clpi",
                                     "/BACKUP/PLAYLIST/00000.mpls", "/BACKUP/index.bdmv",
                                     "/BACKUP/MovieObject.bdmv"}) {
                paths.push_back(bdmv + item);
            }
        }
        make(paths);
    }
    // The added "/" tells a folder from a file of the same name, so a search for "BDMV/BACKUP/"
    // matches only a folder.
    std::vector<std::string> pathsOf(const std::vector<bdmv::SDiscEntry>& entries) {
        std::vector<std::string> paths;
        for (const auto& entry : entries) {
            paths.push_back(entry.path + (entry.folder ? "/" : ""));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    stdfs::path m_folder;
};

TEST_F(BdmvFolderTest, ACompleteFolderHasNoProblemAndIsWrittenAsItStands) {
    makeComplete();
    const bdmv::SFolderCheck check = bdmv::checkFolder(m_folder);
    EXPECT_TRUE(check.folderExists);
    EXPECT_FALSE(check.hasProblems());
    std::vector<bdmv::SDiscEntry> entries;
    std::string error;
    // Both repairs are requested although nothing needs them, so this also shows that they add and
    // rename nothing in a complete folder.
    ASSERT_TRUE(bdmv::discLayout(m_folder, check, true, true, entries, error));
    // BDMV holds 8 folders and 5 files outside BACKUP, counting BACKUP itself, and 4 folders and 4
    // files inside it; CERTIFICATE holds 3 items. That makes 24, and the two top folders bring it
    // to 26.
    EXPECT_EQ(entries.size(), 26u) << "the 24 folders and files and the two tops";
    const auto stream = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.path == "BDMV/STREAM/00000.m2ts";
    });
    ASSERT_NE(stream, entries.end());
    EXPECT_EQ(stream->source, m_folder / "BDMV/STREAM/00000.m2ts");
}

TEST_F(BdmvFolderTest, NamesInAnotherLetterCaseAreListedAndRepairedOnRequest) {
    makeComplete("bdmv", "index.BDMV");
    const bdmv::SFolderCheck check = bdmv::checkFolder(m_folder);
    EXPECT_TRUE(check.missingFolders.empty());
    EXPECT_TRUE(check.missingFiles.empty());
    // Every item of the tree lies below "bdmv", yet only that folder is listed: an item is judged
    // by its own name, not by its parents'. The lists give the expected spelling, not the one
    // found.
    EXPECT_EQ(check.caseFolders, std::vector<std::string>{"BDMV"});
    // The backup of index.bdmv has the right case; only the original is listed.
    EXPECT_EQ(check.caseFiles, std::vector<std::string>{"BDMV/index.bdmv"});

    std::vector<bdmv::SDiscEntry> entries;
    std::string error;
    ASSERT_TRUE(bdmv::discLayout(m_folder, check, true, false, entries, error));
    const auto paths = pathsOf(entries);
    EXPECT_TRUE(std::count(paths.begin(), paths.end(), "BDMV/index.bdmv"));
    EXPECT_TRUE(std::count(paths.begin(), paths.end(), "BDMV/"));
    EXPECT_FALSE(std::count(paths.begin(), paths.end(), "bdmv/"));
    const auto index = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& e) { return e.path == "BDMV/index.bdmv"; });
    ASSERT_NE(index, entries.end());
    // Only the path on the disc is repaired. The source keeps the spelling found in the folder,
    // because the file has to be opened under that name.
    EXPECT_EQ(index->source, m_folder / "bdmv/index.BDMV");

    ASSERT_TRUE(bdmv::discLayout(m_folder, check, false, false, entries, error));
    const auto kept = pathsOf(entries);
    EXPECT_TRUE(std::count(kept.begin(), kept.end(), "bdmv/index.BDMV")) << "No keeps the names";
}

TEST_F(BdmvFolderTest, OfTwoEntriesDifferingInCaseTheExactOneWins) {
    makeComplete();
    // This puts a second entry beside index.bdmv. Where the file system ignores case, both names
    // reach the same file and there is nothing to choose between.
    make({"BDMV/Index.bdmv"});
    const bdmv::SFolderCheck check = bdmv::checkFolder(m_folder);
    EXPECT_FALSE(check.hasProblems());
}

TEST_F(BdmvFolderTest, MissingBackupsAreListedAndMadeFromWhatTheyMirror) {
    makeComplete("BDMV", "index.bdmv", false);
    const bdmv::SFolderCheck check = bdmv::checkFolder(m_folder);
    EXPECT_TRUE(check.missingFolders.empty());
    // A missing folder is listed once, without its content: PLAYLIST appears but not its
    // 00000.mpls. The vectors are compared in order, so the sequence of the check is part of what
    // is tested.
    const std::vector<bdmv::SBackupItem> expected = {
        {true, "BDMV/BACKUP/PLAYLIST", "BDMV/PLAYLIST"},
        {false, "BDMV/BACKUP/index.bdmv", "BDMV/index.bdmv"},
        {true, "BDMV/BACKUP/JAR", "BDMV/JAR"},
        {true, "BDMV/BACKUP/CLIPINF", "BDMV/CLIPINF"},
        {true, "BDMV/BACKUP/BDJO", "BDMV/BDJO"},
        {false, "BDMV/BACKUP/MovieObject.bdmv", "BDMV/MovieObject.bdmv"},
    };
    EXPECT_EQ(check.missingBackups, expected);

    std::vector<bdmv::SDiscEntry> entries;
    std::string error;
    ASSERT_TRUE(bdmv::discLayout(m_folder, check, false, true, entries, error)) << error;
    const auto paths = pathsOf(entries);
    // BDMV/BACKUP/ is not among the missing items above, so the layout has to add it as the parent
    // of the copies. The .mpls and .clpi files show that a copied folder brings its content along.
    for (const char* made :
         {"BDMV/BACKUP/", "BDMV/BACKUP/PLAYLIST/00000.mpls", "BDMV/BACKUP/CLIPINF/00000.clpi",
          "BDMV/BACKUP/JAR/", "BDMV/BACKUP/BDJO/", "BDMV/BACKUP/index.bdmv",
          "BDMV/BACKUP/MovieObject.bdmv"}) {
        EXPECT_TRUE(std::count(paths.begin(), paths.end(), made)) << made;
    }
    // The vector still holds the repaired layout, including BDMV/BACKUP/, so the check below
    // passes only if discLayout replaces the old entries instead of appending to them.
    ASSERT_TRUE(bdmv::discLayout(m_folder, check, false, false, entries, error));
    const auto unrepaired = pathsOf(entries);
    EXPECT_FALSE(std::count(unrepaired.begin(), unrepaired.end(), "BDMV/BACKUP/"));
}

TEST_F(BdmvFolderTest, ABackupWhoseFolderIsAFileCannotBeMade) {
    makeComplete("BDMV", "index.bdmv", false);
    // Without a trailing "/" make creates a file, which takes the name the backup folder needs.
    make({"BDMV/BACKUP"});
    const bdmv::SFolderCheck check = bdmv::checkFolder(m_folder);
    std::vector<bdmv::SDiscEntry> entries;
    std::string error;
    EXPECT_FALSE(bdmv::discLayout(m_folder, check, false, true, entries, error));
    // The message has to name the path in the way, so that the user can tell what to remove.
    EXPECT_NE(error.find("BDMV/BACKUP"), std::string::npos) << error;
}

TEST_F(BdmvFolderTest, AFolderWithoutTheLayoutOrMissingIsRejected) {
    // The folder exists but holds nothing of the layout, which layoutAbsent reports. The next line
    // covers the other ground for rejection, a folder that is not there.
    make({"notes/readme.txt"});
    EXPECT_TRUE(bdmv::checkFolder(m_folder).layoutAbsent());
    EXPECT_FALSE(bdmv::checkFolder(m_folder / "missing").folderExists);

    // A single file is enough to make the folder count as a partial layout. It also creates BDMV,
    // so 8 of the 9 folders and 1 of the 2 files are missing.
    make({"BDMV/index.bdmv"});
    const bdmv::SFolderCheck partial = bdmv::checkFolder(m_folder);
    EXPECT_FALSE(partial.layoutAbsent());
    EXPECT_EQ(partial.missingFiles, std::vector<std::string>{"BDMV/MovieObject.bdmv"});
    EXPECT_EQ(partial.missingFolders.size(), 8u);
}

}  // namespace
