/*
 * Checks that a backup decides what to copy from the records kept in its configuration, not from
 * what the destination holds, and that the worker behind it can be watched, stopped and dropped.
 * The provider is questioned directly with URIs, while the thread tests scan real files in a
 * temporary folder and then, in some cases, execute the planned operations. CThreadListener links
 * test and worker: its gate holds the worker inside a progress call, and its signals and counters
 * report back. Finished work is awaited in two steps, first the finished signal, then isRunning
 * turning false, because onFinished is called while the worker is still ending.
 */
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sync/BackupSync/MediaFileInformationProvider.h"
#include "sync/BackupSync/MediaSyncerThread.h"
#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Signal.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"

namespace {

using BackupSync::CMediaFileInformationProvider;
using MediaSync::CSyncConfiguration;
using vanto::IURI;
using vanto::P;
using vanto::String;
namespace fs = std::filesystem;

P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String::fromUTF8Bytes(text));
    return uri;
}

// Missing parent folders are made on the way, so "a/one.jpg" needs no setup. The stream is a
// temporary that closes at the end of its statement, so the content is on disk before a scan can
// start.
void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

P<CSyncConfiguration> configurationOf(const std::string& source,
                                      const std::vector<std::string>& destinations) {
    const P<CSyncConfiguration> configuration = vanto::newObject<CSyncConfiguration>();
    configuration->setSourceFolder(uriOf(source).get());
    for (const std::string& destination : destinations) {
        configuration->addDestination(
            MediaSync::createDestinationConfiguration(0, uriOf(destination).get()).get());
    }
    return configuration;
}

TEST(MediaFileInformationProvider, RootsMatchByPathAndOnDevicesByDevice) {
    // Two of the roots are nested, so a file in music/ lies below both, and the third carries its
    // device in the fragment.
    const P<CSyncConfiguration> configuration = configurationOf(
        "file:///phone/", {"file:///backup/", "file:///backup/music/", "wpd:/Player/Music/#dev1"});
    const P<CMediaFileInformationProvider> provider =
        vanto::newObject<CMediaFileInformationProvider>(configuration.get());
    struct Case {
        const char* uri;
        bool below;
    };
    // A root matches by whole path segments: "/backupother/x.mp3" begins with the letters of
    // "/backup" but lies outside it. Scheme and device compare without regard to case, so "WPD:"
    // and "#DEV1" still match. Paths are judged after decoding and cleaning: "a%2F..%2F..%2Fx.jpg"
    // becomes "a/../../x.jpg", which leaves /backup, while "a/../b.jpg" becomes "b.jpg" and stays.
    const Case cases[] = {
        {"file:///backup/", true},
        {"file:///backup/a/b.jpg", true},
        {"file:///backup/music/x.mp3", true},
        {"file:///backupother/x.mp3", false},
        {"file:///phone/x.jpg", false},
        {"wpd:/Player/Music/", false},  // a device URI needs the root's device
        {"wpd:/Player/Music/a.mp3#dev1", true},
        {"WPD:/Player/Music/a.mp3#DEV1", true},
        {"wpd:/Player/Music/a.mp3#dev2", false},
        {"wmd:/Player/Music/a.mp3#dev1", false},
        {"wpd:/Player/Videos/a.mp4#dev1", false},
        // Names that climb out once decoded and cleaned, and ones that only look like it.
        {"file:///backup/a%20b.jpg", true},
        {"file:///backup/.thumbs/x.jpg", true},
        {"file:///backup/..x.jpg", true},
        {"file:///backup/%2E%2E/x.jpg", false},
        {"file:///backup/a/%2e%2e/%2E%2E/x.jpg", false},
        {"file:///backup/a%2F..%2F..%2Fx.jpg", false},
        {"file:///backup/a/../../x.jpg", false},
        {"file:///backup/a/../b.jpg", true},
    };
    for (const Case& c : cases) {
        // The URI text is streamed into the failure message, since all cases share this one line.
        EXPECT_EQ(provider->isBelowRoot(*uriOf(c.uri)), c.below) << c.uri;
        // A destination inside a root is answered from its record, one outside by the file
        // system (where none of them is).
        configuration->addSyncedObject(uriOf(c.uri).get(), 1, 0, 0, 0);
        // The record was added for outside URIs as well, so a null answer there shows that the
        // root check comes before the records. Passing false asks for null instead of an exception
        // when the object is missing.
        EXPECT_EQ(
            provider->createDestinationFileObject(nullptr, uriOf(c.uri).get(), false) != nullptr,
            c.below)
            << c.uri;
    }
    // A provider cannot exist without a configuration, so a null one is refused at construction.
    EXPECT_THROW(vanto::newObject<CMediaFileInformationProvider>(nullptr), vanto::CError);
}

class BackupSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal. The fresh folder keeps test runs apart.
        char pattern[] = "/tmp/backup-sync-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root + "/src");
        fs::create_directories(m_root + "/dst");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Without an argument the path ends in a slash, "<root>/src/", which makes the URI built from
    // it a folder URI.
    std::string src(const std::string& relative = "") const { return m_root + "/src/" + relative; }
    std::string dst(const std::string& relative = "") const { return m_root + "/dst/" + relative; }
    P<IURI> dstUri(const std::string& relative = "") const {
        return uriOf("file://" + dst(relative));
    }
    // Each call returns a new configuration with no records. A test that runs two backups in a row
    // has to keep one object and pass it to both threads, or the second would know nothing of the
    // first.
    P<CSyncConfiguration> configuration() const {
        return configurationOf("file://" + src(), {"file://" + dst()});
    }

    std::string m_root;
};

// The destination is answered from the records, whatever the medium holds.
TEST_F(BackupSyncTest, DestinationsAreAnsweredFromTheRecords) {
    writeFile(src("a.jpg"), "a");
    writeFile(dst("a.jpg"), "a");
    // With equal times and equal content the copy would pass as up to date if the medium were
    // asked, so the "missing" answers below can only come from the records.
    fs::last_write_time(dst("a.jpg"), fs::last_write_time(src("a.jpg")));
    // The local variable hides the method of the same name already in its own initializer, hence
    // "this->".
    const P<CSyncConfiguration> configuration = this->configuration();
    const P<CMediaFileInformationProvider> provider =
        vanto::newObject<CMediaFileInformationProvider>(configuration.get());

    // On the medium, but not recorded: missing.
    EXPECT_FALSE(provider->destinationExists(dstUri("a.jpg").get()));
    EXPECT_FALSE(provider->createDestinationFileObject(nullptr, dstUri("a.jpg").get(), false));
    // The last argument chooses how a missing object is reported: true throws, false gave null
    // above.
    EXPECT_THROW(provider->createDestinationFileObject(nullptr, dstUri("a.jpg").get(), true),
                 vanto::CFileNotFoundError);
    // A destination without a record counts as outdated, which is what gets the file copied.
    EXPECT_EQ(provider->compare(dstUri("a.jpg"), uriOf("file://" + src("a.jpg"))),
              FolderSync::CompareResult::FileOutdated);

    // Recorded with the source's time: unchanged, even with nothing on the medium.
    const P<vanto::IFileObject> source =
        provider->createFileObject(uriOf("file://" + src("a.jpg")).get(), true);
    // No file gone.jpg is ever written, so the source's modified time in this record is all that
    // the comparison has to go on.
    configuration->addSyncedObject(dstUri("gone.jpg").get(), 1, 0, source->getModifiedTimeMicros(),
                                   0);
    EXPECT_TRUE(provider->destinationExists(dstUri("gone.jpg").get()));
    EXPECT_EQ(provider->compare(dstUri("gone.jpg").get(), source.get()),
              FolderSync::CompareResult::Unchanged);
    // Folders follow the same rule: without a record, "sub/" does not exist.
    EXPECT_FALSE(provider->destinationExists(dstUri("sub/").get()));

    // Outside the destination folders the file system answers.
    EXPECT_TRUE(provider->destinationExists(uriOf("file://" + src("a.jpg")).get()));
    // A null URI is answered with false and does not throw.
    EXPECT_FALSE(provider->destinationExists(nullptr));
}

// Hears the thread's work; can hold the worker in its first progress call until released.
class CThreadListener : public vanto::CObject, public BackupSync::IMediaSyncerThreadListener {
public:
    // The gate starts open, so the worker passes straight through unless a test resets it before
    // starting the work.
    CThreadListener() : finished(vanto::createSignal()), gate(vanto::createSignal()) {
        gate->set();
    }

    bool onOperationStart(std::int32_t index, std::int32_t, std::int32_t kind, String,
                          String) override {
        // Set before the wait, so that a test seeing it true knows the worker is inside this call,
        // or past it if the gate is open.
        inProgress = true;
        // The wait is limited to 60 seconds, so a test that leaves early with the gate closed does
        // not hang for good when the thread's destructor waits for the worker.
        gate->waitFor(60000);
        ++starts;
        // A false answer cancels the whole work, not just this operation.
        return answer(index, kind);
    }
    bool onOperationProgress(std::int64_t, std::int64_t) override { return true; }
    bool onOperationEnd(std::int32_t, std::int32_t, std::int32_t) override { return true; }
    void onFinished(std::int32_t work) override {
        // The entry is added before the signal is set: a test reads the plain vector only after
        // waiting for finished, and the other order would let it read during the write.
        works.push_back(work);
        finished->set();
    }

