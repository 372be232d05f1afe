#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BackupRunSupport.h"

namespace {

using namespace backuprun;

void waitForEstimate(const CBackupManager& manager) {
    bool finished = false;
    while (manager.GetEstimatedSize(&finished), !finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The events the pages, the page callbacks and the write worker send, and the states they
// leave. The estimate is let finish before each event but 7, so that event 8 does not wait.
TEST(BackupEvents, EventsAndTheStatesTheyLeave) {
    struct SCase {
        const char* name;
        int source;  // 0 none, 1 the source tree, 2 empty folders only
        std::vector<int> events;
        int state;
        BackupResult result;
    };
    const SCase cases[] = {
        {"start", 0, {7}, kBackupStarted, BackupResult::kNone},
        {"start, wait for a finished estimate", 0, {7, 8}, kBackupStarted, BackupResult::kNone},
        {"folder run", 1, {7, 8, 3}, kBackupSucceeded, BackupResult::kSucceeded},
        {"folder run without the wait", 1, {7, 3}, kBackupSucceeded, BackupResult::kSucceeded},
        {"folder run of nothing", 0, {7, 8, 3}, kBackupFailed, BackupResult::kNothingArchived},
        {"folder run of empty folders", 2, {7, 3}, kBackupFailed, BackupResult::kNothingArchived},
        {"first disc prepared", 1, {7, 2}, kBackupWritingDisc, BackupResult::kNone},
        {"disc backup prepared", 1, {7, 2, 4}, kBackupDiscPrepared, BackupResult::kNone},
        {"failed", 1, {7, 2, 6}, kBackupFailed, BackupResult::kFailed},
        {"reset after a failure", 1, {7, 6, 1}, kBackupRunReset, BackupResult::kFailed},
        {"new project during a run", 1, {7, 0}, kBackupNoRun, BackupResult::kNone},
        {"reset during a run", 1, {7, 1}, kBackupRunReset, BackupResult::kNone},
        {"an unknown event changes nothing", 1, {7, 9}, kBackupStarted, BackupResult::kNone},
        {"a new start after success", 1, {7, 3, 7}, kBackupStarted, BackupResult::kNone},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        SRun run;
        if (row.source == 1) {
            run.makeSource();
        } else if (row.source == 2) {
            run.tree.folder("src/empty/er");
            run.tree.folder("src/also empty");
        }
        if (row.source != 0) {
            run.include(run.source());
        }
        std::filesystem::create_directories(run.target());
        run.manager->SetTargetPath(utf16((run.target() / "Daily").string()));
        for (const int event : row.events) {
            if (event != kEventStart && run.manager->GetState() == kBackupStarted) {
                waitForEstimate(*run.manager);
            }
            run.manager->HandleEvent(event);
        }
        EXPECT_EQ(run.manager->GetState(), row.state);
        EXPECT_EQ(run.manager->GetResult(), row.result);
    }
}

TEST(BackupEvents, ADiscBackupReadsItsPartsAndEndsWhenEverythingIsArchived) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    run.host->workingFolder = utf16((run.tree.root() / "engine-work").string());
    run.manager->SetWriteToDisc(true);
    run.manager->SetTargetPath(u"Backup-disc");
    run.manager->HandleEvent(kEventStart);
    run.manager->HandleEvent(kEventPrepareDisc);
    ASSERT_EQ(run.manager->GetState(), kBackupWritingDisc);
    EXPECT_EQ(run.host->dataProjects, 1);
    run.manager->HandleEvent(kEventPrepareDiscBackup);
    ASSERT_EQ(run.manager->GetState(), kBackupDiscPrepared);
    EXPECT_EQ(run.host->engineWriterPreparations, 1);
    // The engine's working files are kept out.
    EXPECT_FALSE(
        run.manager->AcceptItem(utf16((run.tree.root() / "engine-work/spool-1.tmp").string())));
    EXPECT_TRUE(run.manager->AcceptItem(utf16((run.source() / "a.txt").string())));
    // The image's modifier reads the parts: one part without a disc limit, the whole archive.
    ASSERT_EQ(run.manager->GetPartCount(), 1);
    const auto stream = run.manager->GetPartStream(0);
    std::string bytes;
    char buffer[65536];
    while (!stream->IsEndOfStream()) {
        bytes.append(buffer, stream->Read(buffer, sizeof buffer));
    }
    EXPECT_FALSE(stream->HasError());
    EXPECT_EQ(bytes.substr(0, 9), "ZUBBACKUP");
    EXPECT_EQ(stream->GetLength(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(run.manager->IsPartComplete(0));
    EXPECT_EQ(utf8(run.manager->GetPartName(0)), "Backup-disc.zubbak");
    // The part is what a folder backup of one part holds: it extracts equal.
    std::filesystem::create_directories(run.target());
    std::ofstream(run.target() / "Backup-disc.zubbak", std::ios::binary) << bytes;
    EXPECT_EQ(run.extractAndCompare("Backup-disc"), 0);
    run.manager->UpdateParts();
    EXPECT_EQ(run.manager->GetPartCount(), 1);
    // The next disc finds nothing left: the run is recorded without a further engine project.
    run.manager->HandleEvent(kEventPrepareDisc);
    EXPECT_EQ(run.manager->GetState(), kBackupSucceeded);
    EXPECT_EQ(run.host->dataProjects, 1);
}

}  // namespace
