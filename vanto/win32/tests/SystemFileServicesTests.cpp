/*
 * Checks how the system object moves, creates, deletes and copies files, working on real files in
 * a test folder. The move and creation tests look at the listing of a folder as well as at
 * contents, so a temporary item left behind fails them. For copies from foreign sources, a small
 * file system over memory files is registered with the file system manager, and the copy finds its
 * source there by URI. The copy loop is also run by itself against a stream that stalls, to reach
 * its time limit without a real device.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/tests/MemoryFileFactory.h"
#include "vanto/win32/LocalCopyLoop.h"
#include "vanto/win32/System.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;
using testing::textOf;
using testing::uriOf;

// Gives each test a new system object, since the test framework builds a fixture per test.
// Temporary files recorded by one test are therefore unknown to the next.
class SystemFileServicesTest : public testing::TemporaryFolderTest {
protected:
    void TearDown() override {
        // The reference is dropped before the base class cleans up, so the system does not outlive
        // the set-up it was used in.
        system = nullptr;
        TemporaryFolderTest::TearDown();
    }
    // The entries of a folder of the test folder, hidden ones too, sorted.
    std::vector<std::string> entries(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(at(relative))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    P<CSystem> system = newObject<CSystem>();
};

// Records each report as "position/total" and returns true, so it never asks for a stop.
class CProgressLog : public CObject, public ICopyFileProgessListener {
public:
    bool onProgress(std::int64_t position, std::int64_t total) override {
        calls.push_back(std::to_string(position) + "/" + std::to_string(total));
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(SystemFileServicesTest, MovingAFileOverAnotherReplacesItOnlyWithOverwrite) {
    write("a.txt", "new content");
    write("b.txt", "old");
    try {
        // Caught by hand because EXPECT_THROW cannot look at the message, which must name both
        // URIs. ADD_FAILURE covers the case that nothing is thrown.
        system->moveFile(*uri("a.txt"), *uri("b.txt"), false);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error moving file '" + textOf(uri("a.txt")) +
                                                        "' to '" + textOf(uri("b.txt")) + "'.");
    }
    EXPECT_EQ(read("a.txt"), "new content");
    EXPECT_EQ(read("b.txt"), "old");

    const P<CProgressLog> progress = newObject<CProgressLog>();
    system->moveFile(*uri("a.txt"), *uri("b.txt"), true, progress.get());
    EXPECT_EQ(read("b.txt"), "new content");
    EXPECT_FALSE(exists("a.txt"));
    // The text has 11 bytes. A move within one file system reports the start and the end and no
    // steps between.
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"0/11", "11/11"}));
    EXPECT_EQ(entries(""), std::vector<std::string>{"b.txt"});

    // The move above took a.txt away, so the source is missing now. Overwrite does not excuse
    // that.
    EXPECT_THROW(system->moveFile(*uri("a.txt"), *uri("c.txt"), true), CFileNotFoundError);
}

TEST_F(SystemFileServicesTest, AFailedOverwritingMoveKeepsTheTarget) {
    makeFolder("dir");
    write("keep.txt", "precious");
    // A folder cannot take a file's place by a file move.
    EXPECT_THROW(system->moveFile(*uri("dir"), *uri("keep.txt"), true), CFileError);
    EXPECT_EQ(read("keep.txt"), "precious");
    // A folder cannot move into a folder inside itself; the tree there stays whole.
    write("src/inner/keep.txt", "precious too");
    EXPECT_THROW(system->moveFolder(*uri("src/"), *uri("src/inner/"), true), CFileError);
    EXPECT_EQ(read("src/inner/keep.txt"), "precious too");
    EXPECT_EQ(entries("src"), std::vector<std::string>{"inner"});
}

TEST_F(SystemFileServicesTest, MovingAFolderOverAnotherReplacesTheWholeTree) {
    write("src/one.txt", "1");
    write("src/sub/two.txt", "2");
    write("dst/old.txt", "old");
    makeFolder("empty");
    EXPECT_THROW(system->moveFolder(*uri("src/"), *uri("dst/"), false), CFileError);
    // An empty target is refused as well. A plain POSIX rename would replace an empty folder
    // without complaint, so the move has to check for the target itself.
    EXPECT_THROW(system->moveFolder(*uri("src/"), *uri("empty/"), false), CFileError);
    EXPECT_EQ(read("dst/old.txt"), "old");

    system->moveFolder(*uri("src/"), *uri("dst/"), true);
    EXPECT_EQ(read("dst/one.txt"), "1");
    EXPECT_EQ(read("dst/sub/two.txt"), "2");
    EXPECT_FALSE(exists("dst/old.txt"));
    EXPECT_EQ(entries(""), (std::vector<std::string>{"dst", "empty"}));  // nothing left aside

    system->moveFolder(*uri("dst/"), *uri("moved/"), false);
    EXPECT_EQ(read("moved/sub/two.txt"), "2");
    try {
        // The target exists and overwrite is allowed, so the missing source is the sole reason for
        // the error.
        system->moveFolder(*uri("nowhere/"), *uri("moved/"), true);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error moving folder '" +
                                                        textOf(uri("nowhere/")) + "' to '" +
                                                        textOf(uri("moved/")) + "'.");
    }
}

TEST_F(SystemFileServicesTest, MovesAFileBetweenFileSystems) {
    struct stat shm {};
    struct stat here {};
    // A rename cannot cross file systems, so the move has to copy and then delete. With equal
    // device numbers a plain rename would do and the test would prove nothing, hence the skip.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(root.c_str(), &here) != 0 ||
        shm.st_dev == here.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    // The process id keeps test runs at the same time from sharing a source file, as /dev/shm is
    // common to all of them.
    const std::string source = "/dev/shm/tw_sysfiles_move_" + std::to_string(::getpid());
    std::ofstream(source) << "travelling";
    write("target.txt", "old");
    system->moveFile(*uriOfNativePath(String::fromUTF8(source.c_str())), *uri("target.txt"), true);
    EXPECT_EQ(read("target.txt"), "travelling");
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(entries(""), std::vector<std::string>{"target.txt"});
}

TEST_F(SystemFileServicesTest, UniqueFilesAndFoldersHaveHexNames) {
    // Neither made nor made/later exists yet, so creating the file has to create both folders. The
    // unique folder below then relies on made being there.
    const P<IURI> file =
        system->createUniqueFile(*uri("made/later/"), String("img"), String(".bin"));
    const std::string name = file->getName().toStdString();
    EXPECT_TRUE(std::regex_match(name, std::regex("img[0-9A-F]{8}\\.bin"))) << name;
    EXPECT_EQ(textOf(file), textOf(uri("made/later/" + name)));
    EXPECT_EQ(read("made/later/" + name), "");

    const P<IURI> folder = system->createUniqueFolder(*uri("made/"), String("d-"), String(""));
    EXPECT_TRUE(folder->isFolder());
    EXPECT_TRUE(std::regex_match(folder->getName().toStdString(), std::regex("d-[0-9A-F]{8}")));
    EXPECT_TRUE(system->folderExists(*folder));
    // Unlike files, folders are not given a missing parent.
    EXPECT_THROW(system->createUniqueFolder(*uri("missing/"), String("x"), String("")),
                 CFileNotFoundError);
}

TEST_F(SystemFileServicesTest, TemporaryFilesAreTheUsersAloneAndGoWhenAsked) {
    testing::ScopedEnvironment environment;
    environment.set("TMPDIR", at("tmp").c_str());
    const P<IURI> first = system->createTempFile(String("tw"), String(".tmp"));
    const P<IURI> second = system->createTempFile(String("tw"), String(".tmp"));
    const P<IURI> folder = system->createUniqueTempFolder(String("twd"), String(""));
    EXPECT_EQ(textOf(first->getFolderURI()), textOf(uri("tmp/")));
    struct stat status {};
    ASSERT_EQ(::stat(system->getLocalPath(*first, false).toStdString().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(system->getLocalPath(*folder, false).toStdString().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Removed behind the system's back, so deleteTempFiles meets a recorded file that no longer
    // exists and must carry on without an error.
    std::filesystem::remove(system->getLocalPath(*second, false).toStdString());
    system->deleteTempFiles();
    EXPECT_FALSE(system->fileExists(*first));
    EXPECT_TRUE(system->folderExists(*folder));  // temporary folders are not recorded
    system->deleteTempFiles();                   // nothing left to do
}

TEST_F(SystemFileServicesTest, ExistenceAndSizeOfLocalFiles) {
    write("f.txt", "12345");
    makeFolder("d");
    EXPECT_TRUE(system->fileExists(*uri("f.txt")));
    // The same item is asked for both ways: "d" is a folder with or without the final slash and is
    // never a file.
    EXPECT_FALSE(system->fileExists(*uri("d")));
    EXPECT_FALSE(system->fileExists(*uri("none.txt")));
    EXPECT_TRUE(system->folderExists(*uri("d/")));
    EXPECT_TRUE(system->folderExists(*uri("d")));
    EXPECT_TRUE(system->folderExists(*uriOf("file:///")));
    EXPECT_FALSE(system->folderExists(*uri("f.txt")));
    EXPECT_EQ(system->getFileSize(*uri("f.txt")), 5u);
    EXPECT_THROW(system->getFileSize(*uri("none.txt")), CFileNotFoundError);
    // A URI that names nothing makes the delete methods return false, where getFileSize above
    // throws for a missing file.
    const P<IURI> empty = newObject<CURI>();
    EXPECT_FALSE(system->deleteFile(*empty));
    EXPECT_FALSE(system->deleteFolder(*empty));
    EXPECT_FALSE(system->deleteNonEmptyFolder(*empty));
    EXPECT_FALSE(system->deleteFileUndoable(*empty));
    EXPECT_FALSE(system->deleteFolderUndoable(*empty));
    EXPECT_TRUE(system->deleteFile(*uri("f.txt")));
    EXPECT_FALSE(exists("f.txt"));
}

// A file system of "memfile" URIs whose items are the files of a memory file factory.
class CMemoryFileObjects : public CObject, public IFileSystem {
public:
    explicit CMemoryFileObjects(P<test::CMemoryFileFactory> files) : m_files(std::move(files)) {}

    // Claims the memfile scheme and no other, so file URIs stay with the file systems that already
    // handle them. Apart from this and createFileObject, the methods are stubs that return null,
    // false or zero.
    bool isUriSupported(const IURI& uri) override { return uri.isScheme(String("memfile")); }
    // Defined further down, because it creates a CMemoryFileObject and needs that class to be
    // complete.
    P<IFileObject> createFileObject(const IURI& uri) override;
    bool isVolumeId(const String&) override { return false; }
    P<IFileSystemVolume> getVolume(const IURI&) override { return nullptr; }
    P<IFileSystemVolume> getVolumeById(const String&) override { return nullptr; }
    P<IConstEnum> getVolumeIds(const String&) override { return nullptr; }
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const IURI&) override { return 0; }
    P<IConstEnum> getRootUris() override { return nullptr; }
    P<IConstEnum> getPathUris(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> createFolderContentsCursor(const IURI&, const String&) override {
        return nullptr;
    }
    P<IFileObjectCursor> createFolderContentsCursor(const IURI&) override { return nullptr; }
    bool isVirtualUri(const IURI&) override { return false; }
    P<IURI> getIconUri() override { return nullptr; }
    P<IStreamFactory> createStreamFactory(const IURI&) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override { return nullptr; }
    bool deleteFile(const IURI&, bool) override { return false; }
    bool deleteFolder(const IURI&, bool) override { return false; }
    bool deleteNonEmptyFolder(const IURI&, bool) override { return false; }
    bool createFolder(const IURI&, bool) override { return false; }

private:
    P<test::CMemoryFileFactory> m_files;
};

// A memory file as a file object; only its name and size matter here.
class CMemoryFileObject : public CObject, public IFileObject {
public:
    CMemoryFileObject(P<IURI> uri, std::int64_t size) : m_uri(std::move(uri)), m_size(size) {}
    std::int32_t getType() override { return 0; }
    bool isFile() override { return true; }
    bool isFolder() override { return false; }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return false; }
    String getName() override { return m_uri->getName(); }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return 0; }
    std::int64_t getModifiedTimeMicros() override { return 0; }
    std::int64_t getCreatedTimeMicros() override { return 0; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_uri; }
    P<IURI> getIconUri(bool) override { return nullptr; }
    String getTypeName() override { return String(null); }

private:
    P<IURI> m_uri;
    std::int64_t m_size;
};

// Looks the file up by the full text of its URI, which must equal the text given to putFile. An
// unknown URI throws, and the object gets a clone because the URI passed in belongs to the caller.
P<IFileObject> CMemoryFileObjects::createFileObject(const IURI& uri) {
    const auto found = m_files->files.find(uri.toString().toStdString());
    if (found == m_files->files.end()) {
        throw CFileNotFoundError(&uri);
    }
    return newObject<CMemoryFileObject>(uri.clone(), found->second->getSize());
}

// Records each report with the target's name and can cancel the copy at a chosen one. It is not
// reference counted, so a test keeps it on the stack and passes its address.
class CCopyLog : public ICopyLocalProgessListener {
public:
    explicit CCopyLog(int cancelAt = -1) : m_cancelAt(cancelAt) {}
    bool onCopyLocalProgress(const IURI& target, std::uint64_t bytesRead,
                             std::uint64_t totalBytes) override {
        calls.push_back(target.getName().toStdString() + " " + std::to_string(bytesRead) + "/" +
                        std::to_string(totalBytes));
        // The count includes the report just added, so cancelAt counts from 1. With 2, the first
        // report returns true and the second false; the default of -1 is never reached.
        return static_cast<int>(calls.size()) != m_cancelAt;
    }
    std::vector<std::string> calls;

private:
    int m_cancelAt;
};

class LocalCopyTest : public SystemFileServicesTest {
protected:
    void SetUp() override {
        SystemFileServicesTest::SetUp();
        // Registered by a bare pointer, so TearDown has to take it out again while the fixture
        // still holds the object.
        getFileSystemManager()->addFileSystem(objects.get());
    }
    void TearDown() override {
        getFileSystemManager()->removeFileSystem(objects.get());
        SystemFileServicesTest::TearDown();
    }
    void putFile(const std::string& uriText, const std::string& content) {
        memory.factory->files[uriText] =
            newObject<CMemoryBlock>(static_cast<std::int32_t>(content.size()), content.data());
    }

    // Must stay above objects: members are initialised in the order of their declaration, and
    // objects is built from memory.factory.
    test::CRegisteredMemoryFiles memory;
    P<CMemoryFileObjects> objects = newObject<CMemoryFileObjects>(memory.factory);
};

TEST_F(LocalCopyTest, CopiesForeignFilesUnderAFreeName) {
    const std::string big(200000, 'x');
    putFile("memfile:/device/clip:1.mp4", big);
    // The file elsewhere.txt was never written. A local URI comes back as it is, without a look at
    // the disk and without creating the target folder.
    const P<IURI> local = system->copyLocalFile(*uri("copies/"), *uri("elsewhere.txt"), nullptr);
    EXPECT_EQ(textOf(local), textOf(uri("elsewhere.txt")));  // a local file is itself
    EXPECT_FALSE(exists("copies"));

    CCopyLog log;
    // The colon in the source name becomes an underscore, giving clip_1.mp4. The 200000 bytes
    // arrive in three blocks of 65535, which make 196605, and a last one of 3395, with a report
    // after each.
    const P<IURI> first =
        system->copyLocalFile(*uri("copies/"), *uriOf("memfile:/device/clip:1.mp4"), &log);
    EXPECT_EQ(textOf(first), textOf(uri("copies/clip_1.mp4")));
    EXPECT_EQ(read("copies/clip_1.mp4"), big);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"clip_1.mp4 65535/200000", "clip_1.mp4 131070/200000",
                                        "clip_1.mp4 196605/200000", "clip_1.mp4 200000/200000"}));

    // clip_1.mp4 is taken by the first copy, so a number of one to five digits goes in before the
    // extension and the earlier copy is not overwritten.
    const P<IURI> second =
        system->copyLocalFile(*uri("copies/"), *uriOf("memfile:/device/clip:1.mp4"), nullptr);
    const std::string name = second->getName().toStdString();
    EXPECT_TRUE(std::regex_match(name, std::regex("clip_1-[0-9]{1,5}\\.mp4"))) << name;
    EXPECT_EQ(read("copies/" + name), big);

    // The file object's not-found error does not reach the caller; a missing source gives null, as
    // a cancelled copy does.
    EXPECT_EQ(system->copyLocalFile(*uri("copies/"), *uriOf("memfile:/device/none"), nullptr),
              nullptr);
}

TEST_F(LocalCopyTest, ACancelledCopyLeavesNoPartialFile) {
    putFile("memfile:/device/song.flac", std::string(300000, 's'));
    CCopyLog log(2);
    // The whole file would need five blocks. The listener stops the copy at the second report,
    // after 131070 of 300000 bytes, so a partial file has been started by then.
    EXPECT_EQ(system->copyLocalFile(*uri("copies/"), *uriOf("memfile:/device/song.flac"), &log),
              nullptr);
    EXPECT_EQ(log.calls.size(), 2u);
    // The listing would throw if the folder were missing, so this also shows that copies stays
    // while the partial file goes.
    EXPECT_TRUE(entries("copies").empty());
}

// A source that stops delivering before its end.
class CStalledStream : public CObject, public IInStream {
public:
    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return 100; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return uriOf("memfile:/stalled"); }
    void readFully(void*, std::int32_t) override { throw CEndOfStreamError(); }
    std::int32_t read(void* buffer, std::int32_t count) override {
        // The first read gives at most 10 bytes and later ones give 0, while the size says 100 and
        // isEndOfStream stays false. To a reader this looks like a slow source and not like a
        // finished one, so waiting is the one way to find out.
        const std::int32_t n = m_position == 0 ? std::min<std::int32_t>(count, 10) : 0;
        std::memset(buffer, 'a', static_cast<std::size_t>(n));
        m_position += n;
        return n;
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t) override { throw CEndOfStreamError(); }
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipImmediate(std::int32_t) override { return 0; }
    bool isEndOfStream() override { return false; }

private:
    std::int64_t m_position = 0;
};

TEST(LocalCopyLoop, ASourceThatStopsBeforeItsEndEndsTheCopyWithAnError) {
    const P<CStalledStream> input = newObject<CStalledStream>();
    const P<CMemoryIOStream> output = newObject<CMemoryIOStream>(newObject<CMemoryBlock>());
    const auto start = std::chrono::steady_clock::now();
    try {
        // The last argument is the patience in milliseconds. The loop has to wait that long for
        // more data before it gives up.
        copyForLocalFile(*input, *output, *uriOf("file:///tmp/x"), nullptr, 600);
        ADD_FAILURE() << "no error";
    } catch (const CStreamError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("memfile:/stalled"), std::string::npos);
    }
    // Checks a lower bound alone, since a busy machine may take longer. The 10 bytes that did
    // arrive stay in the output; the loop does not undo them.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
    EXPECT_EQ(output->getSize(), 10);
}

TEST(LocalCopyLoop, NumberedNamesKeepTheExtension) {
    // The number goes in front of the last dot, so a.tar.gz becomes a.tar-7.gz. Without a dot, or
    // with just a leading one as in .profile, there is no extension and the number goes at the
    // end, and it is not padded with zeros.
    EXPECT_EQ(numberedFileName(String("clip.mp4"), 4711).toStdString(), "clip-4711.mp4");
    EXPECT_EQ(numberedFileName(String("a.tar.gz"), 7).toStdString(), "a.tar-7.gz");
    EXPECT_EQ(numberedFileName(String("README"), 0).toStdString(), "README-0");
    EXPECT_EQ(numberedFileName(String(".profile"), 12).toStdString(), ".profile-12");
}

}  // namespace
}  // namespace vanto::win32
