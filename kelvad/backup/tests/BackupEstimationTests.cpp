/*
 * Drives a backup manager by its events and checks what it tells about a run: the size estimate
 * against sums from find and du, the end of a wait that the user aborts, and the absence of the
 * password from reports, messages and target files. The start event comes first; the preparation
 * event then waits for the estimate, so a finished size can be read right after it. What happened
 * is read back from the manager, the page and a message sink that the host holds as its status
 * device.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "BackupRunSupport.h"
#include "kelvad/support/SessionReport.h"

namespace {

using namespace backuprun;

// Gives the first number the command prints, or -1 when no pipe opens or the output does not begin
// with a number. The exit status is not looked at. A tree without files also gives -1, because awk
// prints an empty line for a sum it never started.
std::int64_t commandNumber(const std::string& command) {
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    long long value = -1;
    if (std::fscanf(pipe, "%lld", &value) != 1) {
        value = -1;
    }
    ::pclose(pipe);
    return value;
}

TEST(BackupEstimation, TheEstimateIsTheSizeOfTheSelectedFilesBesideDu) {
    SRun run;
    run.makeSource();
    // The link points at the large file; following it would count big.bin twice and lift the
    // estimate above find's sum.
    run.tree.file("src/link-target-size-not-counted", "x");
    std::filesystem::create_symlink(run.source() / "big.bin", run.source() / "link");
    run.include(run.source());
    run.manager->HandleEvent(kEventStart);
    EXPECT_EQ(run.manager->GetState(), kBackupStarted);
    run.manager->HandleEvent(kEventPrepareFolderBackup);
    bool finished = false;
    const std::int64_t estimate = run.manager->GetEstimatedSize(&finished);
    EXPECT_TRUE(finished);
    // The regular files' sizes: a link counts for nothing, folders for nothing.
    const std::int64_t files =
        commandNumber("find '" + run.source().string() +
                      "' -type f -printf '%s\\n' | awk '{s+=$1} END {print s}'");
    const std::int64_t du = commandNumber("du -sb '" + run.source().string() + "'");
    EXPECT_EQ(estimate, files);
    // du -sb adds the folders' own sizes and the link's length, so it is an upper bound and not an
    // equal.
    EXPECT_LE(estimate, du);
    std::printf("estimate %lld bytes, du -sb %lld bytes\n", static_cast<long long>(estimate),
                static_cast<long long>(du));
    SBackupSizeEstimate record;
    run.host->discCapacity = 2 * CBackupManager::kMiB + 1024 * 1024;
    run.manager->GetSizeEstimate(0, record);
    EXPECT_EQ(record.total, estimate);
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(record.archived, 0);
    // The source is 3 MiB and 82,352 bytes with the extra one-byte file, so three discs of one MiB
    // are full and the rest needs a fourth.
    EXPECT_EQ(record.discsNeeded, (estimate + CBackupManager::kMiB - 1) / CBackupManager::kMiB);
    EXPECT_EQ(utf8(run.manager->GetEstimateText()), std::to_string(estimate) + " B to archive");
}

TEST(BackupEstimation, AbortingTheWaitEndsTheRunWithAUserAbort) {
    SRun run;
    // A walk long enough to be waited for.
    run.include("/usr");
    const auto sink = archivetest::newSink();
    run.host->statusDevice = vorx::Ref<vorx::IMessageSink>::share(sink.get());
    run.manager->SetCallback(&run.page);
    run.manager->HandleEvent(kEventStart);
    // The user stops while the page waits; meanwhile the wait keeps the page responsive.
    std::thread stop([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        run.page.abortAfterProgress = 0;
    });
    const auto begin = std::chrono::steady_clock::now();
    run.manager->HandleEvent(kEventPrepareFolderBackup);
    const auto waited = std::chrono::steady_clock::now() - begin;
    // The thread refers to run, so it must end before the page is read and before run goes.
    stop.join();
    EXPECT_GE(run.page.idleCalls, 2);
    EXPECT_EQ(run.manager->GetState(), kBackupFailed);
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kAborted);
    EXPECT_LT(waited, std::chrono::seconds(5));
    bool userAbort = false;
    for (const auto& report : archivetest::reportsOf(*sink)) {
        userAbort = userAbort || report.party == "CBackupManager";
    }
    EXPECT_TRUE(userAbort);
    run.manager->SetCallback(nullptr);
}

TEST(BackupEstimation, ThePasswordReachesNeitherTheSessionReportNorTheStatusDevice) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    CSessionReport report;
    report.Init();
    run.host->sessionReport = &report;
    const auto sink = archivetest::newSink();
    run.host->statusDevice = vorx::Ref<vorx::IMessageSink>::share(sink.get());
    const std::string marker = "pw-MARKER-0815";
    run.manager->SetPassword(utf16(marker));
    run.runToFolder("Daily", CBackupManager::kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    TiXmlPrinter printer;
    report.Accept(&printer);
    const std::string text = printer.CStr();
    // Two step names are looked for first: in an empty report the missing password would prove
    // nothing.
    EXPECT_NE(text.find("write-data"), std::string::npos);
    EXPECT_NE(text.find("wait-for-file-information"), std::string::npos);
    EXPECT_EQ(text.find(marker), std::string::npos);
    for (const auto& message : archivetest::reportsOf(*sink)) {
        EXPECT_EQ(message.message.find(marker), std::string::npos);
        EXPECT_EQ(message.fileName.find(marker), std::string::npos);
    }
    for (const std::string& name : run.targetFiles()) {
        EXPECT_EQ(readFile(run.target() / name).find(marker), std::string::npos);
    }
}

}  // namespace
