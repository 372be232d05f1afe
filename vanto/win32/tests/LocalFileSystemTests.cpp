/*
 * Runs CFileSystem against real files and checks how it classifies URIs, opens, copies, renames
 * and deletes files, creates folders and notifies volume listeners. A typical test lays out files
 * with the LocalFolderTest helpers in a fresh folder, calls the `fileSystem` member, and compares
 * read(), listBelow() or the exact error text with the expected state. URIs inside the folder come
 * from uri(), other schemes and bare paths from uriOf(). After failures the tests look at the
 * folder again, because a refused or broken operation has to leave it as it was. The last test
 * goes through the process-wide manager instead of the fixture.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "LocalFolderFixture.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/FileSystemFileObject.h"
#include "vanto/win32/FileSystemFolderCursor.h"

namespace vanto::win32 {
namespace {

using Strings = std::vector<std::string>;

// Parses the text as it stands, so foreign schemes, shell URIs and bare paths can be tested. The
// fixture's uri() can only give "file" URIs below the test folder.
P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

// Reads until hasMore() is false, so the enumerator is used up afterwards and cannot be compared a
// second time.
Strings textsOf(const P<IConstEnum>& items) {
    Strings texts;
    while (items->hasMore()) {
        texts.push_back(items->nextConst()->toString().toStdString());
    }
    return texts;
}

// Records the progress it is told and answers with the given function.
class CProgress : public CObject, public ICopyFileProgessListener {
public:
    // The default answer is true, which lets the copy go on. Passing a function that returns false
    // makes the listener cancel.
    explicit CProgress(std::function<bool(std::int64_t, std::int64_t)> answer =
                           [](std::int64_t, std::int64_t) { return true; })
        : m_answer(std::move(answer)) {}
    bool onProgress(std::int64_t position, std::int64_t total) override {
        // Recorded before the answer is asked for, so a refused call counts too. The cancel test
        // relies on this when it expects exactly one entry.
        calls.emplace_back(position, total);
        return m_answer(position, total);
    }
    // Pairs of position and total in the order of the calls.
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::function<bool(std::int64_t, std::int64_t)> m_answer;
};

// Adds to the temporary folder a file system and two helpers for checking error texts.
class LocalFileSystemTest : public testing::LocalFolderTest {
protected:
    // Turns a thrown CException into its message, so a whole error text can be compared in one
    // line. A call that returns normally gives "<no error>", which makes the comparison fail with
    // a readable text. Exceptions of other types pass through.
    std::string messageOf(const std::function<void()>& call) const {
        try {
            call();
        } catch (const CException& error) {
            return error.getMessage().toStdString();
        }
        return "<no error>";
    }
    // The URI form of a path in the test folder. Errors from copying and creating folders quote
    // this form, while the delete errors quote the plain path that at() gives.
    std::string text(const std::string& relative) const {
        return uri(relative)->toString().toStdString();
    }

    // GoogleTest builds a new fixture object for each test, so listeners added in one test do not
    // reach the next.
    P<CFileSystem> fileSystem = newObject<CFileSystem>();
};

TEST_F(LocalFileSystemTest, AcceptsFileAndShellUrisAndOsfsVolumeIds) {
    const struct {
        const char* uri;
        bool supported;
        bool isVirtual;
    } cases[] = {
        {"file:///tmp/x", true, false}, {"FILE:///tmp/", true, false}, {"shellid:/", true, true},
        {"shellid:/1f50/", true, true}, {"ftp://host/x", false, true}, {"/tmp/x", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(fileSystem->isUriSupported(*uriOf(c.uri)), c.supported);
        EXPECT_EQ(fileSystem->isVirtualUri(*uriOf(c.uri)), c.isVirtual);
    }
    EXPECT_TRUE(fileSystem->isVolumeId(String("osfs:")));
    EXPECT_TRUE(fileSystem->isVolumeId(String("osfs:/media/usb/")));
    EXPECT_FALSE(fileSystem->isVolumeId(String("/media/usb/")));
    // A null string is answered with false instead of an error.
    EXPECT_FALSE(fileSystem->isVolumeId(String(null)));
    // Unlike isVolumeId(), which only answers, the lookup throws for a text without the "osfs:"
    // prefix, even if it is an existing root path.
    EXPECT_THROW(fileSystem->getVolumeById(String("/")), CInvalidVolumeIDError);
    // A foreign scheme gives an empty enumerator here, neither null nor an exception.
    EXPECT_FALSE(fileSystem->getVolumeIds(String("ftp"))->hasMore());
    EXPECT_EQ(fileSystem->createStreamFactory(*uri("x")), nullptr);
}

TEST_F(LocalFileSystemTest, TheDesktopIsTheOneRoot) {
    EXPECT_EQ(textsOf(fileSystem->getRootUris()), Strings{"shellid:/"});
    // Asking for the path of a foreign URI throws, whereas asking for the volume ids of a foreign
    // scheme gives an empty list.
    EXPECT_THROW(fileSystem->getPathUris(*uriOf("ftp://h/x")), CURITypeNotSupportedError);
}

TEST_F(LocalFileSystemTest, MakesFileObjectsCursorsAndFileInformation) {
    write("f/a.txt", "hello");
    // Gives the "*.txt" pattern something to leave out. Without the filter the second next() below
    // would find this file.
    write("f/b.bin", "");
    const P<IFileObject> object = fileSystem->createFileObject(*uri("f/a.txt"));
    EXPECT_NE(dynamic_cast<CFileSystemFileObject*>(object.get()), nullptr);
    EXPECT_EQ(object->getSize(), 5);
    const P<IFileObjectCursor> cursor =
        fileSystem->createFolderContentsCursor(*uri("f/"), String("*.txt"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->getName().toStdString(), "a.txt");
    EXPECT_FALSE(cursor->next());
    // A missing file is reported when the object is made, not at its first use.
    EXPECT_THROW(fileSystem->createFileObject(*uri("f/none")), CFileNotFoundError);
    EXPECT_THROW(fileSystem->createFileObject(*uriOf("ftp://h/x")), CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*uriOf("ftp://h/x/")),
                 CURITypeNotSupportedError);

    // No version resources here: empty texts, no version, but size and times.
    const P<IFileInformation> information = fileSystem->getFileInformation(*uri("f/a.txt"));
    EXPECT_EQ(information->getFileSize(), 5);
    EXPECT_FALSE(information->hasFileVersion());
    EXPECT_EQ(information->getFileVersion(), nullptr);
    for (const String& textValue :
         {information->getCompanyName(), information->getLegalCopyright(),
          information->getLegalTrademarks(), information->getOriginalFilename(),
          information->getProductName(), information->getProductVersion(),
          information->getFileDescription(), information->getInternalName()}) {
        // Empty and null are different states of a String. The getters have to return a text that
        // is present but has no characters.
        EXPECT_TRUE(textValue.isEmpty() && !textValue.isNull());
    }
    ASSERT_NE(information->getFileTimes(), nullptr);
    // The file times count milliseconds and the file object microseconds. The integer division
    // drops the rest: 1234567 microseconds match 1234 milliseconds.
    EXPECT_EQ(information->getFileTimes()->getLastWriteTime(),
              object->getModifiedTimeMicros() / 1000);
    EXPECT_THROW(fileSystem->getFileInformation(*uri("f/none")), CFileNotFoundError);
}

// --- Copying ---------------------------------------------------------------------------------

TEST_F(LocalFileSystemTest, CopiesDataModeAndTimesWithProgress) {
    // The 17 extra bytes keep the size off any round block size, so a copy that loses its tail is
    // noticed.
    std::string data(9 * 1024 * 1024 + 17, 'x');
    // Puts a changing letter at the start of each 4096-byte block: 'a' at 0, 'b' at 4096, and 'a'
    // again at 106496 after 26 blocks. Blocks written in the wrong order would therefore differ,
    // which a file of equal bytes could not show.
    for (std::size_t i = 0; i < data.size(); i += 4096) {
        data[i] = static_cast<char>('a' + (i / 4096) % 26);
    }
    write("src.bin", data);
    ::chmod(at("src.bin").c_str(), 0640);
    // The first entry is the access time, the second the modification time. They are set after the
    // data is written, since writing would move the modification time to now.
    const struct timespec times[2] = {{1500000000, 0}, {1500000123, 456000000}};
    ::utimensat(AT_FDCWD, at("src.bin").c_str(), times, 0);
    const P<CProgress> progress = newObject<CProgress>();
    fileSystem->copyFile(*uri("src.bin"), *uri("copy.bin"), false, progress.get());
    EXPECT_EQ(read("copy.bin"), data);
    struct stat info {};
    ASSERT_EQ(::stat(at("copy.bin").c_str(), &info), 0);
    // The mask cuts off the file type bits and leaves the permissions. 0640 differs from the 0644
    // a new file gets under the common umask 022, so the mode must really have been carried over.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1500000123);
    ASSERT_FALSE(progress->calls.empty());
    // The last report has to reach the end: position and total are both 9437201, which is 9 *
    // 1048576 + 17.
    EXPECT_EQ(progress->calls.back(),
              (std::pair<std::int64_t, std::int64_t>(data.size(), data.size())));
    // Positions have to grow strictly, so the end must not be reported twice.
    for (std::size_t i = 1; i < progress->calls.size(); ++i) {
        EXPECT_GT(progress->calls[i].first, progress->calls[i - 1].first);
    }
    EXPECT_EQ(listBelow(), (Strings{"copy.bin", "src.bin"})) << "no temporary file left";

    // Without a listener; an empty file.
    write("empty", "");
    fileSystem->copyFile(*uri("empty"), *uri("empty copy"), false, nullptr);
    EXPECT_EQ(read("empty copy"), "");
}

// Between two file systems, and from files whose size the system does not tell, the data is
// read and written piece by piece.
TEST_F(LocalFileSystemTest, CopiesFromOtherFileSystemsAndPseudoFiles) {
    // The system gives the size of this file as 0 although reading it yields text. A copy that
    // trusted the size would produce an empty file.
    std::ifstream version("/proc/version");
    const std::string expected(std::istreambuf_iterator<char>(version), {});
    ASSERT_FALSE(expected.empty());
    fileSystem->copyFile(*uriOf("file:///proc/version"), *uri("version"), false, nullptr);
    EXPECT_EQ(read("version"), expected);

    // Must be a writable array, because mkdtemp() replaces the X characters in place.
    char folder[] = "/dev/shm/tw_copy_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        // Leaves the test here. The part about /proc/version has already been checked by then.
        GTEST_SKIP() << "no /dev/shm";
    }
    const std::string source = std::string(folder) + "/big";
    std::string data(9 * 1024 * 1024 + 3, 'q');
    data[5 * 1024 * 1024] = 'Q';
    // The temporary stream is closed at the end of this statement, so the data is in the file
    // before the copy starts.
    std::ofstream(source, std::ios::binary) << data;
    const P<CProgress> progress = newObject<CProgress>();
    // Catches an exception here so that remove_all() below still runs. The fixture cleans up its
    // own folder and would leave this one behind.
    EXPECT_NO_THROW(fileSystem->copyFile(*uriOfNativePath(String::fromUTF8Bytes(source)),
                                         *uri("big"), false, progress.get()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(read("big"), data);
    // The count depends on the piece size. Pieces of 4 MiB, for example, end at 4 MiB, 8 MiB and 9
    // MiB + 3 bytes, which makes three calls, while pieces of 3 MiB would make four. Changing the
    // piece size in the copy can change this number.
    EXPECT_EQ(progress->calls.size(), 3u);
}

TEST_F(LocalFileSystemTest, RefusesFolderAndForeignUrisBeforeCopying) {
    write("a", "a");
    // An empty text in this table stands for an empty URI, and a trailing "/" makes the URI that
    // of a folder. Each row breaks one side only, so both arguments are shown to be checked.
    const struct {
        const char* source;
        const char* destination;
    } invalid[] = {{"", "b"}, {"a", ""}, {"a/", "b"}, {"a", "b/"}};
    for (const auto& c : invalid) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.destination);
        // uri("") would name the test folder itself, so an empty entry has to become a default
        // CURI instead.
        const P<IURI> source = *c.source ? uri(c.source) : newObject<CURI>();
        const P<IURI> destination = *c.destination ? uri(c.destination) : newObject<CURI>();
        EXPECT_THROW(fileSystem->copyFile(*source, *destination, true, nullptr), CInvalidArgError);
    }
    // A foreign scheme on either side raises a different error type than an empty or folder URI,
    // so callers can tell "not handled here" from "wrong argument".
    EXPECT_THROW(fileSystem->copyFile(*uriOf("ftp://h/a"), *uri("b"), true, nullptr),
                 CMethodNotImplementedError);
    EXPECT_THROW(fileSystem->copyFile(*uri("a"), *uriOf("mem:/b"), true, nullptr),
                 CMethodNotImplementedError);
    // None of the refused copies may have created "b".
    EXPECT_EQ(listBelow(), Strings{"a"});
}

// Walks through failures that the system reports, with one message format for them all: both URIs
// and then the reason in brackets.
TEST_F(LocalFileSystemTest, CopyFailuresNameBothFilesAndKeepTheDestination) {
    write("a", "new");
    write("b", "old");
    write("ro", "read-only");
    ::chmod(at("ro").c_str(), 0444);
    makeFolder("dir");
    // The overwrite flag does not lift the protection of a read-only file. For the system,
    // renaming over such a file needs write permission only in its folder, so a copy that ends in
    // a rename has to look at the file's own mode to give "Permission denied".
    const struct {
        const char* source;
        const char* destination;
        bool overwrite;
        const char* reason;
    } cases[] = {
        {"a", "b", false, "File exists"},
        {"missing", "b", true, "No such file or directory"},
        {"a", "nowhere/b", true, "No such file or directory"},
        {"a", "ro", true, "Permission denied"},
        {"a", "dir", true, "Is a directory"},
        {"dir", "c", true, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.destination);
        EXPECT_EQ(messageOf([&] {
                      fileSystem->copyFile(*uri(c.source), *uri(c.destination), c.overwrite,
                                           nullptr);
                  }),
                  "Error copying file '" + text(c.source) + "' to '" + text(c.destination) + "' (" +
                      c.reason + ").");
    }
    // Repeats the first row to check the error type, since messageOf() compares only the text.
    EXPECT_THROW(fileSystem->copyFile(*uri("a"), *uri("b"), false, nullptr), CFileError);
    // By now "b" has been the destination of three failed copies and still has its old content.
    EXPECT_EQ(read("b"), "old");
    EXPECT_EQ(read("ro"), "read-only");
    // Neither "nowhere" nor "c" may appear: a failed copy makes no parent folders and no
    // destination.
    EXPECT_EQ(listBelow(), (Strings{"a", "b", "dir/", "ro"}));
    // The same two files with the flag set. Success here shows that the earlier "File exists" came
    // from the flag alone.
    fileSystem->copyFile(*uri("a"), *uri("b"), true, nullptr);
    EXPECT_EQ(read("b"), "new");
}

// A listener that stops the copy must not leave half a file behind, nor touch the old one.
TEST_F(LocalFileSystemTest, ACancelledCopyIsReportedAndLeavesNoPartialFile) {
    write("big", std::string(10 * 1024 * 1024, 'n'));
    write("dest", "old");
    // One destination exists and the other does not. The first must keep its content, the second
    // must not come into being.
    for (const char* destination : {"dest", "fresh"}) {
        SCOPED_TRACE(destination);
        const P<CProgress> stop =
            newObject<CProgress>([](std::int64_t, std::int64_t) { return false; });
        EXPECT_THROW(fileSystem->copyFile(*uri("big"), *uri(destination), true, stop.get()),
                     CCopyCancelledError);
        // After the first false no further progress is reported. The listener is new in each
        // round, so the count starts at zero.
        EXPECT_EQ(stop->calls.size(), 1u);
        EXPECT_EQ(read("dest"), "old");
        // The same list holds in both rounds, which rules out "fresh" as well as a leftover
        // temporary file.
        EXPECT_EQ(listBelow(), (Strings{"big", "dest"}));
    }
}

// --- Renaming --------------------------------------------------------------------------------

TEST_F(LocalFileSystemTest, RenamesReplaceFilesButNeverFolders) {
    write("a", "a");
    write("b", "b");
    write("d1/x", "x");
    write("d2/y", "y");
    makeFolder("empty");
    // There is no overwrite flag here: an existing file at the destination is replaced silently.
    fileSystem->rename(*uri("a"), *uri("b"));
    EXPECT_EQ(read("b"), "a");
    EXPECT_FALSE(exists("a"));
    EXPECT_THROW(fileSystem->rename(*uri("d1/"), *uri("d2/")), CError);
    // The system's own rename() would replace an empty folder, so this refusal needs a check
    // before that call.
    EXPECT_THROW(fileSystem->rename(*uri("d1/"), *uri("empty/")), CError);
    EXPECT_THROW(fileSystem->rename(*uri("b"), *uri("empty")), CError);
    // The destination does not exist, so the folder moves along with its content.
    fileSystem->rename(*uri("d1/"), *uri("d3/"));
    EXPECT_EQ(read("d3/x"), "x");
    EXPECT_THROW(fileSystem->rename(*uri("gone"), *uri("c")), CFileNotFoundError);
    // The source is a good local file. A foreign destination is enough for the refusal.
    EXPECT_THROW(fileSystem->rename(*uri("b"), *uriOf("ftp://h/b")), CMethodNotImplementedError);
}

// --- Deleting ----------------------------------------------------------------------------------

TEST_F(LocalFileSystemTest, DeletesFilesAndFoldersOrTellsTheyWereNotThere) {
    write("ro.txt", "x");
    ::chmod(at("ro.txt").c_str(), 0444);
    write("full/a", "a");
    makeFolder("empty");
    // The system asks for write permission in the containing folder, not on the file, so a
    // read-only file can go.
    EXPECT_TRUE(fileSystem->deleteFile(*uri("ro.txt"), false));
    EXPECT_FALSE(exists("ro.txt"));
    // False means that there was nothing to delete. The lines below extend this to a missing
    // parent folder, a foreign scheme and an empty URI, none of which throws.
    EXPECT_FALSE(fileSystem->deleteFile(*uri("ro.txt"), false));
    EXPECT_FALSE(fileSystem->deleteFile(*uri("nowhere/x"), false));
    EXPECT_FALSE(fileSystem->deleteFile(*uriOf("ftp://host/x"), false));
    EXPECT_FALSE(fileSystem->deleteFile(CURI(), false));
    EXPECT_FALSE(fileSystem->deleteFolder(*uriOf("ftp://host/x/"), true));

    EXPECT_TRUE(fileSystem->deleteFolder(*uri("empty/"), false));
    EXPECT_FALSE(fileSystem->deleteFolder(*uri("empty/"), false));
    // Existing things that cannot be deleted raise an error instead of returning false. A folder
    // with content is one of them, and "full/a" must survive for the checks that follow.
    EXPECT_EQ(messageOf([&] { fileSystem->deleteFolder(*uri("full/"), false); }),
              "Error deleting the folder '" + at("full") + "/' (Directory not empty).");
    EXPECT_EQ(messageOf([&] { fileSystem->deleteFolder(*uri("full/a"), false); }),
              "Error deleting the folder '" + at("full/a") + "' (The folder name is not valid.).");
    // The trailing "/" makes this a folder URI, and deleteFile() refuses it with its own wording
    // of the message.
    EXPECT_EQ(messageOf([&] { fileSystem->deleteFile(*uri("full/"), false); }),
              "Error deleting the file '" + at("full") + "/' (Is a directory).");
    // A URI without a scheme is a path.
    EXPECT_TRUE(fileSystem->deleteFile(CURI(String::fromUTF8Bytes(at("full/a"))), false));
}

TEST_F(LocalFileSystemTest, DeletesATreeDepthFirstWithoutFollowingLinks) {
    // Lies beside the tree and is reached from it only through links. If the deletion followed one
    // of them, this file would be gone.
    write("outside/keep.txt", "keep");
    write("tree/a.txt", "a");
    // The folder of this file becomes 0555 below. Ordinary users cannot remove entries from such a
    // folder, so the deletion has to change its mode before it can empty it.
    write("tree/sub/deeper/b.txt", "b");
    write("tree/sub/.hidden", "h");
    ::chmod(at("tree/sub/deeper/b.txt").c_str(), 0444);
    ::chmod(at("tree/sub/deeper").c_str(), 0555);
    ASSERT_EQ(::symlink(at("outside").c_str(), at("tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(at("outside/keep.txt").c_str(), at("tree/file-link").c_str()), 0);
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*uri("tree/"), false));
    // The tree is gone with its hidden file and both links, and the targets of the links are still
    // there.
    EXPECT_EQ(listBelow(), (Strings{"outside/", "outside/keep.txt"}));
    EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*uri("tree/"), false));

    // A link given as the folder goes as a link.
    ASSERT_EQ(::symlink(at("outside").c_str(), at("alias").c_str()), 0);
    // With its trailing "/" the path leads the system to the link's target. The list below shows
    // that only the link itself was removed and "outside" kept its file.
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*uri("alias/"), false));
    EXPECT_EQ(listBelow(), (Strings{"outside/", "outside/keep.txt"}));
    EXPECT_EQ(messageOf([&] { fileSystem->deleteNonEmptyFolder(*uri("outside/keep.txt"), false); }),
              "Error deleting the folder '" + at("outside/keep.txt") +
                  "' (The folder name is not valid.).");
}

// --- Creating folders --------------------------------------------------------------------------

TEST_F(LocalFileSystemTest, CreatesFoldersWithTheirParents) {
    write("file", "x");
    EXPECT_TRUE(fileSystem->createFolder(*uri("a/b/c/"), false));
    EXPECT_EQ(listBelow(), (Strings{"a/", "a/b/", "a/b/c/", "file"}));
    // Without the strict flag an existing folder counts as success, so the call can be repeated.
    EXPECT_TRUE(fileSystem->createFolder(*uri("a/b/c/"), false));
    EXPECT_TRUE(fileSystem->createFolder(*uri("a/b/d"), true)) << "the '/' is added";
    EXPECT_TRUE(exists("a/b/d"));
    // The root exists already and has no parent that could be made.
    EXPECT_TRUE(fileSystem->createFolder(*uriOf("file:///"), false));

    const std::string folderExists =
        "Error creating the folder '" + text("a/b/c/") + "' (File exists).";
    // With the strict flag the same existing folder is an error.
    EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*uri("a/b/c/"), true); }), folderExists);
    // A missing "/" is forgiven for "a/b/d", which did not exist, but here a file already has the
    // name. That is an error even without the strict flag.
    EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*uri("file"), false); }),
              "Error creating the folder '" + text("file") + "' - given uri is not a folder.");
    // Below a file nothing can be made: false, or the error when strict.
    EXPECT_FALSE(fileSystem->createFolder(*uri("file/sub/"), false));
    // The system's mkdir() reports "Not a directory" below a file, yet the expected text here is
    // the one for a missing parent.
    EXPECT_EQ(messageOf([&] { fileSystem->createFolder(*uri("file/sub/"), true); }),
              "Error creating the folder '" + text("file/sub/") + "' (No such file or directory).");
}

// --- Volume listeners --------------------------------------------------------------------------

class CVolumeLog : public CObject, public IFileSystemVolumeListener {
public:
    // Both listeners in the test write to one list, which makes the order between them visible.
    // The list is held by reference and has to outlive them.
    CVolumeLog(std::string name, Strings& log) : m_name(std::move(name)), m_log(log) {}
    void onVolumeAdded(IFileSystem* fileSystem, const IURI& uri) override {
        m_log.push_back(m_name + " added " + uri.toString().toStdString());
    }
    void onVolumeRemoved(IFileSystem* fileSystem, const IURI& uri) override {
        m_log.push_back(m_name + " removed " + uri.toString().toStdString());
    }

private:
    std::string m_name;
    Strings& m_log;
};

TEST_F(LocalFileSystemTest, TellsVolumeListenersTheLastAddedFirst) {
    Strings log;
    // Nobody is listening yet. The call has to pass quietly, and nothing of it may turn up in the
    // log later.
    fileSystem->notifyVolumeListeners(String("/media/a"), true);
    const P<CVolumeLog> first = newObject<CVolumeLog>("first", log);
    const P<CVolumeLog> second = newObject<CVolumeLog>("second", log);
    // The two ways of adding differ in ownership. The plain one leaves the reference count at 1,
    // so the caller must keep the listener alive until it is removed. The owned one takes a
    // reference and brings the count to 2.
    fileSystem->addVolumeListener(first.get());
    fileSystem->addOwnedVolumeListener(second.get());
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 2);
    fileSystem->notifyVolumeListeners(String("/media/usb stick/"), true);
    // An empty or null root reaches no listener, so these two calls leave no line in the log.
    fileSystem->notifyVolumeListeners(String(""), false);
    fileSystem->notifyVolumeListeners(String(null), false);
    // Removing an owned listener gives its reference back, hence the count of 1 below.
    fileSystem->removeVolumeListener(second.get());
    EXPECT_EQ(second->getRefCount(), 1);
    fileSystem->notifyVolumeListeners(String("/media/cd/"), false);
    // Two lines for the first volume, with the later listener in front and the space written as
    // %20, and one for the last, when only "first" was still registered.
    EXPECT_EQ(log, (Strings{"second added file:///media/usb%20stick/",
                            "first added file:///media/usb%20stick/",
                            "first removed file:///media/cd/"}));
    // The file system belongs to the fixture and outlives this local listener, of which it holds
    // no reference, so it has to be taken out before the test ends.
    fileSystem->removeVolumeListener(first.get());
}

// --- The process-wide manager ----------------------------------------------------------------

TEST(LocalFileSystemManager, TheProcessWideManagerServesLocalFiles) {
    // Uses no fixture folder, only /tmp, which has to exist for folderExists() below.
    const P<IFileSystemManager> manager = getFileSystemManager();
    ASSERT_TRUE(manager);
    EXPECT_NE(dynamic_cast<CFileSystemManager*>(manager.get()), nullptr);
    EXPECT_TRUE(manager->isUriSupported(*uriOf("file:///tmp/")));
    EXPECT_TRUE(manager->folderExists(*uriOf("file:///tmp/")));
    // The manager passes on the same single root that a CFileSystem of its own gives.
    EXPECT_EQ(textsOf(manager->getRootUris()), Strings{"shellid:/"});
}

}  // namespace
}  // namespace vanto::win32
