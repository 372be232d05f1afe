// The file cache on temporary folders: the system's answers for the current time, free space
// and the volume's file system come from the test.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "authed/data/CachedDir.h"
#include "authed/data/FilecacheManager.h"
#include "vanto/data/tests/PythonRunner.h"

namespace authed {
namespace {

namespace fs = std::filesystem;
using vanto::testing::TemporaryFolder;

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

wxFileName dirName(const fs::path& path) {
    // DirName takes the whole path as a folder; as a file name its last part would be missing from
    // GetPath, which the cache uses.
    return wxFileName::DirName(wxString::FromUTF8(path.string()));
}

fs::path pathOf(const wxFileName& folder) {
    // GetPath gives no trailing separator, so filename() on the result is the folder's own name.
    return fs::path(folder.GetPath().utf8_string());
}

// A folder below the root holding one file of the size (none for 0; sparse, so that sizes of
// many GiB cost no disk space).
void makeCached(const fs::path& root, const std::string& name, std::uint64_t size) {
    fs::create_directories(root / name);
    if (size != 0) {
        // The temporary stream closes at the end of this statement, so the byte is on file before
        // resize_file sets the length.
        std::ofstream(root / name / "title.vob").put('x');
        fs::resize_file(root / name / "title.vob", size);
    }
}

// The cache under test gets functions that read this fixture's members, so a test can change the
// time, the free space or the file system between two calls, and the paths asked about are
// recorded.
class FilecacheManagerTest : public ::testing::Test {
protected:
    CFilecacheManager& Manager() {
        if (!m_manager) {
            SFilecacheSystem system;
            // Creation times come from the real disk, so a folder is made older by moving the
            // current time forward.
            system.now = [this] { return wxDateTime::UNow() + wxTimeSpan::Hours(hoursLater); };
            system.freeBytes = [this](const std::string& path) -> std::optional<std::uint64_t> {
                askedFree.push_back(path);
                // With no answer queued the volume counts as one that cannot be asked.
                if (freeAnswers.empty()) {
                    return std::nullopt;
                }
                const std::optional<std::uint64_t> answer = freeAnswers.front();
                freeAnswers.pop_front();
                return answer;
            };
            system.isOnFat32 = [this](const std::string& path) {
                askedFat.push_back(path);
                return fat;
            };
            m_manager = vanto::newObject<CFilecacheManager>(system);
        }
        return *m_manager;
    }
    // The folder names of the list, in list order.
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const auto& dir : Manager().getCachedDirs()) {
            names.push_back(pathOf(dir->getFolder()).filename().string());
        }
        return names;
    }
    // Reads the disk itself, independently of the cache's list; the root must exist, or the
    // iterator throws.
    std::set<std::string> OnDisk() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TemporaryFolder folder;
    // Not made here, so a test can start with a missing root. Its initialiser needs folder, which
    // must stay declared before it.
    fs::path root = folder.path() / "cache";
    int hoursLater = 0;
    // Used up from the front, one answer for each question.
    std::deque<std::optional<std::uint64_t>> freeAnswers;
    std::vector<std::string> askedFree;
    std::vector<std::string> askedFat;
    bool fat = false;

private:
    // Declared last and so destroyed first, while the members its functions refer to still exist.
    vanto::P<CFilecacheManager> m_manager;
};

