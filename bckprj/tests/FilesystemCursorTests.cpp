/*
 * Tests cursors over real files: listing a folder, delivering a single object, taking snapshots
 * and opening a cursor for a folder just delivered. The fixture builds one entry of each
 * interesting kind, and most tests compare either a text line per entry or the reason of the
 * exception that next() raises. The last test swaps a folder between listing and entering it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bckprj/Errors.h"
#include "bckprj/FileStatus.h"
#include "bckprj/FilesystemCursor.h"
#include "bckprj/Paths.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace bckprj {
namespace {

namespace fs = std::filesystem;

// The ending slash asks a cursor for the folder's contents; a path without it, as passed through
// uriFromPath below, gives the object itself as a single entry.
std::string folderUriOf(const fs::path& path) {
    return "file://" + path.string() + "/";
}

// Every entry of a cursor as "uri flags size".
std::vector<std::string> listing(ICursor& cursor) {
    // Six flag characters in fixed places, with "-" for an unset one: a hidden empty file reads
    // "-ha---". The cursor is left at its end.
    std::vector<std::string> lines;
    while (cursor.next()) {
        std::string flags;
        flags += cursor.isFolder() ? 'd' : '-';
        flags += cursor.isHidden() ? 'h' : '-';
        flags += cursor.isArchive() ? 'a' : '-';
        flags += cursor.isReadOnly() ? 'r' : '-';
        flags += cursor.isSymlink() ? 'l' : '-';
        flags += cursor.isReparsePoint() ? 'p' : '-';
        lines.push_back(cursor.getUri()->toString() + " " + flags + " " +
                        std::to_string(cursor.getSize()));
    }
    return lines;
}

// Gives -1 when next() raises nothing, whether it found an entry or not.
int reasonOfNext(ICursor& cursor) {
    try {
        cursor.next();
    } catch (const CFilesystemObjectException& error) {
        return error.getReason();
    }
    return -1;
}

class FilesystemCursorTest : public ::testing::Test {
protected:
    FilesystemCursorTest() : root(fs::canonical(dir.path)) {
        fs::create_directory(root / "a");
        tooltest::writeFile(root / "a" / "inner", "12345");
        tooltest::writeFile(root / "b.txt", "abc");
        tooltest::writeFile(root / ".h", "");
        tooltest::writeFile(root / "ro", "1");
        // No write permission for anyone, which is what the read-only flag is expected to reflect.
        fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory_symlink(root / "a", root / "l");
    }

    // Declared before root, which is initialised from it.
    tooltest::TempDir dir{"bckprjcursor"};
    const fs::path root;
};

TEST_F(FilesystemCursorTest, ListsEntriesInNameOrderWithoutFollowingLinks) {
    const std::string base = folderUriOf(root);
    const vanto::P<ICursor> cursor = createFilesystemCursor(*createUri(base));
    // A folder ends with a slash and reports size 0. The link to a folder has no slash and no
    // folder flag but is marked both as link and as reparse point, so it is described by itself
    // and not by its target.
    EXPECT_EQ(listing(*cursor), (std::vector<std::string>{
                                    base + ".h -ha--- 0",
                                    base + "a/ d----- 0",
                                    base + "b.txt --a--- 3",
                                    base + "l ----lp 0",
                                    base + "ro --ar-- 1",
                                }));
    EXPECT_FALSE(cursor->next());
    cursor->reset();
    EXPECT_EQ(listing(*cursor).size(), 5u);
    EXPECT_EQ(cursor->getFolderUri()->toString(), base);
}

TEST_F(FilesystemCursorTest, SingleObjectCursorsDeliverTheObjectOnce) {
    const vanto::P<ICursor> file = createFilesystemCursor(*uriFromPath((root / "b.txt").string()));
    EXPECT_EQ(listing(*file),
              (std::vector<std::string>{"file://" + (root / "b.txt").string() + " --a--- 3"}));

    const vanto::P<ICursor> folder = createFilesystemCursor(*uriFromPath((root / "a").string()));
    ASSERT_TRUE(folder->next());
    // The object is recognised as a folder and its URI is delivered with the slash, although the
    // path was given without one.
    EXPECT_EQ(folder->getUri()->toString(), folderUriOf(root / "a"));
    const vanto::P<ICursor> contents = folder->createSubCursor();
    EXPECT_EQ(listing(*contents),
              (std::vector<std::string>{folderUriOf(root / "a") + "inner --a--- 5"}));
    // Listing the contents does not move the cursor they came from, which had one entry and stays
    // at its end.
    EXPECT_FALSE(folder->next());
    EXPECT_FALSE(folder->next());
}

TEST_F(FilesystemCursorTest, SnapshotsKeepTheirValuesAndTimesAreFileTimes) {
    // Access time first, then modification time, each as seconds and nanoseconds.
    const timespec times[2] = {{1'000'000'000, 500}, {1'500'000'000, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / "b.txt").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const vanto::P<ICursor> cursor = createFilesystemCursor(*createUri(folderUriOf(root)));
    // Stops with the cursor on b.txt; the empty body is intended.
    while (cursor->next() && !cursor->getUri()->toString().ends_with("b.txt")) {
    }
    const vanto::P<CFilesystemObject> snapshot = cursor->createSnapshot();
    // Moves the cursor to the next entry, so the values checked below must come from the
    // snapshot's own copy.
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(snapshot->getUri()->toString(), folderUriOf(root) + "b.txt");
    EXPECT_EQ(snapshot->getSize(), 3u);
    EXPECT_TRUE(snapshot->isArchive());
    EXPECT_FALSE(snapshot->isFolder());
    // 1,000,000,000 s after 1970 is 11,644,473,600 s more after 1601, in 100 ns steps.
    EXPECT_EQ(snapshot->getAccessTime(),
              (1'000'000'000ull + 11'644'473'600ull) * 10'000'000ull + 5);
    EXPECT_EQ(snapshot->getModificationTime(),
              (1'500'000'000ull + 11'644'473'600ull) * 10'000'000ull + 1'234'567ull);
    // One second before the start of 1601, which would be negative, gives 0.
    EXPECT_EQ(fileTimeOf(-11'644'473'601, 0), 0u);
}

TEST_F(FilesystemCursorTest, EmptyMissingAndNonFolderListings) {
    fs::create_directory(root / "empty");
    EXPECT_FALSE(createFilesystemCursor(*createUri(folderUriOf(root / "empty")))->next());
    const vanto::P<ICursor> missing = createFilesystemCursor(*createUri(folderUriOf(root / "no")));
    EXPECT_EQ(reasonOfNext(*missing), kObjectNotFound);
    // The failure is not remembered as an end: another call raises the same reason again.
    EXPECT_EQ(reasonOfNext(*missing), kObjectNotFound);
    // An existing file asked for as a folder is reported like a missing one.
    EXPECT_EQ(reasonOfNext(*createFilesystemCursor(*createUri(folderUriOf(root / "b.txt")))),
              kObjectNotFound);
    EXPECT_EQ(reasonOfNext(*createFilesystemCursor(*uriFromPath((root / "gone").string()))),
              kObjectNotFound);
    // The superuser is not held back by permission bits, so the denied case cannot be produced
    // there.
    if (::geteuid() != 0) {
        fs::permissions(root / "a", fs::perms::none);
        EXPECT_EQ(reasonOfNext(*createFilesystemCursor(*createUri(folderUriOf(root / "a")))),
                  kAccessDenied);
    }
}

TEST_F(FilesystemCursorTest, ASubFolderReplacedByALinkAfterListingIsNotEntered) {
    const vanto::P<ICursor> cursor = createFilesystemCursor(*createUri(folderUriOf(root)));
    while (cursor->next() && !cursor->isFolder()) {
    }
    ASSERT_EQ(cursor->getUri()->toString(), folderUriOf(root) + "a/");
    // Made while "a" is still the listed folder but first advanced after the swap, so the check
    // has to happen when the folder is opened.
    const vanto::P<ICursor> sub = cursor->createSubCursor();
    fs::rename(root / "a", root / "moved");
    fs::create_directory_symlink(root / "moved", root / "a");
    // Refused even though the link leads to the very folder that was listed.
    EXPECT_EQ(reasonOfNext(*sub), kObjectNotFound);

    // Removes the link and not its target. The listed folder lives on as "moved", so the new "a"
    // is certainly a different folder under the same name.
    fs::remove(root / "a");
    fs::create_directory(root / "a");
    // The clone also expects the folder originally listed, so a real folder in its place is
    // refused too.
    EXPECT_EQ(reasonOfNext(*sub->clone()), kObjectNotFound);
}

}  // namespace
}  // namespace bckprj
