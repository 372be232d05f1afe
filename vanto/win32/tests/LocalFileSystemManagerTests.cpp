/*
 * Checks copying and moving through the file-system manager with the local file system added to
 * it, on real files. The main concern is that no content is lost: after a refused, failed or
 * cancelled operation the tests compare the files and the trash with what was there before. The
 * fixture points XDG_DATA_HOME into the test folder for the length of a test, so that deletions
 * land in a trash the tests can list, and puts the variable back afterwards.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "LocalFolderFixture.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/FileSystem.h"

namespace vanto::win32 {
namespace {

using Strings = std::vector<std::string>;

// Turns a function into a progress listener. It passes on only the position; returning false asks
// the running copy or move to stop.
class CAnswer : public CObject, public ICopyFileProgessListener {
public:
    explicit CAnswer(std::function<bool(std::int64_t)> answer) : m_answer(std::move(answer)) {}
    bool onProgress(std::int64_t position, std::int64_t) override { return m_answer(position); }

private:
    std::function<bool(std::int64_t)> m_answer;
};

// The file-system manager with the local file system, on real files. Deletions that can be
// undone go to a trash inside the test folder.
class LocalFileSystemManagerTest : public testing::LocalFolderTest {
protected:
    void SetUp() override {
        LocalFolderTest::SetUp();
        const char* old = ::getenv("XDG_DATA_HOME");
        // The pointer from getenv may become invalid with the setenv below, so the value is copied
        // first.
        m_oldDataHome = old ? old : "";
        // Kept apart from the value because an unset variable and an empty one differ: TearDown
        // has to unset the first and restore the second.
        m_hadDataHome = old != nullptr;
        ::setenv("XDG_DATA_HOME", at("data").c_str(), 1);
        manager->addFileSystem(newObject<CFileSystem>().get());
    }
    void TearDown() override {
        if (m_hadDataHome) {
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        LocalFolderTest::TearDown();
    }

    // The work files, the trash left out.
    Strings files() const {
        Strings found;
        for (const std::string& entry : listBelow()) {
            // Matches the "data/" entry itself as well as everything below it.
            if (!entry.starts_with("data/")) {
                found.push_back(entry);
            }
        }
        return found;
    }
    Strings trashed() const {
        Strings found;
        // The trash folder may not exist before the first deletion, so a missing one counts as
        // empty.
        if (exists("data/Trash/files")) {
            for (const std::string& entry : listBelow("data/Trash/files")) {
                // The listing gives paths from the test folder on; cutting the prefix leaves names
                // as they were before deletion, such as "tree/b.txt".
                found.push_back(entry.substr(std::string("data/Trash/files/").size()));
            }
        }
        return found;
    }

    P<CFileSystemManager> manager = newObject<CFileSystemManager>();

private:
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
};

TEST_F(LocalFileSystemManagerTest, AFileIsNeverCopiedOrMovedOntoItself) {
    write("a", "content");
    // Overwriting is the dangerous case: clearing the destination first would destroy the only
    // copy of the source.
    for (const bool overwrite : {false, true}) {
        EXPECT_THROW(manager->copyFile(*uri("a"), *uri("a"), overwrite, nullptr), CFileError);
        EXPECT_THROW(manager->moveFile(*uri("a"), *uri("a"), overwrite), CFileError);
        EXPECT_EQ(read("a"), "content");
    }
    EXPECT_EQ(files(), Strings{"a"});
}

TEST_F(LocalFileSystemManagerTest, AFailingSourceLeavesTheOldDestination) {
    write("dest", "old");
    makeFolder("folder");
    // A folder is as unfit a source for the file operations as a missing path. Both must be
    // noticed before the destination is touched, even with overwrite on.
    for (const char* source : {"missing", "folder"}) {
        SCOPED_TRACE(source);
        EXPECT_THROW(manager->copyFile(*uri(source), *uri("dest"), true, nullptr), CFileError);
        EXPECT_THROW(manager->moveFile(*uri(source), *uri("dest"), true), CFileError);
        EXPECT_EQ(read("dest"), "old");
    }
    EXPECT_EQ(files(), (Strings{"dest", "folder/"}));
    // The old destination must not have gone through the trash on the way either.
    EXPECT_TRUE(trashed().empty());
}

TEST_F(LocalFileSystemManagerTest, ACancelledCopyOrMoveKeepsEveryFileAsItWas) {
    // 12 MiB is well above the stop at 5 MiB, so that case is cancelled with data still to copy.
    write("big", std::string(12 * 1024 * 1024, 'b'));
    write("dest", "old");
    // With 0 the very first report is answered with false. With 5 MiB, a report at 4 MiB would go
    // on and one at 5 MiB or later stops. "fresh" does not exist beforehand, so no partial file
    // may remain under that name.
    const struct {
        const char* destination;
        std::int64_t stopAfter;  // the listener answers false from this position on
    } cases[] = {{"dest", 0}, {"dest", 5 * 1024 * 1024}, {"fresh", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " " + std::to_string(c.stopAfter));
        const P<CAnswer> stop =
            newObject<CAnswer>([&c](std::int64_t position) { return position < c.stopAfter; });
        EXPECT_THROW(manager->copyFile(*uri("big"), *uri(c.destination), true, stop.get()),
                     CCopyCancelledError);
        // The same cancellation reaches the caller in two ways: copyFile throws, while moveFile
        // returns false.
        EXPECT_FALSE(manager->moveFile(*uri("big"), *uri(c.destination), true, stop.get()));
        EXPECT_EQ(read("dest"), "old");
        EXPECT_EQ(files(), (Strings{"big", "dest"}));
    }
    EXPECT_TRUE(trashed().empty());
}

TEST_F(LocalFileSystemManagerTest, MovesFilesAndFoldersAcrossTwoFolders) {
    write("left/a.txt", "a");
    write("left/tree/b.txt", "bb");
    write("left/tree/sub/c.txt", "ccc");
    makeFolder("right");
    EXPECT_TRUE(manager->moveFile(*uri("left/a.txt"), *uri("right/a.txt"), false));
    EXPECT_TRUE(manager->moveFolder(*uri("left/tree/"), *uri("right/tree/"), false));
    EXPECT_EQ(files(), (Strings{"left/", "right/", "right/a.txt", "right/tree/", "right/tree/b.txt",
                                "right/tree/sub/", "right/tree/sub/c.txt"}));
    EXPECT_EQ(read("right/tree/sub/c.txt"), "ccc");
    // The sources went to the trash, where they can be taken back.
    EXPECT_EQ(trashed(), (Strings{"a.txt", "tree/", "tree/b.txt", "tree/sub/", "tree/sub/c.txt"}));

    // Back again over what is there now: only with overwrite.
    write("left/tree/new.txt", "new");
    EXPECT_THROW(manager->moveFolder(*uri("left/tree/"), *uri("right/tree/"), false), CFileError);
    EXPECT_TRUE(manager->moveFolder(*uri("left/tree/"), *uri("right/tree/"), true));
    // Overwriting replaces the whole folder and does not merge: "b.txt" and "sub" are gone, and
    // only "new.txt" is left.
    EXPECT_EQ(files(),
              (Strings{"left/", "right/", "right/a.txt", "right/tree/", "right/tree/new.txt"}));
    write("left/a.txt", "newer");
    EXPECT_THROW(manager->moveFile(*uri("left/a.txt"), *uri("right/a.txt"), false), CFileError);
    EXPECT_TRUE(manager->moveFile(*uri("left/a.txt"), *uri("right/a.txt"), true));
    EXPECT_EQ(read("right/a.txt"), "newer");
    EXPECT_FALSE(exists("left/a.txt"));
}

}  // namespace
}  // namespace vanto::win32