TEST_F(FilecacheManagerTest, AScanListsTheVisibleSubfoldersWithTheirSizes) {
    Manager().setRoot(dirName(root));
    EXPECT_TRUE(Listed().empty()) << "a root still to be made lists nothing";
    // Comparing the whole list also checks that one setRoot asks just once.
    EXPECT_EQ(askedFat, std::vector<std::string>{folder.path().string()})
        << "a missing root is judged by its nearest existing parent";

    makeCached(root, "12", 5 * kGiB + 1);
    makeCached(root, "7", 0);
    // This folder and the stray file below must stay out of the list, one for its leading dot, the
    // other for not being a folder.
    makeCached(root, ".hidden", 10);
    std::ofstream(root / "stray.txt") << "x";
    fs::create_directories(root / "12" / "VIDEO_TS");
    // Four bytes one level down: with the 5 GiB + 1 of title.vob the folder sums to 5 GiB + 5.
    std::ofstream(root / "12" / "VIDEO_TS" / "menu.ifo") << "1234";
    fat = true;
    // Setting the same root again both repeats the file system question and scans anew.
    Manager().setRoot(dirName(root));
    EXPECT_TRUE(Manager().isOnFat32());
    const std::vector<std::string> listed = Listed();
    // Compared as sets, because a directory iterator gives no fixed order.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              (std::set<std::string>{"12", "7"}));
    for (const auto& dir : Manager().getCachedDirs()) {
        const bool big = pathOf(dir->getFolder()).filename() == "12";
        // Sizes beyond 4 GiB are summed without loss, nested folders included.
        EXPECT_EQ(dir->getSize(), big ? static_cast<std::int64_t>(5 * kGiB + 5) : 0);
        EXPECT_TRUE(dir->getCreated().IsValid());
        EXPECT_EQ(pathOf(dir->getFolder()).parent_path(), root);
    }
}

TEST(CachedDir, IsOlderThanOneDayFromTwentyFourHours) {
    // A fixed date, with now passed in below, keeps the 23 and 24 hour limits free of the real
    // clock.
    const wxDateTime created(1, wxDateTime::Mar, 2026, 12, 0, 0);
    const CFilecacheManager::CCachedDir dir(wxFileName::DirName("/tmp/x"), 1, created);
    EXPECT_FALSE(dir.isOlderThanOneDay(created + wxTimeSpan::Hours(23)));
    EXPECT_TRUE(dir.isOlderThanOneDay(created + wxTimeSpan::Hours(24)));
    EXPECT_TRUE(dir.isOlderThanOneDay(created + wxTimeSpan::Days(40)));
    // A folder already gone is left quietly.
    CFilecacheManager::CCachedDir(wxFileName::DirName("/nonexistent/tw-cache/1"), 0, created)
        .remove();
}

// What purge keeps of a folder with or without content, some hours after it was made.
struct SPurgeCase {
    const char* name;
    std::uint64_t size;
    int hoursLater;
    bool kept;
};

TEST_F(FilecacheManagerTest, PurgeDropsEmptyFoldersAndThoseADayOld) {
    const std::vector<SPurgeCase> cases = {
        {"with content, 23 hours old", 100, 23, true},
        {"with content, 24 hours old", 100, 24, false},
        {"empty, just made", 0, 0, false},
        {"with content, just made", 1, 0, true},
    };
    for (const SPurgeCase& purge : cases) {
        SCOPED_TRACE(purge.name);
        // The folder is made afresh for each case, so its age is hoursLater plus the moments the
        // test takes.
        fs::remove_all(root);
        makeCached(root, "41", purge.size);
        hoursLater = purge.hoursLater;
        Manager().setRoot(dirName(root));
        Manager().purge();
        // purge must change both the disk and the list, so both are checked.
        EXPECT_EQ(fs::exists(root / "41"), purge.kept);
        EXPECT_EQ(Listed().size(), purge.kept ? 1u : 0u);
    }
}

TEST_F(FilecacheManagerTest, NewFoldersHaveUnusedNumericNames) {
    // Two or more levels are missing here, so the root must be made together with its parents.
    Manager().setRoot(dirName(root / "deep" / "er"));
    std::set<std::string> made;
    for (int i = 0; i < 3; ++i) {
        wxFileName out;
        Manager().createFolder(out);
        const fs::path path = pathOf(out);
        EXPECT_TRUE(fs::is_directory(path)) << path;
        EXPECT_EQ(path.parent_path(), root / "deep" / "er");
        const std::string name = path.filename().string();
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
        // 99998 is the greatest number the scaling in newFolderName can give.
        EXPECT_LE(std::stoi(name), 99998);
        made.insert(name);
        // Each new folder is empty, so the next createFolder's purge would drop it if it were
        // listed: it is not, until the next scan.
        std::ofstream(path / "keep") << "x";
    }
    EXPECT_EQ(made.size(), 3u);
    // createFolder does not add to the list, and nothing has scanned since setRoot.
    EXPECT_TRUE(Listed().empty());
}

