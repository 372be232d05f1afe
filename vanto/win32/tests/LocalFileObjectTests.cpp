/*
 * Checks the folder cursor and the file object on real files inside the fixture's folder. The
 * tests set up files, modes, times and links with plain POSIX calls, then compare what the cursor
 * reports for its current entry with fixed values or with a file object opened on the same path.
 * The order of a directory listing is not defined, so names are sorted before they are compared,
 * or entries are picked out by name. Several tests also pin down when an entry's details are read
 * and what happens when the file is missing.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LocalFolderFixture.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/FileSystemFileObject.h"
#include "vanto/win32/FileSystemFolderCursor.h"
#include "vanto/win32/LocalFiles.h"

namespace vanto::win32 {
namespace {

using Strings = std::vector<std::string>;

// Adds a sorted listing and a mode lookup to the folder fixture. Tests pass paths relative to the
// test folder; uri() turns them into URIs for the classes under test, and at() into native paths
// for the system calls.
class LocalFileObjectTest : public testing::LocalFolderTest {
protected:
    // The names a cursor over the folder lists with the filter, sorted.
    Strings names(const std::string& folder, const String& filter) const {
        CFileSystemFolderCursor cursor(*uri(folder + "/"), filter);
        Strings found;
        while (cursor.next()) {
            found.push_back(cursor.getName().toStdString());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    mode_t modeOf(const std::string& relative) const {
        // Starts as all zeros, so a failed stat gives mode 0, which matches none of the modes the
        // tests expect.
        struct stat info {};
        ::stat(at(relative).c_str(), &info);
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
        return info.st_mode & 07777;
    }
};

TEST_F(LocalFileObjectTest, ACursorListsEachEntryOnceAndThenStaysAtTheEnd) {
    makeFolder("empty");
    CFileSystemFolderCursor empty(*uri("empty/"), String(null));
    EXPECT_FALSE(empty.next());

    write("three/a", "1");
    write("three/b", "22");
    write("three/c", "333");
    CFileSystemFolderCursor cursor(*uri("three/"), String(""));
    Strings found;
    // The listing order is open, so the loop only asks for three entries and the sorted result
    // shows that each came once. Joining name and size ties every size to its own file.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cursor.next());
        found.push_back(cursor.getName().toStdString() + "=" + std::to_string(cursor.getSize()));
    }
    EXPECT_FALSE(cursor.next());
    // The second call past the end must not start the listing over or fail.
    EXPECT_FALSE(cursor.next());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Strings{"a=1", "b=2", "c=3"}));

    // A folder that is not there lists nothing.
    CFileSystemFolderCursor missing(*uri("nowhere/"), String(null));
    // A cursor treats a missing folder as an empty one, whereas a file object on a missing path
    // throws.
    EXPECT_FALSE(missing.next());
}

TEST_F(LocalFileObjectTest, WildcardFiltersMatchNamesIgnoringCase) {
    for (const char* name : {"a.txt", "B.TXT", ".hidden.txt", "notes.md", "README", "x.txt.bak"}) {
        write(std::string("w/") + name, "");
    }
    // A folder whose name matches "*.txt" shows that the filter applies to folders as well as
    // files.
    makeFolder("w/sub.txt");
    // Sorted by byte value, the order names() gives: the dot first, then upper case, then lower
    // case.
    const Strings all{".hidden.txt", "B.TXT",   "README",   "a.txt",
                      "notes.md",    "sub.txt", "x.txt.bak"};
    // A pattern has to cover the whole name, so "*.txt" leaves out "x.txt.bak". "?" stands for
    // exactly one character, which is why "?.TxT" finds "a.txt" but not "sub.txt". "*.*" finds
    // everything, even "README", which has no dot.
    const struct {
        String filter;
        Strings expected;
    } cases[] = {
        {String(null), all},
        {String(""), all},
        {String("*"), all},
        {String("*.*"), all},
        {String("*.txt"), {".hidden.txt", "B.TXT", "a.txt", "sub.txt"}},
        {String("?.TxT"), {"B.TXT", "a.txt"}},
        {String("notes.*"), {"notes.md"}},
        {String("readme"), {"README"}},
        {String("*.bak"), {"x.txt.bak"}},
        {String("z*"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.isNull() ? std::string("<null>") : c.filter.toStdString());
        EXPECT_EQ(names("w", c.filter), c.expected);
    }
}

TEST_F(LocalFileObjectTest, HiddenIsTheLeadingDotAndReadOnlyTheMissingWriteBits) {
    // In the attributes, 1 is hidden and 2 is read-only, so ".both" with mode 0400 gives 1 + 2 =
    // 3. One write bit of any class is enough to count as writable: "groupwrite" has 0464, where
    // only the group may write, and gives 0.
    const struct {
        const char* name;
        bool folder;
        mode_t mode;
        std::uint32_t attributes;
    } cases[] = {
        {"plain", false, 0644, 0}, {".dot", false, 0600, 1},       {"locked", false, 0444, 2},
        {".both", false, 0400, 3}, {"groupwrite", false, 0464, 0}, {"folder", true, 0755, 0},
        {".shut", true, 0555, 3},
    };
    // The modes are set after creation, so the process umask cannot change them and a read-only
    // file can still be given its content.
    for (const auto& c : cases) {
        if (c.folder) {
            makeFolder(std::string("t/") + c.name);
        } else {
            write(std::string("t/") + c.name, "x");
        }
        ::chmod(at(std::string("t/") + c.name).c_str(), c.mode);
    }
    CFileSystemFolderCursor cursor(*uri("t/"), String(null));
    int seen = 0;
    while (cursor.next()) {
        const std::string name = cursor.getName().toStdString();
        for (const auto& c : cases) {
            if (name != c.name) {
                continue;
            }
            SCOPED_TRACE(name);
            ++seen;
            EXPECT_EQ(cursor.getAttributes(), c.attributes);
            EXPECT_EQ(cursor.isFolder(), c.folder);
            EXPECT_EQ(cursor.getType(), c.folder ? 1 : 0);
            // The URI the cursor gives for an entry must be enough to open a file object that
            // reports the same facts.
            const P<IURI> itemUri = cursor.getUri();
            EXPECT_EQ(itemUri->isFolder(), c.folder);
            CFileSystemFileObject object(*itemUri);
            EXPECT_EQ(object.getAttributes(), c.attributes);
            EXPECT_EQ(object.getName().toStdString(), c.name);
            EXPECT_EQ(object.isFolder(), c.folder);
        }
    }
    // Counts the matched entries, because the checks inside the loop would pass unnoticed if the
    // cursor left one out.
    EXPECT_EQ(seen, 7);
}

TEST_F(LocalFileObjectTest, SettingAttributesChangesOnlyTheWriteBits) {
    write("s/tool", "x");
    write("s/.secret", "x");
    ::chmod(at("s/tool").c_str(), 0751);
    ::chmod(at("s/.secret").c_str(), 0640);
    // The steps build on each other, so their order matters. Setting 2 clears all write bits, 0751
    // & ~0222 = 0551, and a value without 2 gives the owner's bit back, 0551 | 0200 = 0751. Bit 1
    // is ignored: "tool" stays visible after setting 1, and ".secret" stays hidden after setting
    // 0.
    const struct {
        const char* name;
        std::uint32_t set;
        mode_t mode;
        std::uint32_t attributes;
    } steps[] = {
        {"tool", 2, 0551, 2},                           // every write bit goes, execute bits stay
        {"tool", 2, 0551, 2},    {"tool", 0, 0751, 0},  // the owner may write again
        {"tool", 1, 0751, 0},                           // hidden follows the name
        {".secret", 0, 0640, 1}, {".secret", 3, 0440, 3}, {".secret", 1, 0640, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name) + " set " + std::to_string(step.set));
        // A new object for each step starts from the file as the step before left it. After the
        // change the same object must report the new attributes, not those it may have read
        // earlier.
        CFileSystemFileObject object(*uri(std::string("s/") + step.name));
        object.setAttributes(step.set);
        EXPECT_EQ(object.getAttributes(), step.attributes);
        EXPECT_EQ(modeOf(std::string("s/") + step.name), step.mode);
    }
    // The cursor changes its current entry.
    CFileSystemFolderCursor cursor(*uri("s/"), String("tool"));
    ASSERT_TRUE(cursor.next());
    // The table left "tool" at 0751, so a mode of 0551 afterwards can only come from this call.
    cursor.setAttributes(2);
    EXPECT_EQ(cursor.getAttributes(), 2u);
    EXPECT_EQ(modeOf("s/tool"), 0551u);
    EXPECT_THROW(setLocalFileAttributes(*uri("s/gone"), 0), CFileNotFoundError);
}

TEST_F(LocalFileObjectTest, TimesAreMicrosecondsSince1900) {
    // 1970 lies 2208988800 seconds after 1900, so Unix time 0 becomes that number times a million.
    // Nanoseconds are cut, not rounded: 1 s and 999999999 ns give 2208988801 s and 999999
    // microseconds. Times before 1900 are negative: one second earlier gives -1000000, and its 500
    // ns vanish.
    const struct {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::int64_t micros;
    } conversions[] = {
        {0, 0, 2208988800000000},
        {-2208988800, 0, 0},
        {1, 999999999, 2208988801999999},
        {-2208988801, 500, -1000000},
    };
    for (const auto& c : conversions) {
        EXPECT_EQ(microsOfUnixTime(c.seconds, c.nanoseconds), c.micros) << c.seconds;
    }

    write("timed", "12345");
    // utimensat takes the access time first and the modification time second. The second has
    // digits below a microsecond, 123456789 ns, of which 123456 microseconds remain.
    const struct timespec times[2] = {{1000000000, 250000000}, {1600000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("timed").c_str(), times, 0), 0);
    CFileSystemFileObject object(*uri("timed"));
    EXPECT_EQ(object.getAccessTimeMicros(), microsOfUnixTime(1000000000, 250000000));
    EXPECT_EQ(object.getModifiedTimeMicros(), microsOfUnixTime(1600000000, 123456789));
    EXPECT_EQ(object.getSize(), 5);
    // Birth time, or the status change where the file system keeps none: after the write.
    const std::int64_t created = object.getCreatedTimeMicros();
    EXPECT_GT(created, microsOfUnixTime(1600000000, 0));
    // It cannot be set; the file must exist all the same.
    object.setCreatedTimeMicros(0);
    // Reads through a new object, so a value kept by the first one cannot hide a change on disk.
    EXPECT_EQ(CFileSystemFileObject(*uri("timed")).getCreatedTimeMicros(), created);
    EXPECT_THROW(setLocalFileCreatedTime(*uri("gone"), 0), CFileNotFoundError);
}

TEST_F(LocalFileObjectTest, FileObjectsOfFoldersFilesAndNothing) {
    write("d/f.txt", "abc");
    // A folder is recognised from the file system, not from the slash at the end of its URI.
    for (const char* text : {"d/", "d"}) {
        SCOPED_TRACE(text);
        CFileSystemFileObject folder(*uri(text));
        EXPECT_TRUE(folder.isFolder());
        EXPECT_TRUE(folder.mightContainFolders());
        EXPECT_TRUE(folder.mightContainNonVirtualItems());
        EXPECT_EQ(folder.getName().toStdString(), "d");
        // Folders report 0 instead of the size the file system keeps for the directory itself.
        EXPECT_EQ(folder.getSize(), 0);
        // The object gives back the URI in the form it was opened with, so "d" gains no slash
        // although it turned out to be a folder.
        EXPECT_EQ(folder.getUri()->toString(), uri(text)->toString());
    }
    CFileSystemFileObject file(*uri("d/f.txt"));
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(file.mightContainFolders());
    EXPECT_EQ(file.getSize(), 3);
    EXPECT_TRUE(file.getTypeName().isNull());

    CFileSystemFileObject root(*uriOfNativePath(String("/")));
    EXPECT_TRUE(root.isFolder());
    // The root has no last path segment to take a name from, so its name is the slash itself.
    EXPECT_EQ(root.getName().toStdString(), "/");

    // For "d/f.txt/x" the system reports that a parent is not a directory, a different error from
    // a missing entry; both must surface as the same exception.
    for (const char* missing : {"gone", "gone/", "d/f.txt/x"}) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(CFileSystemFileObject(*uri(missing)), CFileNotFoundError);
    }
    EXPECT_THROW(CFileSystemFileObject(CURI(String("file:"))), CFileNotFoundError);
}

TEST_F(LocalFileObjectTest, EntryUrisEscapeTheirNamesAndLeadIntoSubFolders) {
    // "#", "?" and "%" have a meaning of their own in a URI. Left unescaped, "hash#tag" would be
    // read as the path "hash" with a fragment.
    const Strings odd{"with space", "hash#tag", "per%cent", "colon:name", "qu?ery", "ü-umlaut"};
    for (const std::string& name : odd) {
        write("u/" + name, name);
    }
    write("u/sub/inner.txt", "inner");
    CFileSystemFolderCursor cursor(*uri("u/"), String(null));
    Strings found;
    while (cursor.next()) {
        const P<IURI> itemUri = cursor.getUri();
        const std::string name = cursor.getName().toStdString();
        SCOPED_TRACE(name + " " + itemUri->toString().toStdString());
        // Decoding the entry's URI must lead to the exact native path again, with a slash at the
        // end for a folder only.
        EXPECT_EQ(nativePathOfURI(*itemUri, false).toStdString(),
                  at("u/" + name) + (cursor.isFolder() ? "/" : ""));
        EXPECT_EQ(CFileSystemFileObject(*itemUri).getName().toStdString(), name);
        if (cursor.isFolder()) {
            const P<IFileObjectCursor> inner = cursor.createSubFolderCursor();
            ASSERT_TRUE(inner->next());
            EXPECT_EQ(inner->getName().toStdString(), "inner.txt");
            EXPECT_EQ(inner->getUri()->toString(), uri("u/sub/inner.txt")->toString());
            EXPECT_FALSE(inner->next());
        } else {
            // Written as try and catch because the message is checked too; ADD_FAILURE is reached
            // only when nothing was thrown.
            try {
                cursor.createSubFolderCursor();
                ADD_FAILURE() << "no error";
            } catch (const CError& error) {
                EXPECT_EQ(error.getMessage().toStdString(), "The file object is not a folder.");
            }
        }
        found.push_back(name);
    }
    // The six odd names and the folder "sub".
    EXPECT_EQ(found.size(), odd.size() + 1);

    // A folder URI without its "/" lists the folder itself.
    CFileSystemFolderCursor plain(*uri("u/sub"), String(null));
    ASSERT_TRUE(plain.next());
    // The entry has to lie below "sub". Resolving "inner.txt" against a base without the slash
    // would replace the last segment and give "u/inner.txt".
    EXPECT_EQ(plain.getUri()->toString(), uri("u/sub/inner.txt")->toString());
}

TEST_F(LocalFileObjectTest, ALinkIsListedAsWhatItPointsTo) {
    write("l/target.txt", "12345678");
    makeFolder("l/folder");
    ASSERT_EQ(::symlink(at("l/target.txt").c_str(), at("l/to-file").c_str()), 0);
    ASSERT_EQ(::symlink(at("l/folder").c_str(), at("l/to-folder").c_str()), 0);
    // Nothing is ever created at this target, so the link dangles.
    ASSERT_EQ(::symlink(at("l/nothing").c_str(), at("l/dangling").c_str()), 0);
    // Only "to-file" and "to-folder" contain a dash, so the link targets and the dangling link
    // stay out of this listing.
    CFileSystemFolderCursor cursor(*uri("l/"), String("*-*"));
    Strings found;
    while (cursor.next()) {
        found.push_back(cursor.getName().toStdString() + (cursor.isFolder() ? "/" : "") + " " +
                        std::to_string(cursor.getSize()));
    }
    std::sort(found.begin(), found.end());
    // The file link shows the 8 bytes of its target, not the length of the link, and the folder
    // link counts as a folder of size 0.
    EXPECT_EQ(found, (Strings{"to-file 8", "to-folder/ 0"}));
    // A link without a target still has a directory entry, so it is listed by name.
    EXPECT_EQ(names("l", String("dang*")), Strings{"dangling"});
}

TEST_F(LocalFileObjectTest, DetailsReadOnDemandEqualTheEntrysOwn) {
    write("d/song.mp3", "1234567");
    write("d/.hidden", "");
    write("d/locked.txt", "xy");
    ::chmod(at("d/locked.txt").c_str(), 0444);
    makeFolder("d/folder");
    ::chmod(at("d/folder").c_str(), 0555);
    ASSERT_EQ(::symlink(at("d/song.mp3").c_str(), at("d/to-file").c_str()), 0);
    ASSERT_EQ(::symlink(at("d/folder").c_str(), at("d/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink(at("d/nothing").c_str(), at("d/dangling").c_str()), 0);
    // Following a link reads it, which moves an access time that is not newer than its other
    // times; one ahead of now stays as it is for the reads below.
    const struct timespec linkTimes[2] = {{4000000000, 0}, {1000000000, 0}};
    // AT_SYMLINK_NOFOLLOW sets the times of the link itself. Without it the call would follow the
    // link to its missing target and fail.
    ASSERT_EQ(::utimensat(AT_FDCWD, at("d/dangling").c_str(), linkTimes, AT_SYMLINK_NOFOLLOW), 0);
    const struct timespec times[2] = {{1100000000, 5000}, {1500000000, 700000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("d/song.mp3").c_str(), times, 0), 0);

    // Each getter alone, first on its entry, and all of them in a row.
    const std::vector<std::function<std::string(IFileObject&)>> getters = {
        [](IFileObject& o) { return "size " + std::to_string(o.getSize()); },
        [](IFileObject& o) { return "modified " + std::to_string(o.getModifiedTimeMicros()); },
        [](IFileObject& o) { return "accessed " + std::to_string(o.getAccessTimeMicros()); },
        [](IFileObject& o) { return "created " + std::to_string(o.getCreatedTimeMicros()); },
        [](IFileObject& o) { return "attributes " + std::to_string(o.getAttributes()); },
        [](IFileObject& o) { return std::string(o.isFolder() ? "folder" : "file"); },
    };
    // Details may be loaded by whichever getter is asked first, so each getter gets a fresh cursor
    // and its turn at the start of every entry. The inner loop then asks all of them, to show that
    // the first call left the others' answers complete.
    for (std::size_t first = 0; first < getters.size(); ++first) {
        CFileSystemFolderCursor cursor(*uri("d/"), String(null));
        int seen = 0;
        while (cursor.next()) {
            ++seen;
            const std::string name = cursor.getName().toStdString();
            SCOPED_TRACE(name + " asked first: " + std::to_string(first));
            CFileSystemFileObject object(*uri("d/" + name));
            EXPECT_EQ(getters[first](cursor), getters[first](object));
            for (const auto& getter : getters) {
                EXPECT_EQ(getter(cursor), getter(object));
            }
            // The object was opened without a slash, yet the cursor's URI carries one for folders,
            // and for a link to a folder too.
            EXPECT_EQ(cursor.getUri()->toString(),
                      uri("d/" + name + (object.isFolder() ? "/" : ""))->toString());
        }
        // Three files, one folder and three links, the dangling one included.
        EXPECT_EQ(seen, 7);
    }
}

TEST_F(LocalFileObjectTest, DetailsOnceReadStayWithTheirEntry) {
    write("k/grows", "123");
    write("k/gone", "12345");
    CFileSystemFolderCursor cursor(*uri("k/"), String(null));
    Strings found;
    while (cursor.next()) {
        const std::string name = cursor.getName().toStdString();
        if (name == "grows") {
            EXPECT_EQ(cursor.getSize(), 3);
            // The file now has 9 bytes, but the size read a line earlier belongs to the entry
            // until the cursor moves on.
            write("k/grows", "123456789");
            EXPECT_EQ(cursor.getSize(), 3);
        } else {
            // Removed after it was listed: no details, and the listing goes on.
            ASSERT_EQ(::unlink(at("k/gone").c_str()), 0);
            // Only the name was asked for before the file was removed, so this is the first
            // request for its details. It must give zeros and "not a folder" instead of throwing.
            EXPECT_EQ(cursor.getSize(), 0);
            EXPECT_EQ(cursor.getModifiedTimeMicros(), 0);
            EXPECT_FALSE(cursor.isFolder());
        }
        found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Strings{"gone", "grows"}));
}

}  // namespace
}  // namespace vanto::win32