    // Called on the worker. Replace it only while no work is running, as the assignment is not
    // synchronized.
    std::function<bool(std::int32_t index, std::int32_t kind)> answer =
        [](std::int32_t, std::int32_t) { return true; };
    std::atomic<bool> inProgress{false};
    std::atomic<int> starts{0};
    std::vector<std::int32_t> works;
    // Stays set until it is reset, so a test has to reset it before starting the next work, or its
    // wait would return at once on the old result.
    P<vanto::ISignal> finished;
    P<vanto::ISignal> gate;
};

// Polls up to 1000 times at 5 ms, about five seconds, and asks once more at the end, so a
// condition that turns true during the last sleep still counts.
bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

TEST_F(BackupSyncTest, ScanThenExecuteOnTheWorker) {
    writeFile(src("a/one.jpg"), "one");
    writeFile(src("b/two.mp3"), "two");
    const P<CSyncConfiguration> configuration = this->configuration();
    const P<BackupSync::IMediaSyncerThread> thread =
        BackupSync::createMediaSyncerThread(configuration.get());
    // A valid configuration starts with result 0 and an idle thread, both of which scan needs in
    // order to be accepted.
    EXPECT_EQ(thread->getLastResult(), 0);
    EXPECT_TRUE(thread->getIdleSignal()->isSet());
    EXPECT_EQ(thread->getConfiguration().get(), configuration.get());

    const P<CThreadListener> listener = vanto::newObject<CThreadListener>();
    ASSERT_EQ(thread->scan(true, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(thread->getIdleSignal()->waitFor(20000));
    EXPECT_EQ(thread->getLastResult(), 0);
    EXPECT_FALSE(thread->isRunning());
    // The operations exist once a scan has finished; the check keeps the next line from going
    // through a null pointer.
    ASSERT_TRUE(thread->getSyncOperations());
    EXPECT_EQ(thread->getSyncOperations()->getCount(), 4);  // two folders, two copies

    listener->finished->reset();
    ASSERT_EQ(thread->executeSyncOperations(true, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    EXPECT_EQ(thread->getLastResult(), 0);
    // onFinished reports 0 for a scan and 1 for an execution, in the order they ran.
    EXPECT_EQ(listener->works, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(fs::exists(dst("a/one.jpg")));
    EXPECT_TRUE(fs::exists(dst("b/two.mp3")));

    // The next backup, with the records alone (the medium may be gone), plans nothing.
    fs::remove_all(dst());
    // A new thread on the same configuration object, which now holds the records written by the
    // execution.
    const P<BackupSync::IMediaSyncerThread> next =
        BackupSync::createMediaSyncerThread(configuration.get());
    listener->finished->reset();
    ASSERT_EQ(next->scan(true, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !next->isRunning(); }));
    // Zero operations although the destination folder is gone: had the medium been asked, all four
    // would be planned again.
    EXPECT_EQ(next->getSyncOperations()->getCount(), 0);
}

// The listener is called without the thread's lock: a getter asked while the listener is busy
// answers at once, and the one worker refuses a second start.
TEST_F(BackupSyncTest, GettersAnswerWhileTheListenerIsBusyAndASecondStartIsRefused) {
    writeFile(src("a.jpg"), "a");
    const P<BackupSync::IMediaSyncerThread> thread =
        BackupSync::createMediaSyncerThread(configuration().get());
    const P<CThreadListener> listener = vanto::newObject<CThreadListener>();
    // Closed before the scan starts; closing it later could miss the first progress call.
    listener->gate->reset();
    ASSERT_EQ(thread->scan(false, listener.get()), 0);
    ASSERT_TRUE(waitUntil([&] { return listener->inProgress.load(); }));

    // Asked from another thread, so that a getter blocked on the mutex shows up as a timeout after
    // ten seconds instead of stopping the test here.
    auto getter = std::async(std::launch::async, [&] { return thread->getLastResult(); });
    ASSERT_EQ(getter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(getter.get(), 0);
    EXPECT_TRUE(thread->isRunning());
    EXPECT_FALSE(thread->getIdleSignal()->isSet());
    // 15 is the answer to a start while the worker is busy; the running scan goes on undisturbed.
    EXPECT_EQ(thread->scan(false, listener.get()), 15);

    listener->gate->set();
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    // The worker's own result replaces the refusal when it ends.
    EXPECT_EQ(thread->getLastResult(), 0);
}

TEST_F(BackupSyncTest, ACancelEndsTheWorkAndANonZeroResultBlocksTheThread) {
    writeFile(src("a.jpg"), "a");
    const P<BackupSync::IMediaSyncerThread> thread =
        BackupSync::createMediaSyncerThread(configuration().get());
    const P<CThreadListener> listener = vanto::newObject<CThreadListener>();
    // Set before the scan, so the very first question is answered with false.
    listener->answer = [](std::int32_t, std::int32_t) { return false; };
    ASSERT_EQ(thread->scan(false, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(thread->getIdleSignal()->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    // 8 is the result of cancelled work.
    EXPECT_EQ(thread->getLastResult(), 8);
    EXPECT_EQ(listener->starts.load(), 1);  // asked once, then every question answers false
    EXPECT_EQ(listener->works, (std::vector<std::int32_t>{0}));
    // The earlier 8 is handed back and no worker starts, so continuing after a cancel takes a new
    // thread object.
    EXPECT_EQ(thread->executeSyncOperations(false, listener.get()), 8);
    EXPECT_FALSE(thread->isRunning());

    // An invalid configuration is refused from the start.
    const P<BackupSync::IMediaSyncerThread> invalid =
        BackupSync::createMediaSyncerThread(vanto::newObject<CSyncConfiguration>().get());
    // The configuration has neither source nor destinations, which gives 1 at creation, before any
    // scan.
    EXPECT_EQ(invalid->getLastResult(), 1);
    EXPECT_EQ(invalid->scan(false, nullptr), 1);
}

TEST_F(BackupSyncTest, DroppingTheThreadWaitsForItsWorker) {
    writeFile(src("a.jpg"), "a");
    const P<CThreadListener> listener = vanto::newObject<CThreadListener>();
    listener->gate->reset();
    P<BackupSync::IMediaSyncerThread> thread =
        BackupSync::createMediaSyncerThread(configuration().get());
    ASSERT_EQ(thread->scan(false, listener.get()), 0);
    ASSERT_TRUE(waitUntil([&] { return listener->inProgress.load(); }));
    // Clearing the pointer drops the last reference and runs the destructor, which blocks. It runs
    // on another thread because this one still has to open the gate.
    auto drop = std::async(std::launch::async, [&] { thread = nullptr; });
    // Still waiting after 200 ms is the expected outcome: the worker is held at the gate.
    EXPECT_EQ(drop.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    listener->gate->set();
    ASSERT_EQ(drop.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Even cancelled work calls onFinished, and it does so before the destructor returns.
    EXPECT_TRUE(listener->finished->isSet());
}

// A backup stopped in the middle: what did not run is planned again by the next one, which
// knows the destination only from the records.
TEST_F(BackupSyncTest, AStoppedBackupLeavesTheRestForTheNextOne) {
    for (const char* name : {"a/1.jpg", "a/2.jpg", "a/3.jpg", "a/4.jpg"}) {
        writeFile(src(name), name);
    }
    const P<CSyncConfiguration> configuration = this->configuration();
    const P<CThreadListener> listener = vanto::newObject<CThreadListener>();
    {
        const P<BackupSync::IMediaSyncerThread> thread =
            BackupSync::createMediaSyncerThread(configuration.get());
        ASSERT_EQ(thread->scan(true, listener.get()), 0);
        ASSERT_TRUE(listener->finished->waitFor(20000));
        // The worker must be done before the answer function is exchanged below.
        ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
        // One folder and four copies, with indexes 0 to 4.
        ASSERT_EQ(thread->getSyncOperations()->getCount(), 5);
        // The folder and two copies run; the third copy is refused.
        listener->answer = [](std::int32_t index, std::int32_t) { return index < 3; };
        listener->finished->reset();
        ASSERT_EQ(thread->executeSyncOperations(true, listener.get()), 0);
        ASSERT_TRUE(listener->finished->waitFor(20000));
        ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
        // Index 3 was refused, so 0, 1 and 2 ran, and this thread is now blocked by its result.
        EXPECT_EQ(thread->getLastResult(), 8);
    }
    listener->answer = [](std::int32_t, std::int32_t) { return true; };
    const P<BackupSync::IMediaSyncerThread> next =
        BackupSync::createMediaSyncerThread(configuration.get());
    listener->finished->reset();
    ASSERT_EQ(next->scan(true, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !next->isRunning(); }));
    // Of the five operations three were recorded as done, so two copies remain and the folder is
    // not planned again.
    EXPECT_EQ(next->getSyncOperations()->getCount(), 2);
    listener->finished->reset();
    ASSERT_EQ(next->executeSyncOperations(true, listener.get()), 0);
    ASSERT_TRUE(listener->finished->waitFor(20000));
    ASSERT_TRUE(waitUntil([&] { return !next->isRunning(); }));
    for (const char* name : {"a/1.jpg", "a/2.jpg", "a/3.jpg", "a/4.jpg"}) {
        EXPECT_TRUE(fs::exists(dst(name))) << name;
    }
}

}  // namespace