// createFolderWithSpace over three listed folders of 10 bytes each.
struct SSpaceCase {
    const char* name;
    std::uint64_t needed;
    // The first answer is for the question before anything is deleted, the second for the one
    // after.
    std::deque<std::optional<std::uint64_t>> freeAnswers;
    bool made;
    // How many listed folders are deleted, counted from the end of the list.
    std::size_t deleted;
};

TEST_F(FilecacheManagerTest, MakingRoomDeletesFromTheEndUntilTheWholeAmountIsFreed) {
    // With 10 bytes a folder, a need of 15 takes two, as 10 does not exceed it and 20 does; a need
    // of 20 takes all three, as 20 is not more than 20.
    const std::vector<SSpaceCase> cases = {
        {"enough space", 1000, {1000}, true, 0},
        {"short by one byte: the whole amount is freed", 15, {14, 100}, true, 2},
        {"a sum equal to the need is not enough", 20, {19, 100}, true, 3},
        {"still short after freeing", 15, {14, 14}, false, 2},
        {"the volume cannot be asked", 15, {std::nullopt}, false, 0},
        {"the second question fails", 15, {14, std::nullopt}, false, 2},
    };
    for (const SSpaceCase& space : cases) {
        SCOPED_TRACE(space.name);
        fs::remove_all(root);
        for (const char* name : {"100", "200", "300"}) {
            makeCached(root, name, 10);
        }
        Manager().setRoot(dirName(root));
        // Taken before the call, because the order is that of the scan and need not follow the
        // names.
        const std::vector<std::string> listed = Listed();
        ASSERT_EQ(listed.size(), 3u);
        freeAnswers = space.freeAnswers;
        // Drops the paths of the case before, so the front entry checked below is this case's
        // first question.
        askedFree.clear();
        wxFileName out;
        EXPECT_EQ(Manager().createFolderWithSpace(space.needed, out), space.made);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // With two of three deleted, the places 1 and 2 are gone and place 0 stays.
            const bool deleted = i >= listed.size() - space.deleted;
            EXPECT_EQ(fs::exists(root / listed[i]), !deleted) << listed[i];
        }
        // The remaining folders plus the new one: two deleted and one made leave 3 - 2 + 1 = 2.
        EXPECT_EQ(OnDisk().size(), 3 - space.deleted + (space.made ? 1 : 0));
        if (space.made) {
            EXPECT_TRUE(fs::is_directory(pathOf(out)));
        }
        ASSERT_FALSE(askedFree.empty());
        EXPECT_EQ(askedFree.front(), root.string());
    }
}

TEST_F(FilecacheManagerTest, FreeingTwiceBeforeAScanCountsTheDeletedFoldersAgain) {
    for (const char* name : {"1", "2", "3"}) {
        makeCached(root, name, 10);
    }
    Manager().setRoot(dirName(root));
    const std::vector<std::string> listed = Listed();
    // The last folder's 10 bytes already exceed 5, so the one before it stays.
    Manager().freeSpace(5);
    EXPECT_FALSE(fs::exists(root / listed[2]));
    EXPECT_TRUE(fs::exists(root / listed[1]));
    EXPECT_EQ(Listed().size(), 3u);
    // The deleted last folder counts again: nothing more goes.
    Manager().freeSpace(5);
    EXPECT_TRUE(fs::exists(root / listed[1]));
    // The scan reads the disk again and so drops the deleted folder from the list.
    Manager().rescan();
    EXPECT_EQ(Listed().size(), 2u);
}

TEST(FilecacheManagerSingleton, IsOneObject) {
    EXPECT_EQ(getFilecacheManager().get(), getFilecacheManager().get());
    // Two null pointers would pass the comparison above, so the object's existence is checked as
    // well.
    EXPECT_TRUE(getFilecacheManager());
}

}  // namespace
}  // namespace authed
