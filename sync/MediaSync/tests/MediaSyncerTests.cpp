/*
 * Runs the media synchroniser on real files in a temporary folder and checks result codes, bytes
 * on disk and the synced-object records kept in the configuration. The fixture makes a source and
 * a destination folder and a configuration that joins them; a syncer built on that configuration
 * plans operations and their records in a scan, then carries them out. A listener can write down
 * the calls and refuse to go on. The configuration is the state that outlives a syncer: handing
 * the same one to a second syncer continues from the first one's records, while a new one starts
 * with none.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sync/MediaSync/MediaSyncer.h"
#include "sync/MediaSync/MediaSyncerBridges.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/URI.h"

namespace {

using MediaSync::CMediaSyncer;
using MediaSync::CSyncConfiguration;
using vanto::IURI;
using vanto::P;
using vanto::String;
namespace Result = MediaSync::MediaSyncResult;
namespace fs = std::filesystem;

P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String::fromUTF8Bytes(text));
    return uri;
}

// The parent folders come first because an output stream does not create them. The stream is a
// temporary that closes at the end of its statement, so a caller can set the file's time or mode
// right afterwards.
void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as the empty text, the same as an empty file, so the tests
// compare against texts that are not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every file below the folder, as relative paths, sorted.
std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> files;
    // The recursive iterator throws on a missing folder; here that counts as holding no files.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so a created but empty folder does not show in the list.
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    // Directory iteration has no defined order; sorting lets a test compare with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

// Records the calls as text and answers through an optional rule.
class CListener : public vanto::CObject, public MediaSync::IMediaSyncerProgressListener {
public:
    // Unset rules mean "go on". A rule that returns false asks the syncer to stop, which the tests
    // see as UserAbort. During a scan the index is -1; during execution it counts from 0.
    std::function<bool(std::int32_t index, std::int32_t kind)> startAnswer;
    std::function<bool(std::int32_t index, std::int32_t result)> endAnswer;

    bool onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                          String sourceText, String destinationText) override {
        // The form is "index/count kind source -> destination". An empty destination leaves the
        // blank after the arrow in place, and the scan test's expected text ends in that blank
        // too.
        starts.push_back(std::to_string(index) + "/" + std::to_string(count) + " " +
                         std::to_string(kind) + " " + sourceText.toStdString() + " -> " +
                         destinationText.toStdString());
        // The call is on record before the rule is asked, so a start that is refused or that
        // throws still appears in starts.
        return !startAnswer || startAnswer(index, kind);
    }
    bool onOperationProgress(std::int64_t, std::int64_t) override { return true; }
    bool onOperationEnd(std::int32_t index, std::int32_t count, std::int32_t result) override {
        // The form is "index/count result", so the result is what follows the last blank.
        ends.push_back(std::to_string(index) + "/" + std::to_string(count) + " " +
                       std::to_string(result));
        return !endAnswer || endAnswer(index, result);
    }

    std::vector<std::string> starts;
    std::vector<std::string> ends;
};

class MediaSyncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so this has to be a writable array, and m_root
        // takes the text only after the call.
        char pattern[] = "/tmp/media-sync-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root + "/src");
        fs::create_directories(m_root + "/dst");
    }
    // Also removes the read-only files that some tests leave: deleting a file needs write
    // permission on its folder, not on the file.
    void TearDown() override { fs::remove_all(m_root); }

    // With no argument this gives the folder itself, ending in a slash. Folder texts keep that
    // slash throughout, as in "a/", and the record keys for folders need it.
    std::string src(const std::string& relative = "") const { return m_root + "/src/" + relative; }
    std::string dst(const std::string& relative = "") const { return m_root + "/dst/" + relative; }
    P<IURI> dstUri(const std::string& relative = "") const {
        return uriOf("file://" + dst(relative));
    }

    // A configuration of the source folder with one profile for every file onto dst.
    P<CSyncConfiguration> makeConfiguration() const {
        // Each call gives a new configuration without records. A test that wants the records of an
        // earlier run has to keep the object and pass it on.
        const P<CSyncConfiguration> configuration = vanto::newObject<CSyncConfiguration>();
        configuration->setSourceFolder(uriOf("file://" + src()).get());
        configuration->addDestination(
            MediaSync::createDestinationConfiguration(0, dstUri().get()).get());
        return configuration;
    }

    // Three new files in two folders: the plan is two CreateFolder and three Copy operations.
    void putThreeFiles() const {
        // The contents are short and different, so a copy can be told by its text, and the size of
        // "one" is the 3 bytes that a record is checked for.
        writeFile(src("a/one.jpg"), "one");
        writeFile(src("a/two.jpg"), "two");
        writeFile(src("b/three.mp3"), "three");
    }

    std::string m_root;
};

TEST_F(MediaSyncerTest, AnInvalidConfigurationBlocksEveryStep) {
    // A null configuration still leaves the syncer with a configuration object, but an invalid
    // one, so the result is an error before any step was asked for.
    const P<CMediaSyncer> empty = vanto::newObject<CMediaSyncer>(nullptr);
    ASSERT_TRUE(empty->getConfiguration());
    EXPECT_EQ(empty->getLastResult(), Result::WrongOrInvalidConfiguration);
    EXPECT_EQ(empty->scan(false, static_cast<MediaSync::IMediaSyncerProgressListener*>(nullptr)),
              Result::WrongOrInvalidConfiguration);
    // A refused scan leaves no cursor at all, unlike a scan that found nothing to do, which leaves
    // a cursor with a count of 0.
    EXPECT_FALSE(empty->getSyncOperations());

    // A source folder without profiles is refused by the configuration check, not the scanner.
    const P<CSyncConfiguration> noProfiles = vanto::newObject<CSyncConfiguration>();
    noProfiles->setSourceFolder(uriOf("file://" + src()).get());
    const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(noProfiles.get());
    EXPECT_EQ(syncer->executeSyncOperations(false, nullptr), Result::WrongOrInvalidConfiguration);
    // It stays blocked even when the configuration is repaired.
    noProfiles->addDestination(MediaSync::createDestinationConfiguration(0, dstUri().get()).get());
    EXPECT_EQ(syncer->executeSyncOperations(false, nullptr), Result::WrongOrInvalidConfiguration);
}

TEST_F(MediaSyncerTest, ScanRecordsThePlanAndExecutionCopiesIt) {
    putThreeFiles();
    // None of these three may reach the destination: one lies in a folder whose name starts with a
    // dot, one has such a name itself, and one lies in a folder named Android. The exact file list
    // after the execution shows that they were left out.
    writeFile(src(".hidden/secret.jpg"), "x");
    writeFile(src("a/.thumb.jpg"), "x");
    writeFile(src("a/Android/data.jpg"), "x");
    const P<CSyncConfiguration> configuration = makeConfiguration();
    const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(configuration.get());
    syncer->setTransferFileInformation(true);
    const P<CListener> listener = vanto::newObject<CListener>();
    ASSERT_EQ(syncer->scan(false, listener.get()), Result::Ok);

    // Every examined entry is told as kind 5, and each one that went well ends with 0.
    EXPECT_NE(std::find(listener->starts.begin(), listener->starts.end(),
                        "-1/-1 5 file://" + src("a/one.jpg") + " -> "),
              listener->starts.end());
    // When the matching ends are as many as all the ends, no other result was reported.
    EXPECT_EQ(std::count(listener->ends.begin(), listener->ends.end(), "-1/-1 0"),
              static_cast<long>(listener->ends.size()));
    // The plan is on record before anything runs: what the destination will hold.
    for (const char* planned : {"a/", "a/one.jpg", "a/two.jpg", "b/", "b/three.mp3"}) {
        EXPECT_TRUE(configuration->hasSyncedObject(dstUri(planned).get())) << planned;
    }
    const P<vanto::IFileObject> record = configuration->getSyncedObject(dstUri("a/one.jpg").get());
    ASSERT_TRUE(record);
    // The size is that of the source text "one", although nothing has been copied yet.
    EXPECT_EQ(record->getSize(), 3);

    EXPECT_EQ(syncer->executeSyncOperations(false, nullptr), Result::Ok);
    EXPECT_EQ(filesBelow(dst()),
              (std::vector<std::string>{"a/one.jpg", "a/two.jpg", "b/three.mp3"}));
    EXPECT_EQ(readFile(dst("b/three.mp3")), "three");

    // Unchanged files are not planned again.
    const P<CMediaSyncer> again = vanto::newObject<CMediaSyncer>(configuration.get());
    ASSERT_EQ(again->scan(false, static_cast<MediaSync::IMediaSyncerProgressListener*>(nullptr)),
              Result::Ok);
    EXPECT_EQ(again->getSyncOperations()->getCount(), 0);
}

TEST_F(MediaSyncerTest, ExecutionScansByItselfAndReportsAScanError) {
    putThreeFiles();
    // The configuration is held only by a temporary that ends with this statement, so the syncer
    // has to keep its own reference from the constructor on.
    const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(makeConfiguration().get());
    EXPECT_EQ(syncer->executeSyncOperations(false, nullptr), Result::Ok);
    EXPECT_EQ(filesBelow(dst()).size(), 3u);

    // With the source gone, the scan that execution starts by itself fails, and its error has to
    // come out both as the return value and as the last result.
    fs::remove_all(src());
    const P<CMediaSyncer> missing = vanto::newObject<CMediaSyncer>(makeConfiguration().get());
    EXPECT_EQ(missing->executeSyncOperations(false, nullptr), Result::SourceNotExists);
    EXPECT_EQ(missing->getLastResult(), Result::SourceNotExists);
}

TEST_F(MediaSyncerTest, ACancelledScanCanBeExecutedAfterwards) {
    putThreeFiles();
    const P<CSyncConfiguration> configuration = makeConfiguration();
    const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(configuration.get());
    const P<CListener> listener = vanto::newObject<CListener>();
    // Refusing the very first start stops the scan at once, so little or nothing is planned. That
    // is why the test checks results only and not which files arrived.
    listener->startAnswer = [](std::int32_t, std::int32_t) { return false; };
    EXPECT_EQ(syncer->scan(false, listener.get()), Result::UserAbort);
    // The cancel is cleared, and the cursor that the scan left is run.
    EXPECT_EQ(syncer->executeSyncOperations(false, nullptr), Result::Ok);
    EXPECT_EQ(syncer->getLastResult(), Result::Ok);
}

// A copy that fails: its destination is a read-only file older than the source.
class MediaSyncerFailureTest : public MediaSyncerTest {
protected:
    // The base SetUp has to run first, since the paths are built from m_root. The file is written
    // before its mode changes, because afterwards it could not be opened for writing.
    void SetUp() override {
        MediaSyncerTest::SetUp();
        putThreeFiles();
        writeFile(dst("a/one.jpg"), "old");
        fs::last_write_time(dst("a/one.jpg"),
                            fs::last_write_time(src("a/one.jpg")) - std::chrono::hours(1));
        ::chmod(dst("a/one.jpg").c_str(), 0444);
    }
};

TEST_F(MediaSyncerFailureTest, AFailedCopyIsPassedOverAndItsRecordPutBack) {
    const P<CSyncConfiguration> configuration = makeConfiguration();
    const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(configuration.get());
    const P<CListener> listener = vanto::newObject<CListener>();
    // The first argument is stopOnError. With false, one failed copy does not end the run and the
    // overall result stays Ok; the failure shows only in the listener's ends.
    EXPECT_EQ(syncer->executeSyncOperations(false, listener.get()), Result::Ok);
    EXPECT_NE(std::find_if(listener->ends.begin(), listener->ends.end(),
                           [](const std::string& end) { return end.ends_with(" 7"); }),
              listener->ends.end());
    EXPECT_EQ(readFile(dst("a/one.jpg")), "old");
    EXPECT_EQ(readFile(dst("a/two.jpg")), "two");
    EXPECT_EQ(readFile(dst("b/three.mp3")), "three");
    // The record that the scan made for the failed copy is gone again; the others stay.
    EXPECT_FALSE(configuration->hasSyncedObject(dstUri("a/one.jpg").get()));
    EXPECT_TRUE(configuration->hasSyncedObject(dstUri("a/two.jpg").get()));
}

// A second synchronisation in the same session: a copy that fails there gets back the record of
// the first one, not none.
TEST_F(MediaSyncerTest, AFailedCopyOfALaterRunGetsTheEarlierRecordBack) {
    putThreeFiles();
    const P<CSyncConfiguration> configuration = makeConfiguration();
    const P<CMediaSyncer> first = vanto::newObject<CMediaSyncer>(configuration.get());
    first->setTransferFileInformation(true);
    ASSERT_EQ(first->executeSyncOperations(false, nullptr), Result::Ok);
    const P<vanto::IFileObject> earlier = configuration->getSyncedObject(dstUri("a/one.jpg").get());
    ASSERT_TRUE(earlier);
    // The time is kept as a plain number because the second scan records the same key anew.
    const std::int64_t earlierTime = earlier->getModifiedTimeMicros();

    writeFile(src("a/one.jpg"), "one, changed");
    // Set after the write, which itself moves the file's time. One hour past the copy makes the
    // source clearly newer, so the second scan plans this file again.
    fs::last_write_time(src("a/one.jpg"),
                        fs::last_write_time(dst("a/one.jpg")) + std::chrono::hours(1));
    ::chmod(dst("a/one.jpg").c_str(), 0444);
    const P<CMediaSyncer> second = vanto::newObject<CMediaSyncer>(configuration.get());
    second->setTransferFileInformation(true);
    EXPECT_EQ(second->executeSyncOperations(false, nullptr), Result::Ok);
    // The text from the first run is still there, which shows that the second copy really failed
    // and the record below came from a rollback.
    EXPECT_EQ(readFile(dst("a/one.jpg")), "one");
    const P<vanto::IFileObject> record = configuration->getSyncedObject(dstUri("a/one.jpg").get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getModifiedTimeMicros(), earlierTime);
}

// Whatever stops the run, the operations that did not run keep no record, so the next
// synchronisation plans them again.
TEST_F(MediaSyncerFailureTest, OperationsThatNeverRanGetTheirRecordsBack) {
    struct Case {
        const char* what;
        bool stopOnError;
        std::function<void(CListener&)> arrange;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"error with stopOnError", true, [](CListener&) {}, Result::FileOperationError},
        {"listener stops at the second operation", false,
         [](CListener& l) {
             // Index 0 is let through and index 1 is refused, so exactly one operation gets its
             // turn.
             l.startAnswer = [](std::int32_t index, std::int32_t) { return index < 1; };
         },
         Result::UserAbort},
        {"listener stops after the first operation", false,
         [](CListener& l) { l.endAnswer = [](std::int32_t, std::int32_t) { return false; }; },
         Result::UserAbort},
        {"listener raises an error", false,
         [](CListener& l) {
             l.startAnswer = [](std::int32_t index, std::int32_t) -> bool {
                 if (index == 1) {
                     // The exception must not leave executeSyncOperations; it ends the run as an
                     // error even though stopOnError is false.
                     throw std::runtime_error("listener broke");
                 }
                 return true;
             };
         },
         Result::FileOperationError},
    };
    for (const Case& c : cases) {
        // Takes away what the case before may have copied, so each case starts alike: the
        // destination holds only a/ with the read-only a/one.jpg. In the first case there is
        // nothing to remove, which neither call treats as an error.
        fs::remove_all(dst("b"));
        fs::remove(dst("a/two.jpg"));
        const P<CSyncConfiguration> configuration = makeConfiguration();
        const P<CMediaSyncer> syncer = vanto::newObject<CMediaSyncer>(configuration.get());
        // Scanned apart and without a listener, so the plan and its records are complete and the
        // case's listener disturbs only the execution.
        ASSERT_EQ(syncer->scan(c.stopOnError,
                               static_cast<MediaSync::IMediaSyncerProgressListener*>(nullptr)),
                  Result::Ok)
            << c.what;
        const P<CListener> listener = vanto::newObject<CListener>();
        c.arrange(*listener);
        EXPECT_EQ(syncer->executeSyncOperations(c.stopOnError, listener.get()), c.expected)
            << c.what;

        // Every planned object has a record exactly when it is in place.
        const P<FolderSync::ISyncOperationCursor> operations = syncer->getSyncOperations();
        // Keeps the loop below from passing on an empty plan. a/two.jpg, b/ and b/three.mp3 are
        // missing from the destination, so at least these three must be planned.
        ASSERT_GE(operations->getCount(), 3) << c.what;
        for (std::int32_t i = 0; i < operations->getCount(); ++i) {
            const P<FolderSync::ISyncOperation> operation = operations->getAt(i);
            // A copy names the object it makes as its destination; the other operations planned
            // here create a folder and name it as their source.
            const P<IURI> uri = operation->getType() == FolderSync::SyncOperationType::Copy
                                    ? operation->getDestination()
                                    : operation->getSource();
            const std::string path = vanto::nativePathOfURI(*uri, false).toStdString();
            // a/one.jpg exists in each case, but as the old file whose copy cannot succeed, so
            // being there does not count as being in place and it must have no record.
            const bool inPlace = path.ends_with("/") ? fs::is_directory(path)
                                                     : fs::exists(path) && path != dst("a/one.jpg");
            // Equality checks both directions: a finished operation keeps its record, and one that
            // failed or never ran has lost it.
            EXPECT_EQ(configuration->hasSyncedObject(uri.get()), inPlace) << c.what << ": " << path;
        }
    }
}

TEST(MediaSyncerResults, ScanAndRunResultsMapOntoTheSyncersOwn) {
    // Each pair is a scan result and the syncer's result for it. Values outside the known ones,
    // such as -1 and 9, become 0.
    const std::int32_t scans[][2] = {{0, 0}, {1, 3}, {2, 4},  {3, 1}, {4, 5}, {5, 7},
                                     {6, 8}, {7, 9}, {8, 10}, {9, 0}, {-1, 0}};
    for (const auto& [scan, expected] : scans) {
        EXPECT_EQ(MediaSync::mapScanResult(scan), expected) << scan;
    }
    // Runs number their results differently from scans, so the two mappings cannot be swapped: 1
    // becomes 7 here but 3 for a scan, and 3 becomes 5 here but 1 for a scan.
    const std::int32_t runs[][2] = {{0, 0}, {1, 7}, {2, 8}, {3, 5}, {4, 11}, {5, 10}, {6, 0}};
    for (const auto& [run, expected] : runs) {
        EXPECT_EQ(MediaSync::mapRunResult(run), expected) << run;
    }
}

}  // namespace
