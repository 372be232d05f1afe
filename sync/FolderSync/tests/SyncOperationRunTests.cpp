/*
 * Runs single sync operations for real and checks the result code, the progress reports and what
 * is left on disk. The codes are 0 for done, 1 for failed, 2 for stopped by the listener, 3 for an
 * invalid source, 4 for too little space and 5 for a missing volume. One fixture works in a fresh
 * local folder; the other registers a file system in memory whose volume, free space and failures
 * the test controls. The last two tests cover the operation object and the listener that passes
 * copy progress on.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/SyncOperationCopyFileProgressListener.h"
#include "sync/FolderSync/SyncOperationRun.h"
#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/tests/MemoryFileSystem.h"

namespace {

using FolderSync::runSyncOperation;
using vanto::IURI;
using vanto::P;
using vanto::String;
namespace Kind = FolderSync::SyncOperationType;

// The parser hands its result back through the first argument, which starts out null.
P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String::fromUTF8Bytes(text));
    return uri;
}

// Records every progress call as "done/total" and answers with the given rule.
class CRecordingListener : public vanto::CObject,
                           public FolderSync::ISyncOperationProgressListener {
public:
    // Without a rule the stored function is empty, and onProgress then lets each operation go on.
    explicit CRecordingListener(std::function<bool(std::int64_t, std::int64_t)> answer = nullptr)
        : m_answer(std::move(answer)) {}

    // The call is noted before the rule is asked, so the report that stops an operation is in the
    // list as well.
    bool onProgress(std::int64_t done, std::int64_t total) override {
        calls.push_back(std::to_string(done) + "/" + std::to_string(total));
        return !m_answer || m_answer(done, total);
    }

    std::vector<std::string> calls;

private:
    std::function<bool(std::int64_t, std::int64_t)> m_answer;
};

// Reads in binary mode so that bytes are compared unchanged. A missing file gives an empty text,
// the same as an empty file, so tests that care about the difference ask for existence separately.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary: it empties an existing file, writes, and is closed at the end of the
// statement, so the next line already finds the whole content on disk.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. Names
// with a leading dot are included, which lets a leftover temporary file show up.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh local folder for each test.
class SyncOperationRunLocal : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/sync-run-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::string path(const std::string& relative) const { return m_root + "/" + relative; }
    P<IURI> uri(const std::string& relative) const { return uriOf("file://" + path(relative)); }

    std::string m_root;
};

TEST_F(SyncOperationRunLocal, NoOpAndUnknownKindsTouchNothing) {
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    // NoOp succeeds even without a source, whereas a copy without one is invalid.
    EXPECT_EQ(runSyncOperation(Kind::NoOp, nullptr, nullptr, listener.get()), 0);
    EXPECT_EQ(runSyncOperation(Kind::NoOp, uri("a/").get(), nullptr, listener.get()), 0);
    // Another kind is a failure; without a source it is invalid.
    EXPECT_EQ(runSyncOperation(7, uri("a/").get(), nullptr, listener.get()), 1);
    EXPECT_EQ(runSyncOperation(Kind::Copy, nullptr, uri("b").get(), listener.get()), 3);
    EXPECT_EQ(runSyncOperation(Kind::Copy, uriOf("").get(), uri("b").get(), listener.get()), 3);
    // One listener served the calls above, so this single check shows that none of them reported
    // progress.
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_TRUE(namesIn(m_root).empty());
}

TEST_F(SyncOperationRunLocal, FolderOperationsCreateAndDeleteTrees) {
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    // The missing parents a/ and a/b/ are created along with the last folder.
    EXPECT_EQ(runSyncOperation(Kind::CreateFolder, uri("a/b/c/").get(), nullptr, listener.get()),
              0);
    EXPECT_TRUE(std::filesystem::is_directory(path("a/b/c")));
    // Folder work has no byte count: it is reported as one step, once before and once after.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"0/1", "1/1"}));
    // Creating it again succeeds again.
    EXPECT_EQ(runSyncOperation(Kind::CreateFolder, uri("a/b/c/").get(), nullptr, nullptr), 0);

    // Puts a file into the tree so that the deletion has to remove content, not just empty
    // folders.
    writeFile(path("a/b/c/x.txt"), "x");
    // The two reports of the creation would otherwise stand in front of those of the deletion.
    listener->calls.clear();
    EXPECT_EQ(runSyncOperation(Kind::DeleteFolder, uri("a/b/").get(), nullptr, listener.get()), 0);
    EXPECT_FALSE(std::filesystem::exists(path("a/b")));
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"0/1", "1/1"}));
    // A missing folder counts as deleted.
    EXPECT_EQ(runSyncOperation(Kind::DeleteFolder, uri("a/b/").get(), nullptr, nullptr), 0);
}

TEST_F(SyncOperationRunLocal, WrongFormsAreInvalidOrFailedWithoutAnyProgress) {
    writeFile(path("file.txt"), "data");
    std::filesystem::create_directory(path("folder"));
    struct Case {
        const char* what;
        std::int32_t kind;
        P<IURI> source;
        P<IURI> destination;
        std::int32_t expected;
    };
    // A source whose form does not fit the kind gives 3: a file URI for folder work, or a folder
    // URI for a copy or delete. An unusable destination, a missing source file or a missing target
    // folder gives 1.
    const Case cases[] = {
        {"create folder from a file URI", Kind::CreateFolder, uri("new"), nullptr, 3},
        {"delete folder of a file URI", Kind::DeleteFolder, uri("file.txt"), nullptr, 3},
        {"copy of a folder", Kind::Copy, uri("folder/"), uri("copy.txt"), 3},
        {"delete of a folder URI", Kind::Delete, uri("folder/"), nullptr, 3},
        {"copy without destination", Kind::Copy, uri("file.txt"), nullptr, 1},
        {"copy onto a folder URI", Kind::Copy, uri("file.txt"), uri("folder/"), 1},
        {"copy of a missing source", Kind::Copy, uri("none.txt"), uri("copy.txt"), 1},
        {"copy into a missing folder", Kind::Copy, uri("file.txt"), uri("missing/copy.txt"), 1},
    };
    for (const Case& c : cases) {
        const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
        EXPECT_EQ(runSyncOperation(c.kind, c.source.get(), c.destination.get(), listener.get()),
                  c.expected)
            << c.what;
        // These cases are found out before the first report, so not even "0/1" may appear.
        EXPECT_TRUE(listener->calls.empty()) << c.what;
    }
    // Neither "new", "copy.txt" nor "missing" may have been created, and the file named in the
    // folder deletion must still be there.
    EXPECT_EQ(namesIn(m_root), (std::vector<std::string>{"file.txt", "folder"}));
    EXPECT_EQ(readFile(path("file.txt")), "data");
}

TEST_F(SyncOperationRunLocal, CopyReportsBytesKeepsTimesAndNeverReportsTheEnd) {
    // This is 3145745 bytes. The odd 17 bytes keep the size from being a whole number of
    // megabytes, so the final count has to include a partial piece.
    const std::string content(3 * 1024 * 1024 + 17, 'q');
    writeFile(path("song.mp3"), content);
    std::filesystem::create_directory(path("out"));
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    EXPECT_EQ(runSyncOperation(Kind::Copy, uri("song.mp3").get(), uri("out/song.mp3").get(),
                               listener.get()),
              0);
    EXPECT_EQ(readFile(path("out/song.mp3")), content);
    ASSERT_GE(listener->calls.size(), 2u);
    // The opening report is the same "0/1" as for other kinds; the following ones count bytes.
    EXPECT_EQ(listener->calls.front(), "0/1");
    const std::string total = std::to_string(content.size());
    // The last report is "3145745/3145745". A copy never sends the "1/1" that ends folder work and
    // deletions, so a listener must not wait for it.
    EXPECT_EQ(listener->calls.back(), total + "/" + total);
    for (const std::string& call : listener->calls) {
        EXPECT_NE(call, "1/1");
    }
    // The copy takes over the modification time of its source.
    EXPECT_EQ(std::filesystem::last_write_time(path("out/song.mp3")),
              std::filesystem::last_write_time(path("song.mp3")));
    // Without a listener the copy replaces an existing file.
    writeFile(path("song.mp3"), "new");
    // The new content is shorter than the old, so bytes left over from the earlier copy would show
    // in the next check.
    EXPECT_EQ(
        runSyncOperation(Kind::Copy, uri("song.mp3").get(), uri("out/song.mp3").get(), nullptr), 0);
    EXPECT_EQ(readFile(path("out/song.mp3")), "new");
}

// A copy stopped while its bytes go, or before, leaves an earlier copy as it was and no
// partial file beside it; a new copy that is stopped leaves nothing.
TEST_F(SyncOperationRunLocal, AnAbortDuringACopyKeepsTheEarlierCopy) {
    const std::string content(9 * 1024 * 1024, 'n');
    writeFile(path("photo.jpg"), content);
    std::filesystem::create_directory(path("out"));
    writeFile(path("out/photo.jpg"), "earlier copy");
    // Kept for comparison after each stop: a partial or temporary file next to the photo would
    // change this list.
    const std::vector<std::string> before = namesIn(path("out"));

    struct Case {
        const char* what;
        std::function<bool(std::int64_t, std::int64_t)> answer;
    };
    // The first rule accepts the opening "0/1" because 0 is below 2, and then refuses the first
    // report of two or more bytes. The second rule already refuses "0/1", before any data is
    // copied.
    const Case cases[] = {
        {"stop after the first piece", [](std::int64_t done, std::int64_t) { return done < 2; }},
        {"stop before the copy", [](std::int64_t, std::int64_t) { return false; }},
    };
    for (const Case& c : cases) {
        const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>(c.answer);
        EXPECT_EQ(runSyncOperation(Kind::Copy, uri("photo.jpg").get(), uri("out/photo.jpg").get(),
                                   listener.get()),
                  2)
            << c.what;
        EXPECT_EQ(readFile(path("out/photo.jpg")), "earlier copy") << c.what;
        EXPECT_EQ(namesIn(path("out")), before) << c.what;
    }

    // Here no earlier copy exists, so the stopped copy must leave no file under the new name.
    const P<CRecordingListener> stopper = vanto::newObject<CRecordingListener>(
        [](std::int64_t done, std::int64_t) { return done < 2; });
    EXPECT_EQ(runSyncOperation(Kind::Copy, uri("photo.jpg").get(), uri("out/new.jpg").get(),
                               stopper.get()),
              2);
    EXPECT_EQ(namesIn(path("out")), before);
}

TEST_F(SyncOperationRunLocal, DeleteRemovesTheFileAndAnAbsentFileCountsAsDeleted) {
    writeFile(path("old.txt"), "old");
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    EXPECT_EQ(runSyncOperation(Kind::Delete, uri("old.txt").get(), nullptr, listener.get()), 0);
    EXPECT_FALSE(std::filesystem::exists(path("old.txt")));
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"0/1", "1/1"}));
    // The file went with the first call, and deleting it again still counts as done.
    EXPECT_EQ(runSyncOperation(Kind::Delete, uri("old.txt").get(), nullptr, nullptr), 0);

    // A listener that stops after the work leaves the change made and reports the abort.
    writeFile(path("old.txt"), "old");
    // Accepts "0/1" and refuses "1/1", which is only sent once the file is gone.
    const P<CRecordingListener> late = vanto::newObject<CRecordingListener>(
        [](std::int64_t done, std::int64_t) { return done == 0; });
    // Result 2 therefore does not mean that nothing was changed.
    EXPECT_EQ(runSyncOperation(Kind::Delete, uri("old.txt").get(), nullptr, late.get()), 2);
    EXPECT_FALSE(std::filesystem::exists(path("old.txt")));
}

TEST_F(SyncOperationRunLocal, CopiesIntoOneFolderStillSeeAFolderThatWentAway) {
    // Copies one after the other into the same folder, as a run makes them; what the earlier
    // ones found out must not hide a folder removed or a source gone in between, also when
    // the scan's size of each source comes with it and the source is not looked at first.
    for (const bool sizeKnown : {false, true}) {
        SCOPED_TRACE(sizeKnown ? "with the scan's sizes" : "without sizes");
        // The second round needs a clean start, because the first one leaves in/e behind as a
        // folder and the file could not be written there.
        std::filesystem::remove_all(path("in"));
        std::filesystem::remove_all(path("out"));
        std::filesystem::create_directories(path("in"));
        std::filesystem::create_directories(path("out"));
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            // Each file holds its own one-letter name, so its size is 1, the value the copies pass
            // on when sizes are known.
            writeFile(path(std::string("in/") + name), name);
        }
        // The last argument is the size the scan found, with -1 for unknown. The known size stays
        // 1 even when the source has since gone or changed.
        const auto copy = [&](const std::string& name) {
            return runSyncOperation(Kind::Copy, uri("in/" + name).get(), uri("out/" + name).get(),
                                    nullptr, sizeKnown ? 1 : -1);
        };
        EXPECT_EQ(copy("a"), 0);
        // The copy of "a" has just used this folder. The next copy must notice that it is gone,
        // fail, and not create it again.
        std::filesystem::remove_all(path("out"));
        EXPECT_EQ(copy("b"), 1);
        EXPECT_FALSE(std::filesystem::exists(path("out")));
        std::filesystem::create_directories(path("out"));
        // The earlier failure must not stick either: once the folder is back, the same copy works.
        EXPECT_EQ(copy("b"), 0);
        // With a known size the source is not looked at first, so its absence has to come out
        // during the copy itself.
        std::filesystem::remove(path("in/c"));
        EXPECT_EQ(copy("c"), 1);
        EXPECT_EQ(copy("d"), 0);
        // A source that became a folder is not copied.
        std::filesystem::remove(path("in/e"));
        std::filesystem::create_directories(path("in/e/inner"));
        // The URI has no trailing slash and still has the form of a file, so the result is 1 for a
        // failed copy and not 3 for an invalid source.
        EXPECT_EQ(copy("e"), 1);
        EXPECT_EQ(readFile(path("out/b")), "b");
        EXPECT_EQ(readFile(path("out/d")), "d");
        EXPECT_FALSE(std::filesystem::exists(path("out/c")));
        EXPECT_FALSE(std::filesystem::exists(path("out/e")));
        // Of the five, "a" went with the removed folder, and "c" and "e" were refused.
        EXPECT_EQ(namesIn(path("out")), (std::vector<std::string>{"b", "d"}));
    }
}

// A file system in memory whose volume can go away and whose free space is set by the test.
class CVolumeFileSystem : public vanto::testing::CMemoryFileSystem {
public:
    CVolumeFileSystem() : CMemoryFileSystem("syncvol", "syncvol") { copiesItself = true; }

    // Only the volume lookup asks for this flag; the stored files stay as they are when the volume
    // goes.
    bool present = true;
    // The same figure is reported for each folder and does not shrink as files are copied. The
    // space test also uses -1, which does not hold a copy back.
    std::int64_t freeBytes = 1000;
    // Deletions that do nothing; optionally the device goes meanwhile.
    bool refuseDeletes = false;
    // Has an effect only together with refuseDeletes.
    bool vanishOnDelete = false;
    // Copies that raise a file error.
    bool failCopies = false;

    P<vanto::IFileSystemVolume> getVolume(const IURI& uri) override {
        // A missing volume is signalled by the error for an unsupported URI, not by a null volume.
        if (!present) {
            throw vanto::CURITypeNotSupportedError(&uri);
        }
        return CMemoryFileSystem::getVolume(uri);
    }
    std::int64_t getAvailableSpaceInFolder(const IURI&) override { return freeBytes; }
    bool deleteFile(const IURI& uri, bool undoable) override {
        if (refuseDeletes) {
            // The volume goes before the refusal is returned, so a check made after the failed
            // deletion already finds it missing. With vanishOnDelete off this sets the volume to
            // present.
            present = !vanishOnDelete;
            return false;
        }
        return CMemoryFileSystem::deleteFile(uri, undoable);
    }
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  vanto::ICopyFileProgessListener* listener) override {
        // Raised before the base class is called, so nothing is written to the destination.
        if (failCopies) {
            throw vanto::CFileError(String("device refused the file"));
        }
        CMemoryFileSystem::copyFile(source, destination, overwrite, listener);
    }
};

class SyncOperationRunVolume : public ::testing::Test {
protected:
    void SetUp() override {
        m_fileSystem = vanto::newObject<CVolumeFileSystem>();
        // The manager is shared by the whole process and finds the file system for a URI, so the
        // file system must be added before any syncvol URI is run and taken out again in TearDown.
        vanto::getFileSystemManager()->addFileSystem(m_fileSystem.get());
        m_fileSystem->putFolder("/out/");
    }
    void TearDown() override {
        vanto::getFileSystemManager()->removeFileSystem(m_fileSystem.get());
    }

    P<IURI> uri(const std::string& path) const { return m_fileSystem->uri(path); }

    P<CVolumeFileSystem> m_fileSystem;
};

// The bytes of the file the copy replaces count as free space.
TEST_F(SyncOperationRunVolume, SpaceCheckCountsTheReplacedFile) {
    struct Case {
        std::int64_t freeBytes;
        std::int32_t expected;
    };
    // The source has 10 bytes and the replaced file 8. With 3 free there are 11, enough for the
    // copy; with 1 free there are 9, which gives 4. For -1 a plain sum would be 7 and too small,
    // yet the copy must go ahead, so a negative figure does not count as a shortage.
    for (const Case c : {Case{3, 0}, Case{1, 4}, Case{-1, 0}}) {
        // Both files are written again for each case, since a successful copy has changed the
        // destination.
        m_fileSystem->putFile("/song.mp3", "0123456789");
        m_fileSystem->putFile("/out/song.mp3", "01234567");
        m_fileSystem->freeBytes = c.freeBytes;
        EXPECT_EQ(runSyncOperation(Kind::Copy, uri("/song.mp3").get(), uri("/out/song.mp3").get(),
                                   nullptr),
                  c.expected)
            << c.freeBytes << " free";
        // When space is short the earlier file must be left whole, which means the check comes
        // before anything is overwritten.
        EXPECT_EQ(m_fileSystem->content("/out/song.mp3"),
                  c.expected == 0 ? "0123456789" : "01234567");
    }
}

TEST_F(SyncOperationRunVolume, AVanishedVolumeReadsAsMissing) {
    m_fileSystem->putFile("/a.txt", "a");
    m_fileSystem->present = false;
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    EXPECT_EQ(runSyncOperation(Kind::CreateFolder, uri("/out/x/").get(), nullptr, listener.get()),
              5);
    // Kind 7 gives 1 on a volume that is there; here the missing volume takes precedence.
    EXPECT_EQ(runSyncOperation(7, uri("/out/x/").get(), nullptr, listener.get()), 5);
    EXPECT_TRUE(listener->calls.empty());

    // A local source copied onto the missing device: the destination's volume is missing.
    char pattern[] = "/tmp/sync-vol-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string local = std::string(pattern) + "/a.txt";
    writeFile(local, "a");
    // The source can be read, so the result 5 has to come from looking up the destination's volume
    // as well.
    EXPECT_EQ(runSyncOperation(Kind::Copy, uriOf("file://" + local).get(), uri("/out/a.txt").get(),
                               nullptr),
              5);
    std::filesystem::remove_all(pattern);
}

TEST_F(SyncOperationRunVolume, FailuresAreFailedUnlessTheDeviceWentMeanwhile) {
    m_fileSystem->putFile("/a.txt", "a");
    m_fileSystem->refuseDeletes = true;
    // The volume still answers after the refusal, so this is an ordinary failure.
    EXPECT_EQ(runSyncOperation(Kind::Delete, uri("/a.txt").get(), nullptr, nullptr), 1);
    m_fileSystem->vanishOnDelete = true;
    // The file is still there because the first deletion did nothing. This time the volume goes
    // during the call, and the result changes from 1 to 5.
    EXPECT_EQ(runSyncOperation(Kind::Delete, uri("/a.txt").get(), nullptr, nullptr), 5);

    // The deletion above switched the volume off; left that way, the copy would report 5 and not
    // the failure under test.
    m_fileSystem->present = true;
    m_fileSystem->failCopies = true;
    EXPECT_EQ(runSyncOperation(Kind::Copy, uri("/a.txt").get(), uri("/out/a.txt").get(), nullptr),
              1);
    // The raised file error ends as a result code, and no destination file may remain.
    EXPECT_FALSE(m_fileSystem->has("/out/a.txt"));
}

TEST(SyncOperation, RunsItselfWithItsOwnUris) {
    char pattern[] = "/tmp/sync-op-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    writeFile(root + "/a.txt", "a");
    // A folder operation keeps its folder as the source and has no destination. The URIs passed in
    // are temporaries, so the operation has to keep what it needs for the later run.
    const P<FolderSync::CSyncOperation> create = vanto::newObject<FolderSync::CSyncOperation>(
        uriOf("file://" + root + "/out/").get(), nullptr, Kind::CreateFolder);
    const P<FolderSync::CSyncOperation> copy = vanto::newObject<FolderSync::CSyncOperation>(
        uriOf("file://" + root + "/a.txt").get(), uriOf("file://" + root + "/out/a.txt").get(),
        Kind::Copy);
    EXPECT_EQ(copy->run(nullptr), 1);  // its folder is not there yet
    EXPECT_EQ(create->run(nullptr), 0);
    // The same object runs a second time: its earlier failure is not remembered, and the folder
    // now exists.
    EXPECT_EQ(copy->run(nullptr), 0);
    EXPECT_EQ(readFile(root + "/out/a.txt"), "a");
    std::filesystem::remove_all(root);
}

TEST(SyncOperationCopyFileProgressListener, PassesProgressOnAndRemembersAStop) {
    // With no listener behind it, the bridge lets the copy go on and reports no stop.
    const P<FolderSync::CSyncOperationCopyFileProgressListener> alone =
        vanto::newObject<FolderSync::CSyncOperationCopyFileProgressListener>(nullptr);
    EXPECT_TRUE(alone->onProgress(5, 10));
    EXPECT_FALSE(alone->isAborted());

    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>(
        [](std::int64_t done, std::int64_t) { return done < 8; });
    const P<FolderSync::CSyncOperationCopyFileProgressListener> bridge =
        vanto::newObject<FolderSync::CSyncOperationCopyFileProgressListener>(listener.get());
    // The rule allows less than 8, so 4 of 10 passes and 8 of 10 stops. The answer goes back to
    // the caller and is also kept for isAborted.
    EXPECT_TRUE(bridge->onProgress(4, 10));
    EXPECT_FALSE(bridge->isAborted());
    EXPECT_FALSE(bridge->onProgress(8, 10));
    EXPECT_TRUE(bridge->isAborted());
    // Both numbers reach the listener unchanged, including those of the call that was refused.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"4/10", "8/10"}));
}

}  // namespace
