/*
 * Exercises a manager that spreads file operations over its registered file systems, using memory
 * file systems whose contents, operation log and failures the tests control. A copy goes to the
 * destination's file system, then to the source's, and at last through streams into a temporary
 * file that is renamed into place. Moves build on copying and delete the source only after a
 * complete copy. The rest covers volume events, which the manager passes on under its own name,
 * and its rule of calling file systems and progress listeners without holding its lock. File
 * systems must be registered with the manager and their streams with the stream manager, which are
 * separate steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MemoryFileSystem.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StreamManager.h"

namespace vanto {
namespace {

using testing::CMemoryFileSystem;
using testing::CNamedThing;
using Strings = std::vector<std::string>;

// Tests also pass an empty text and dereference the result, so that text has to yield a URI object
// rather than null.
P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

std::string nameOf(const P<IBase>& thing) {
    auto* named = dynamic_cast<CNamedThing*>(thing.get());
    return named ? named->name : "<none>";
}

// Records the progress it is told and answers with the given function.
class CProgress : public CObject, public ICopyFileProgessListener {
public:
    // The default answer is true, which lets a copy run to its end; a test that wants to cancel
    // passes a function that returns false at some point.
    explicit CProgress(std::function<bool(std::int64_t, std::int64_t)> answer =
                           [](std::int64_t, std::int64_t) { return true; })
        : m_answer(std::move(answer)) {}

    bool onProgress(std::int64_t position, std::int64_t total) override {
        // Recorded before the answer is given, so a step that the function refuses is in the list
        // too.
        calls.emplace_back(position, total);
        return m_answer(position, total);
    }

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::function<bool(std::int64_t, std::int64_t)> m_answer;
};

// A manager with one memory file system "disk" (scheme "mem") whose files the stream manager
// of the manager opens.
class FileSystemManagerTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the disk's streams and the disk itself
    // can be registered here.
    FileSystemManagerTest() { manager->addFileSystem(add(disk).get()); }

    // Registers the file system's streams and returns it.
    P<CMemoryFileSystem> add(const P<CMemoryFileSystem>& fileSystem) {
        // Only the streams are registered here. A test that wants the manager to route to the file
        // system must also call addFileSystem.
        streams->addStreamFactory(fileSystem->streamFactory());
        return fileSystem;
    }
    // The URI carries the scheme "mem", so it also names a file in any other file system that a
    // test registers under that scheme.
    P<IURI> at(const std::string& path) const { return disk->uri(path); }

    // Must stay declared before the manager, whose initializer takes this object as its stream
    // factory.
    P<CStreamManager> streams = newObject<CStreamManager>();
    P<CMemoryFileSystem> disk = newObject<CMemoryFileSystem>("disk", "mem");
    P<CFileSystemManager> manager = newObject<CFileSystemManager>(P<IStreamFactory>(streams));
};

// --- Routing -------------------------------------------------------------------------------

TEST_F(FileSystemManagerTest, RoutesNewestOrOldestFirstAsEachOperationWants) {
    // It shares the scheme "mem" with the disk, so both accept the same URIs and only the search
    // order decides which one answers.
    const P<CMemoryFileSystem> newer = add(newObject<CMemoryFileSystem>("newer", "mem"));
    manager->addFileSystem(newer.get());
    disk->putFile("/a.txt", "old");
    newer->putFile("/a.txt", "new");

    // Newest first.
    const P<IFileObject> object = manager->createFileObject(*at("/a.txt"));
    EXPECT_EQ(object->getSize(), 3);
    EXPECT_EQ(nameOf(manager->getVolume(*at("/a.txt"))), "newer");
    EXPECT_EQ(manager->getAvailableSpaceInFolder(*at("/")), 1000);
    // Oldest first.
    EXPECT_EQ(nameOf(manager->getFileInformation(*at("/a.txt"))), "disk");
    // The delete stops at the first file system that did it: the disk loses its file and the newer
    // one keeps the file of the same path.
    EXPECT_TRUE(manager->deleteFile(*at("/a.txt"), false));
    EXPECT_FALSE(disk->has("/a.txt"));
    EXPECT_TRUE(newer->has("/a.txt"));
    EXPECT_TRUE(manager->createFolder(*at("/f/"), false));
    EXPECT_TRUE(disk->has("/f/"));
    EXPECT_FALSE(newer->has("/f/"));

    // After the newer one is removed, everything goes to the older one.
    manager->removeFileSystem(newer.get());
    EXPECT_EQ(nameOf(manager->getVolume(*at("/a.txt"))), "disk");
}

TEST_F(FileSystemManagerTest, AUriNoFileSystemAcceptsIsRefusedOrAnsweredFalse) {
    // Nothing is registered for "ftp". Queries that can say no and the delete calls answer false,
    // while calls that would have to return an object, and createFolder, throw.
    const P<IURI> foreign = uriOf("ftp://host/x.txt");
    EXPECT_FALSE(manager->isUriSupported(*foreign));
    EXPECT_TRUE(manager->isUriSupported(*at("/x")));
    EXPECT_FALSE(manager->deleteFile(*foreign, true));
    EXPECT_FALSE(manager->deleteFolder(*uriOf("ftp://host/d/"), true));
    EXPECT_FALSE(manager->deleteNonEmptyFolder(*uriOf("ftp://host/d/"), true));
    EXPECT_THROW(manager->createFolder(*uriOf("ftp://host/d/"), false), CURITypeNotSupportedError);
    EXPECT_THROW(manager->createFileObject(*foreign), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getVolume(*foreign), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getPathUris(*foreign), CURITypeNotSupportedError);
    EXPECT_THROW(manager->isVirtualUri(*foreign), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getFileInformation(*foreign), CURITypeNotSupportedError);
    EXPECT_THROW(manager->createFolderContentsCursor(*uriOf("ftp://host/d/")),
                 CURITypeNotSupportedError);
    EXPECT_FALSE(manager->isVolumeId(String("ftpvol:x")));
    EXPECT_TRUE(manager->isVolumeId(String("memvol:disk")));
    // An unknown volume id has its own error type, since no URI is involved.
    EXPECT_THROW(manager->getVolumeById(String("ftpvol:x")), CInvalidVolumeIDError);
    EXPECT_EQ(nameOf(manager->getVolumeById(String("memvol:disk"))), "disk");
    EXPECT_EQ(manager->getIconUri(), nullptr);
    // The manager offers no stream factory of its own, even for a URI that one of its file systems
    // accepts.
    EXPECT_EQ(manager->createStreamFactory(*at("/x")), nullptr);
}

TEST_F(FileSystemManagerTest, CollectsVolumeIdsAndRootsInRegistrationOrder) {
    const P<CMemoryFileSystem> other = add(newObject<CMemoryFileSystem>("other", "oth"));
    manager->addFileSystem(other.get());
    // Reading uses the enumeration up, so each check below asks the manager for a new one.
    const auto texts = [](const P<IConstEnum>& items) {
        Strings result;
        while (items->hasMore()) {
            const PC<IBase> item = items->nextConst();
            // Volume ids are text objects, roots URIs.
            IString* const text = interfaceCast<IString>(item.get());
            result.push_back(text ? String(text).toStdString() : item->toString().toStdString());
        }
        return result;
    };
    // A null text means no filter, and "oth" keeps only the ids of the file system with that
    // scheme.
    EXPECT_EQ(texts(manager->getVolumeIds(String(null))), (Strings{"memvol:disk", "othvol:other"}));
    EXPECT_EQ(texts(manager->getVolumeIds(String("oth"))), (Strings{"othvol:other"}));
    EXPECT_EQ(texts(manager->getRootUris()), (Strings{"mem:/", "oth:/"}));
    // The path runs from the root down to the file itself, and the folders on the way keep their
    // closing slash.
    EXPECT_EQ(texts(manager->getPathUris(*at("/a/b.txt"))),
              (Strings{"mem:/", "mem:/a/", "mem:/a/b.txt"}));
    // A manager without file systems returns enumerations that are empty but not null, so callers
    // can loop over them without a check.
    const P<CFileSystemManager> empty = newObject<CFileSystemManager>();
    EXPECT_FALSE(empty->getRootUris()->hasMore());
    EXPECT_FALSE(empty->getVolumeIds(String(""))->hasMore());
}

// --- Existence, size and times ---------------------------------------------------------------

TEST_F(FileSystemManagerTest, TellsFilesAndFoldersApart) {
    disk->putFile("/d/f.txt", "12345");
    // The three values are picked for the conversion at the end of the test: one negative, one
    // just below a whole millisecond and one large.
    disk->entry("/d/")->createdMicros = -1500;
    disk->entry("/d/")->accessMicros = 2999;
    disk->entry("/d/")->modifiedMicros = 123456789;
    const struct {
        const char* uri;
        bool file;
        bool folder;
        std::int64_t size;  // -1: CFileNotFoundError
        bool times;
    } cases[] = {
        {"mem:/d/f.txt", true, false, 5, true},
        {"mem:/d/", false, true, -1, false},  // a folder URI names no file
        {"mem:/d", false, false, -1, true},   // a folder reached without its "/"
        {"mem:/d/missing", false, false, -1, false},
        {"mem:/d/missing/", false, false, -1, false},
        {"", false, false, -1, false},
        {"ftp://host/f.txt", false, false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IURI> uri = uriOf(c.uri);
        EXPECT_EQ(manager->fileExists(*uri), c.file);
        EXPECT_EQ(manager->folderExists(*uri), c.folder);
        // The same error type covers a missing file, a folder and a URI that no file system
        // accepts.
        if (c.size >= 0) {
            EXPECT_EQ(manager->getFileSize(*uri), c.size);
        } else {
            EXPECT_THROW(manager->getFileSize(*uri), CFileNotFoundError);
        }
        // Times are looked up by the path without a closing slash, which is why "mem:/d" has times
        // although it counts neither as a file nor as a folder.
        if (c.times) {
            EXPECT_NO_THROW(manager->getFileTimes(*uri));
        } else {
            EXPECT_THROW(manager->getFileTimes(*uri), CFileNotFoundError);
        }
    }
    // Microseconds become milliseconds, truncated toward zero.
    const P<IFileTimes> times = manager->getFileTimes(*at("/d"));
    // -1500 / 1000 gives -1 when cut toward zero; rounding down would give -2.
    EXPECT_EQ(times->getCreationTime(), -1);
    // 2999 / 1000 gives 2, not the nearer 3.
    EXPECT_EQ(times->getLastAccessTime(), 2);
    EXPECT_EQ(times->getLastWriteTime(), 123456);
}

// --- Copying ---------------------------------------------------------------------------------

TEST_F(FileSystemManagerTest, CopiesAFileThroughStreams) {
    std::string data(150000, 'x');
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The pattern repeats every 26 bytes, and 65536 leaves a remainder of 16 when divided by
        // 26. Blocks start at different letters, so a repeated or swapped block would change the
        // content.
        data[i] = static_cast<char>('a' + i % 26);
    }
    disk->putFile("/src.bin", data);
    disk->putFolder("/dst/");
    const P<CProgress> progress = newObject<CProgress>();
    manager->copyFile(*at("/src.bin"), *at("/dst/copy.bin"), false, progress.get());
    EXPECT_EQ(disk->content("/dst/copy.bin"), data);
    EXPECT_EQ(disk->content("/src.bin"), data);
    // The copy goes in blocks of 65536 bytes and reports the position after each one. The last
    // block holds the remaining 150000 - 131072 = 18928 bytes, so the final call has position
    // equal to total.
    EXPECT_EQ(progress->calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                   {65536, 150000}, {131072, 150000}, {150000, 150000}}));
    EXPECT_EQ(disk->listBelow("/dst/"), (Strings{"/dst/copy.bin"})) << "no temporary file left";

    // An empty source: no progress, an empty copy.
    disk->putFile("/empty", "");
    const P<CProgress> quiet = newObject<CProgress>();
    manager->copyFile(*at("/empty"), *at("/dst/empty"), false, quiet.get());
    EXPECT_TRUE(quiet->calls.empty());
    EXPECT_EQ(disk->content("/dst/empty"), "");
}

TEST_F(FileSystemManagerTest, TheTemporaryFileIsAHiddenSiblingWithAShortName) {
    disk->putFile("/a", "a");
    // 63 letters put the "%" of the escape at the 64th place, so a plain cut after 64 characters
    // would split "%20". The name is cut before the escape instead.
    const std::string n63(63, 'n');
    const struct {
        std::string escapedName;
        std::string prefix;  // of the temporary file's decoded path
    } cases[] = {
        {"x.txt", "/.x.txt."},
        {std::string(300, 'n'), "/." + std::string(64, 'n') + "."},
        {n63 + "%20b", "/." + n63 + "."},  // not cut inside the escape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapedName);
        // Emptied for each case so that the only entry left is the rename that ends this copy.
        disk->log.clear();
        manager->copyFile(*at("/a"), *at("/" + c.escapedName), true, nullptr);
        ASSERT_EQ(disk->log.size(), 1u);
        const std::string& renamed = disk->log[0];
        // The first seven characters are the operation and a space; the temporary path runs from
        // there to the next space. The short prefixes contain no space, so the search cannot stop
        // inside the name.
        const std::string temporary = renamed.substr(7, renamed.find(' ', 7) - 7);
        EXPECT_TRUE(temporary.starts_with(c.prefix)) << renamed;
        // For "x.txt" the prefix "/.x.txt." has 8 characters, so the whole path has 8 + 8 + 5 =
        // 21.
        EXPECT_EQ(temporary.size(), c.prefix.size() + 8 + 5) << renamed;  // digits, ".part"
        EXPECT_TRUE(temporary.ends_with(".part")) << renamed;
    }
}

TEST_F(FileSystemManagerTest, RefusesUrisOfTheWrongKind) {
    disk->putFile("/a", "a");
    // A file operation needs a URI that is not empty and does not end in a slash, on both sides.
    // The kind is judged by the URI alone, so overwrite makes no difference.
    const struct {
        const char* source;
        const char* destination;
    } cases[] = {
        {"", "mem:/b"},
        {"mem:/a", ""},
        {"mem:/a/", "mem:/b"},
        {"mem:/a", "mem:/b/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.destination);
        EXPECT_THROW(manager->copyFile(*uriOf(c.source), *uriOf(c.destination), true, nullptr),
                     CInvalidArgError);
        EXPECT_THROW(manager->moveFile(*uriOf(c.source), *uriOf(c.destination), true),
                     CInvalidArgError);
    }
    // Folder moves have the opposite rule: both URIs must end in a slash. One case breaks it at
    // the source, the other at the destination.
    EXPECT_THROW(manager->moveFolder(*at("/a"), *at("/b/"), true), CInvalidArgError);
    EXPECT_THROW(manager->moveFolder(*at("/"), *at("/b"), true), CInvalidArgError);
    // The refusal comes before anything is created or deleted.
    EXPECT_EQ(disk->listBelow("/"), (Strings{"/a"}));
}

TEST_F(FileSystemManagerTest, AnExistingDestinationIsKeptWithoutOverwrite) {
    disk->putFile("/a", "new");
    disk->putFile("/b", "old");
    try {
        manager->copyFile(*at("/a"), *at("/b"), false, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        // The message joins a general part that names both URIs with the reason.
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Error copying file 'mem:/a' to 'mem:/b'. The file already exists.");
    }
    EXPECT_EQ(disk->content("/b"), "old");
    manager->copyFile(*at("/a"), *at("/b"), true, nullptr);
    EXPECT_EQ(disk->content("/b"), "new");
    // The replaced file leaves no backup or temporary file beside it.
    EXPECT_EQ(disk->listBelow("/"), (Strings{"/a", "/b"}));
}

TEST_F(FileSystemManagerTest, AFileIsNeverCopiedOntoItself) {
    disk->putFile("/a", "content");
    // Permission to overwrite must not open the way here, because replacing the file and, for a
    // move, deleting the source would concern the same file.
    for (const bool overwrite : {false, true}) {
        try {
            manager->copyFile(*at("/a"), *at("/a"), overwrite, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const CFileError& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      "Error copying file 'mem:/a' to 'mem:/a'. A file cannot be copied onto "
                      "itself.");
        }
        EXPECT_THROW(manager->moveFile(*at("/a"), *at("/a"), overwrite), CFileError);
        EXPECT_EQ(disk->content("/a"), "content");
    }
}

TEST_F(FileSystemManagerTest, AFailedCopyLeavesTheOldDestinationAsItWas) {
    disk->putFile("/big", std::string(200000, 'n'));
    disk->putFile("/dest", "old");
    // The source is missing: nothing of the destination is touched.
    EXPECT_THROW(manager->copyFile(*at("/missing"), *at("/dest"), true, nullptr),
                 CFileNotFoundError);
    EXPECT_EQ(disk->content("/dest"), "old");
    // The destination's folder is missing.
    EXPECT_THROW(manager->copyFile(*at("/big"), *at("/nowhere/dest"), true, nullptr),
                 CFileNotFoundError);
    // The medium fills up in the middle of the copy.
    disk->failWritesAfter = 100000;
    EXPECT_THROW(manager->copyFile(*at("/big"), *at("/dest"), true, nullptr), CStreamError);
    // The old content survives because the blocks go to the temporary file; the destination is
    // replaced only once the copy is complete.
    EXPECT_EQ(disk->content("/dest"), "old");
    EXPECT_EQ(disk->listBelow("/"), (Strings{"/big", "/dest"})) << "no temporary file left";
}

TEST_F(FileSystemManagerTest, ACancelledCopyIsReportedAndKeepsTheOldDestination) {
    disk->putFile("/big", std::string(200000, 'n'));
    disk->putFile("/dest", "old");
    const struct {
        const char* destination;
        // With 131072 the first call, at 65536, still answers true and the second answers false,
        // so cancelling after some accepted progress is covered as well.
        std::int64_t stopAt;  // the position at which the listener answers false
    } cases[] = {{"/dest", 65536}, {"/dest", 131072}, {"/fresh", 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " at " + std::to_string(c.stopAt));
        const P<CProgress> progress = newObject<CProgress>(
            [&c](std::int64_t position, std::int64_t) { return position < c.stopAt; });
        // A cancellation arrives as an exception of its own type, which moveFile later turns into
        // a return value of false.
        EXPECT_THROW(manager->copyFile(*at("/big"), *at(c.destination), true, progress.get()),
                     CCopyCancelledError);
        EXPECT_EQ(disk->content("/dest"), "old");
        // For "/fresh" this also shows that a cancelled copy does not leave a new destination
        // behind.
        EXPECT_EQ(disk->listBelow("/"), (Strings{"/big", "/dest"}));
    }
}

TEST_F(FileSystemManagerTest, WithoutRenameTheCompleteCopyIsWrittenIntoPlace) {
    // Without a rename the last step has to write the destination itself, which must wait until
    // the copy is known to be complete.
    disk->canRename = false;
    disk->putFile("/a", "new content");
    disk->putFile("/b", "old");
    manager->copyFile(*at("/a"), *at("/b"), true, nullptr);
    EXPECT_EQ(disk->content("/b"), "new content");
    EXPECT_EQ(disk->listBelow("/"), (Strings{"/a", "/b"}));
    // A cancelled copy never reaches the destination.
    const P<CProgress> stop =
        newObject<CProgress>([](std::int64_t, std::int64_t) { return false; });
    // These 5 bytes fit in one block, so the listener refuses at the end of the data. That still
    // counts as a cancellation, although nothing was left to read.
    disk->putFile("/a", "newer");
    EXPECT_THROW(manager->copyFile(*at("/a"), *at("/b"), true, stop.get()), CCopyCancelledError);
    EXPECT_EQ(disk->content("/b"), "new content");
}

TEST_F(FileSystemManagerTest, TheDestinationsFileSystemCopiesWhenItCan) {
    disk->copiesItself = true;
    disk->putFile("/a", "abc");
    manager->copyFile(*at("/a"), *at("/b"), false, nullptr);
    EXPECT_EQ(disk->content("/b"), "abc");
    // A single entry, with no rename, shows that the manager added no temporary file of its own.
    EXPECT_EQ(disk->log, (Strings{"copyFile /a /b"}));
    // Its own rules about existing files hold; the manager's message is for stream copies.
    try {
        manager->copyFile(*at("/a"), *at("/b"), false, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        // The text comes from the file system and passes through the manager without the "Error
        // copying file" part around it.
        EXPECT_EQ(error.getMessage().toStdString(), "exists");
    }
    // A cancellation that it reports as an ordinary return is reported as cancelled.
    const P<CProgress> stop =
        newObject<CProgress>([](std::int64_t, std::int64_t) { return false; });
    // The manager has to remember that the listener answered false, because the normal return of
    // the file system would otherwise look like success.
    EXPECT_THROW(manager->copyFile(*at("/a"), *at("/c"), false, stop.get()), CCopyCancelledError);
    EXPECT_FALSE(disk->has("/c"));

    // From another file system it cannot copy: the manager copies through streams.
    const P<CMemoryFileSystem> other = add(newObject<CMemoryFileSystem>("other", "oth"));
    manager->addFileSystem(other.get());
    other->putFile("/x", "from elsewhere");
    // The disk is asked first as the destination's file system, but the source is not its own, so
    // the attempt falls back to streams.
    manager->copyFile(*other->uri("/x"), *at("/x"), false, nullptr);
    EXPECT_EQ(disk->content("/x"), "from elsewhere");
}

// Copies its own files straight into the memory file system it exports to.
class CExportingFileSystem : public CMemoryFileSystem {
public:
    explicit CExportingFileSystem(P<CMemoryFileSystem> target)
        : CMemoryFileSystem("exporting", "exp"), m_target(std::move(target)) {}
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override {
        // The base version must not return here: nothing leaves the function after it, so the copy
        // below would run for URIs that this class does not handle.
        if (!isUriSupported(source) || !m_target->isUriSupported(destination)) {
            IFileSystem::copyFile(source, destination, overwrite, listener);
        }
        const std::string from = source.getPath().toStdString();
        // Writes straight to the target without looking at overwrite or telling the listener,
        // which is enough for the tests that use it.
        m_target->putFile(destination.getPath().toStdString(), content(from));
        log.push_back("export " + from);
    }

private:
    P<CMemoryFileSystem> m_target;
};

TEST_F(FileSystemManagerTest, TheSourcesFileSystemCopiesWhenTheDestinationsCannot) {
    const P<CExportingFileSystem> exporting = newObject<CExportingFileSystem>(disk);
    add(exporting);
    manager->addFileSystem(exporting.get());
    exporting->putFile("/x", "exported");
    // The disk cannot copy by itself in this test, so the source's file system gets its turn
    // before streams are tried.
    manager->copyFile(*exporting->uri("/x"), *at("/x"), false, nullptr);
    EXPECT_EQ(disk->content("/x"), "exported");
    EXPECT_EQ(exporting->log, (Strings{"export /x"}));

    // Where neither file system can copy, streams still do.
    const P<CMemoryFileSystem> other = add(newObject<CMemoryFileSystem>("other", "oth"));
    manager->addFileSystem(other.get());
    // The exporting file system writes only to the disk and so declines a destination with the
    // scheme "oth".
    manager->copyFile(*exporting->uri("/x"), *other->uri("/y"), false, nullptr);
    EXPECT_EQ(other->content("/y"), "exported");
    // Still the one entry from the first copy, so the second did not go through the exporting
    // code.
    EXPECT_EQ(exporting->log, (Strings{"export /x"}));
}

TEST_F(FileSystemManagerTest, ADestinationNoFileSystemAcceptsIsWrittenThroughStreams) {
    // Streams of the scheme exist, but no file system is registered for it.
    const P<CMemoryFileSystem> unlisted = add(newObject<CMemoryFileSystem>("unlisted", "unl"));
    disk->putFile("/a", "data");
    manager->copyFile(*at("/a"), *unlisted->uri("/a"), false, nullptr);
    EXPECT_EQ(unlisted->content("/a"), "data");
}

TEST_F(FileSystemManagerTest, OtherThreadsUseTheManagerWhileACopyRuns) {
    disk->putFile("/big", std::string(300000, 'n'));
    bool answered = false;
    const P<CProgress> progress =
        newObject<CProgress>([this, &answered](std::int64_t position, std::int64_t) {
            // The first of several blocks, so the copy is certainly still running when the other
            // thread asks its question.
            if (position == 65536) {
                // The async policy forces a real second thread. A deferred call would run in this
                // one, and its wait would not report ready.
                auto other = std::async(std::launch::async,
                                        [this] { return manager->fileExists(*at("/big")); });
                // The time limit turns a blocked thread into a false answer; get is reached only
                // when the result is ready.
                answered = other.wait_for(std::chrono::seconds(30)) == std::future_status::ready &&
                           other.get();
            }
            return true;
        });
    manager->copyFile(*at("/big"), *at("/copy"), false, progress.get());
    EXPECT_TRUE(answered) << "another thread waited for the copy";
}

// --- Moving files ------------------------------------------------------------------------------

TEST_F(FileSystemManagerTest, MovesAFileAndDeletesTheSourceUndoably) {
    disk->putFile("/a", "abc");
    EXPECT_TRUE(manager->moveFile(*at("/a"), *at("/b"), false));
    EXPECT_EQ(disk->content("/b"), "abc");
    EXPECT_FALSE(disk->has("/a"));
    // The delete is the last step, after the copy is in place, and is done so that the user can
    // undo it.
    EXPECT_EQ(disk->log.back(), "deleteFile /a undoable");
}

TEST_F(FileSystemManagerTest, AMoveThatDidNotCopyKeepsTheSource) {
    disk->putFile("/a", std::string(100000, 's'));
    disk->putFile("/b", "old");
    // Cancelled: false, both files as they were.
    const P<CProgress> stop =
        newObject<CProgress>([](std::int64_t, std::int64_t) { return false; });
    // Unlike copyFile, which throws on cancellation, a cancelled move returns false.
    EXPECT_FALSE(manager->moveFile(*at("/a"), *at("/b"), true, stop.get()));
    EXPECT_EQ(disk->content("/b"), "old");
    // Refused without overwrite.
    EXPECT_THROW(manager->moveFile(*at("/a"), *at("/b"), false), CFileError);
    // Failed in the middle.
    disk->failWritesAfter = 50000;
    EXPECT_THROW(manager->moveFile(*at("/a"), *at("/b"), true), CStreamError);
    // -1 removes the limit again.
    disk->failWritesAfter = -1;
    EXPECT_EQ(disk->content("/a"), std::string(100000, 's'));
    EXPECT_EQ(disk->content("/b"), "old");
    // The log spans the three failed attempts and may hold other steps, so only the deletion of
    // the source is ruled out.
    for (const std::string& step : disk->log) {
        EXPECT_NE(step, "deleteFile /a undoable");
    }
}

// A file system whose own copy loses the end of the file.
class CShortCopyFileSystem : public CMemoryFileSystem {
public:
    CShortCopyFileSystem() : CMemoryFileSystem("short", "mem") {}
    void copyFile(const IURI& source, const IURI& destination, bool,
                  ICopyFileProgessListener*) override {
        // Half of "abcdef" is "abc": the call returns without an error, and only a look at the
        // result can show the loss.
        const std::string data = content(source.getPath().toStdString());
        putFile(destination.getPath().toStdString(), data.substr(0, data.size() / 2));
    }
};

TEST_F(FileSystemManagerTest, AMoveWhoseCopyCameOutShortKeepsTheSource) {
    const P<CShortCopyFileSystem> shortCopies = newObject<CShortCopyFileSystem>();
    // Registered after the disk under the same scheme, so it comes first where the newest is asked
    // first. Its streams are not registered, so the copy can only be its own.
    manager->addFileSystem(shortCopies.get());
    shortCopies->putFile("/a", "abcdef");
    // The copy has 3 bytes where the source has 6, so the source is not deleted and the caller
    // gets false. The short copy stays where it is.
    EXPECT_FALSE(manager->moveFile(*at("/a"), *at("/b"), false));
    EXPECT_EQ(shortCopies->content("/a"), "abcdef");
    EXPECT_EQ(shortCopies->content("/b"), "abc");
}

// --- Moving folders ----------------------------------------------------------------------------

TEST_F(FileSystemManagerTest, MovesAFolderTree) {
    disk->putFile("/src/a.txt", "a");
    disk->putFile("/src/sub/b.txt", "bb");
    disk->putFolder("/src/empty/");
    // "/to/" does not exist yet, so the move must also create the folders above the destination.
    EXPECT_TRUE(manager->moveFolder(*at("/src/"), *at("/to/dst/"), false));
    // The empty folder has to arrive too, although no file in it would cause it to be created.
    EXPECT_EQ(disk->listBelow("/to/dst/"),
              (Strings{"/to/dst/a.txt", "/to/dst/empty/", "/to/dst/sub/", "/to/dst/sub/b.txt"}));
    EXPECT_EQ(disk->content("/to/dst/sub/b.txt"), "bb");
    EXPECT_FALSE(disk->has("/src/"));
    // The source tree goes in one step at the very end, so a failure before that leaves it whole.
    EXPECT_EQ(disk->log.back(), "deleteNonEmptyFolder /src/ undoable");
}

TEST_F(FileSystemManagerTest, AnExistingFolderIsReplacedOnlyWithOverwrite) {
    for (const bool canRename : {true, false}) {
        SCOPED_TRACE(canRename ? "with rename" : "without rename");
        // Each round starts from an empty disk. Clearing also drops the root, which is put back
        // before files are added.
        disk->entries().clear();
        disk->putFolder("/");
        disk->canRename = canRename;
        disk->putFile("/src/a.txt", "new a");
        disk->putFile("/src/sub/b.txt", "new b");
        disk->putFile("/dst/a.txt", "old a");
        // This file has no counterpart in the source, so it tells replacing a folder from merging
        // into it.
        disk->putFile("/dst/only-old.txt", "old");

        try {
            manager->moveFolder(*at("/src/"), *at("/dst/"), false);
            ADD_FAILURE() << "no error";
        } catch (const CFileError& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      "Error moving folder 'mem:/src/' to 'mem:/dst/'. The folder already "
                      "exists.");
        }
        EXPECT_EQ(disk->content("/dst/a.txt"), "old a");
        EXPECT_TRUE(disk->has("/src/a.txt"));

        EXPECT_TRUE(manager->moveFolder(*at("/src/"), *at("/dst/"), true));
        // "only-old.txt" is gone, the source is gone, and no folder set aside during the exchange
        // remains.
        EXPECT_EQ(disk->listBelow("/"),
                  (Strings{"/dst/", "/dst/a.txt", "/dst/sub/", "/dst/sub/b.txt"}));
        EXPECT_EQ(disk->content("/dst/a.txt"), "new a");
    }
}

TEST_F(FileSystemManagerTest, AFailedReplacementLeavesBothFoldersAsTheyWere) {
    for (const bool canRename : {true, false}) {
        SCOPED_TRACE(canRename ? "with rename" : "without rename");
        disk->entries().clear();
        disk->putFolder("/");
        disk->canRename = canRename;
        disk->putFile("/src/a.txt", "new a");
        disk->putFile("/src/z.txt", std::string(1000, 'z'));
        disk->putFile("/dst/a.txt", "old a");
        // "new a" has 5 bytes and fits, while the 1000 bytes of "z.txt" do not, so the move fails
        // after part of the tree was copied.
        disk->failWritesAfter = 500;
        try {
            manager->moveFolder(*at("/src/"), *at("/dst/"), true);
            ADD_FAILURE() << "no error";
        } catch (const CFileError& error) {
            // A failure in the middle gives the general message with both URIs and no added
            // reason, whatever the underlying error was.
            EXPECT_EQ(error.getMessage().toStdString(),
                      "Error moving folder 'mem:/src/' to 'mem:/dst/'.");
        }
        disk->failWritesAfter = -1;
        // Neither a partly filled new folder nor a set-aside old one may remain, with or without
        // renaming.
        EXPECT_EQ(disk->listBelow("/"),
                  (Strings{"/dst/", "/dst/a.txt", "/src/", "/src/a.txt", "/src/z.txt"}));
        EXPECT_EQ(disk->content("/dst/a.txt"), "old a");
    }
}

TEST_F(FileSystemManagerTest, AFolderIsNotMovedIntoItselfOrOntoItsParent) {
    disk->putFile("/a/b/c.txt", "c");
    const struct {
        const char* source;
        const char* destination;
    } cases[] = {{"/a/", "/a/"}, {"/a/", "/a/b/"}, {"/a/b/", "/a/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.destination);
        EXPECT_THROW(manager->moveFolder(*at(c.source), *at(c.destination), true), CFileError);
        EXPECT_EQ(disk->listBelow("/"), (Strings{"/a/", "/a/b/", "/a/b/c.txt"}));
    }
}

// --- Volume listeners --------------------------------------------------------------------------

class CVolumeLog : public CObject, public IFileSystemVolumeListener {
public:
    CVolumeLog(std::string name, Strings& log) : m_name(std::move(name)), m_log(log) {}
    void onVolumeAdded(IFileSystem* fileSystem, const IURI& uri) override {
        m_log.push_back(m_name + " added " + uri.toString().toStdString() + by(fileSystem));
    }
    void onVolumeRemoved(IFileSystem* fileSystem, const IURI& uri) override {
        m_log.push_back(m_name + " removed " + uri.toString().toStdString() + by(fileSystem));
    }
    // Set by the test after construction and used only for comparing pointers.
    IFileSystem* manager = nullptr;

private:
    // Tells whether the event names the manager as its sender or the file system where the volume
    // really appeared.
    std::string by(IFileSystem* fileSystem) const {
        return fileSystem == manager ? " by the manager" : " by another";
    }
    std::string m_name;
    Strings& m_log;
};

TEST_F(FileSystemManagerTest, ListensToTheFileSystemsOnlyWhileItHasListeners) {
    Strings log;
    const P<CVolumeLog> first = newObject<CVolumeLog>("first", log);
    const P<CVolumeLog> second = newObject<CVolumeLog>("second", log);
    first->manager = second->manager = manager.get();
    // The file systems keep listener pointers, so the comparison needs the manager seen through
    // that interface.
    IFileSystemVolumeListener* const self = manager.get();
    EXPECT_TRUE(disk->volumeListeners.empty());

    manager->addVolumeListener(first.get());
    EXPECT_EQ(disk->volumeListeners, std::vector<IFileSystemVolumeListener*>{self});
    manager->addOwnedVolumeListener(second.get());
    EXPECT_EQ(disk->volumeListeners.size(), 1u) << "subscribed once";
    // One reference belongs to this test and one to the manager. The plain listener below stays at
    // 1, so whoever adds it must remove it before it dies.
    EXPECT_EQ(second->getRefCount(), 2) << "the owned listener is held";
    EXPECT_EQ(first->getRefCount(), 1);

    // A file system added now is subscribed at once.
    const P<CMemoryFileSystem> later = newObject<CMemoryFileSystem>("later", "lat");
    manager->addFileSystem(later.get());
    EXPECT_EQ(later->volumeListeners, std::vector<IFileSystemVolumeListener*>{self});

    later->announceVolume("/usb/", true);
    disk->announceVolume("/cd/", false);
    // Events reach the listener added last first, and the sender named is the manager, not the
    // file system that announced the volume.
    EXPECT_EQ(log, (Strings{"second added lat:/usb/ by the manager",
                            "first added lat:/usb/ by the manager",
                            "second removed mem:/cd/ by the manager",
                            "first removed mem:/cd/ by the manager"}));

    manager->removeVolumeListener(second.get());
    EXPECT_EQ(second->getRefCount(), 1);
    // One listener is left, so the manager stays subscribed; only removing the last one ends the
    // subscriptions.
    EXPECT_EQ(disk->volumeListeners.size(), 1u);
    manager->removeVolumeListener(first.get());
    EXPECT_TRUE(disk->volumeListeners.empty());
    EXPECT_TRUE(later->volumeListeners.empty());

    // Removing a file system unsubscribes the manager from it.
    manager->addVolumeListener(first.get());
    manager->removeFileSystem(later.get());
    EXPECT_TRUE(later->volumeListeners.empty());
    manager->removeVolumeListener(first.get());
}

// A file system with a lock of its own, like the local one, whose volume thread holds that
// lock while it tells the manager about a volume. Each call from the manager first lets such a
// thread run (hook) and takes the lock only when the hook saw the thread finish.
class CLockingFileSystem : public CMemoryFileSystem {
public:
    CLockingFileSystem() : CMemoryFileSystem("locking", "lck") {}

    std::function<bool()> hook;
    std::mutex lock;

    P<IFileSystemVolume> getVolume(const IURI& uri) override {
        // After a timeout the volume thread may still hold the lock, so the call gives up instead
        // of blocking on it.
        if (!runHook()) {
            return nullptr;
        }
        std::lock_guard<std::mutex> held(lock);
        return CMemoryFileSystem::getVolume(uri);
    }
    void addVolumeListener(IFileSystemVolumeListener* listener) override {
        // The same rule as in getVolume: without the finished thread the lock is not touched and
        // the listener is not added.
        if (!runHook()) {
            return;
        }
        std::lock_guard<std::mutex> held(lock);
        CMemoryFileSystem::addVolumeListener(listener);
    }

private:
    bool runHook() {
        // Taken out and cleared before it runs, so the hook acts once and a later call goes
        // straight on. The explicit reset is needed because a moved-from function has no defined
        // content. Without a hook the answer is true.
        const std::function<bool()> once = std::move(hook);
        hook = nullptr;
        return !once || once();
    }
};

// The manager asks its file systems with its own lock released: a volume thread that holds a
// file system's lock and tells the manager about a volume gets through while that file system
// is being asked (with the lock held, both would wait for each other for ever). Each case must
// finish within the time limit.
TEST_F(FileSystemManagerTest, AskingAFileSystemNeverWaitsForItsVolumeThread) {
    using namespace std::chrono_literals;
    constexpr auto kLimit = 5s;
    const P<CLockingFileSystem> locking = newObject<CLockingFileSystem>();
    manager->addFileSystem(locking.get());
    Strings log;
    const P<CVolumeLog> listener = newObject<CVolumeLog>("listener", log);
    listener->manager = manager.get();
    // The listener is added in the second case only, so the volume told during getVolume reaches
    // nobody.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"getVolume", [&] { manager->getVolume(*locking->uri("/a.txt")); }},
        {"first volume listener", [&] { manager->addVolumeListener(listener.get()); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        log.clear();
        // A promise can be fulfilled only once, so each case needs new ones.
        std::promise<void> asked;
        std::promise<void> told;
        std::future<void> toldFuture = told.get_future();
        // Runs inside the manager's call: it wakes the volume thread, then waits for it. The
        // references to this round's variables stay valid because the hook is cleared when it runs
        // and the thread is joined before the round ends.
        locking->hook = [&] {
            asked.set_value();
            return toldFuture.wait_for(kLimit) == std::future_status::ready;
        };
        std::thread volumeThread([&, askedFuture = asked.get_future()]() mutable {
            askedFuture.wait();
            {
                // Holding this lock while calling the manager is the order that would deadlock if
                // the manager kept its own lock while asking the file system.
                std::lock_guard<std::mutex> held(locking->lock);
                manager->onVolumeAdded(locking.get(), *locking->uri("/usb/"));
            }
            // Signalled after the block has released the lock, so the file system can take it as
            // soon as the hook returns.
            told.set_value();
        });
        const auto start = std::chrono::steady_clock::now();
        call();
        volumeThread.join();
        // A hook that ran into its timeout has waited the full 5 seconds, so a shorter time means
        // that the thread got through.
        EXPECT_LT(std::chrono::steady_clock::now() - start, kLimit)
            << "the volume thread waited for the manager's lock";
    }
    // The listener hears of a volume that is announced while its own addVolumeListener call is
    // still running, so the manager must enter it in its list before it asks the file systems.
    EXPECT_EQ(log, Strings{"listener added lck:/usb/ by the manager"});
    manager->removeVolumeListener(listener.get());
}

TEST(FileSystemManager, StopsListeningToFileSystemsThatOutliveIt) {
    const P<CMemoryFileSystem> fileSystem = newObject<CMemoryFileSystem>("fs", "mem");
    Strings log;
    const P<CVolumeLog> listener = newObject<CVolumeLog>("l", log);
    {
        // The inner block ends the manager's life while the file system and the listener live on.
        const P<CFileSystemManager> manager = newObject<CFileSystemManager>();
        manager->addFileSystem(fileSystem.get());
        manager->addOwnedVolumeListener(listener.get());
        EXPECT_EQ(fileSystem->volumeListeners.size(), 1u);
    }
    // A subscription left behind would be a pointer to a destroyed manager, used at the next
    // volume event.
    EXPECT_TRUE(fileSystem->volumeListeners.empty());
    // The reference that the manager took for the owned listener was given back when it was
    // destroyed.
    EXPECT_EQ(listener->getRefCount(), 1);
}

}  // namespace
}  // namespace vanto
