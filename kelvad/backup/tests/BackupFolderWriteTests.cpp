/*
 * Backs up generated trees into a target folder and checks what stands there afterwards: file
 * names and sizes, what an extraction gives, and the manager's state and result. Many tests make a
 * good backup first and then disturb the next run by an abort, a kill or a write error, after
 * which the earlier set must still be whole, or the new one once its journal has its name. Runs
 * that are to be killed or limited happen in forked children. The fork comes before the first run
 * or after a reset event, since fork copies only the calling thread.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "BackupRunSupport.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "zubarc/PartSetJournal.h"

namespace {

using namespace backuprun;

constexpr std::int64_t kMiB = CBackupManager::kMiB;

// Maps each file name in the target folder to its whole contents, so one comparison finds a
// changed, an added and a missing file. Temporary parts are in the list as well, which is why a
// test that expects some has to take them out first.
std::map<std::string, std::string> contentsOf(const SRun& run) {
    std::map<std::string, std::string> files;
    for (const std::string& name : run.targetFiles()) {
        files[name] = readFile(run.target() / name);
    }
    return files;
}

TEST(BackupFolderWrite, NumberedPartsOfOneMiBExtractEqualToTheSourceAndAreRecorded) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kSucceeded);
    const std::vector<std::string> files = run.targetFiles();
    // The source holds 3,228,079 bytes, which is 82,351 more than three parts of 1 MiB can take,
    // so four is the least for content that does not compress.
    ASSERT_GE(files.size(), 4u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        char expected[32];
        // Numbers start at 001 and have no gaps. Comparing by index also needs the target files
        // listed in name order.
        std::snprintf(expected, sizeof expected, "Daily.%03zu.zubbak", i + 1);
        EXPECT_EQ(files[i], expected);
        const std::string bytes = readFile(run.target() / files[i]);
        EXPECT_EQ(bytes.substr(0, 9), "ZUBBACKUP");
        EXPECT_LE(bytes.size(), static_cast<std::size_t>(kMiB));
    }
    EXPECT_EQ(run.extractAndCompare("Daily"), 0);
    // The estimate is the sum of the file sizes; the page saw progress up to the whole.
    EXPECT_EQ(run.manager->GetEstimatedSize(), 3 * 1024 * 1024 + 12345 + 6 + 70000);
    EXPECT_GT(run.page.progressCalls.load(), 3);
    EXPECT_DOUBLE_EQ(run.page.lastOverall, 1.0);
    // The record names the first part.
    CBackupMetaInfoStore store(utf16((run.tree.root() / "data").string() + "/"));
    ASSERT_TRUE(store.Load());
    ASSERT_EQ(store.GetCount(), 1);
    EXPECT_EQ(utf8(store.GetAt(0).GetBackupPath()), (run.target() / "Daily.001.zubbak").string());
}

TEST(BackupFolderWrite, APasswordEncryptsOneSingleFileAndIsUsedUpByTheRun) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    const std::string marker = "pw-MARKER-4711";
    run.manager->SetPassword(utf16(marker));
    // A split size of -1 sets no limit here, and a set of one part carries no number in its name.
    run.runToFolder("Secret", -1);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    EXPECT_EQ(run.targetFiles(), std::vector<std::string>{"Secret.zubbak"});
    const std::string bytes = readFile(run.target() / "Secret.zubbak");
    EXPECT_EQ(bytes.find(marker), std::string::npos);
    EXPECT_EQ(bytes.find("alpha"), std::string::npos);
    // The extraction without the password has to fail first; otherwise the success on the next
    // line would not show that the password matters.
    EXPECT_NE(run.extractAndCompare("Secret"), 0);
    EXPECT_EQ(run.extractAndCompare("Secret", marker), 0);
    // A second run of the same options must not write the backup in the clear.
    EXPECT_TRUE(run.manager->HasPassword());
    // The manager still says that it has a password, since the option stays set, but the first run
    // has used the password itself up. The second run therefore ends with kPasswordNeeded before
    // it touches the file, whose bytes must be the same as before.
    run.runToFolder("Secret", -1);
    EXPECT_EQ(run.manager->GetState(), kBackupFailed);
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kPasswordNeeded);
    EXPECT_EQ(readFile(run.target() / "Secret.zubbak"), bytes);
}

TEST(BackupFolderWrite, AStoppedRunLeavesTheEarlierBackupAndTheNextRunItsLeftovers) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    const auto earlier = contentsOf(run);
    // The user stops the second run in its second part.
    run.tree.file("src/a.txt", "changed\n");
    run.page.abortAfterProgress = 2;
    run.runToFolder("Daily", kMiB);
    EXPECT_EQ(run.manager->GetState(), kBackupFailed);
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kAborted);
    // The maps are compared whole, so this also shows that the aborted run took its own temporary
    // parts away.
    EXPECT_EQ(contentsOf(run), earlier);
    // A killed run's temporary part is removed by the next run; a single-part set replaces
    // the numbered one whole.
    run.tree.file("out/.Daily.007.zubbak.partial", "left over");
    // -1 switches the page's abort off again; the value 2 from the stopped run would end this one
    // too.
    run.page.abortAfterProgress = -1;
    run.runToFolder("Daily", -1);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    EXPECT_EQ(run.targetFiles(), std::vector<std::string>{"Daily.zubbak"});
    EXPECT_EQ(run.extractAndCompare("Daily"), 0);
}

TEST(BackupFolderWrite, AKilledRunLeavesTheEarlierBackupIntact) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    const auto earlier = contentsOf(run);
    run.tree.file("src/a.txt", "changed\n");
    // The project page is shown again: the finished run's writer chain and its compression
    // threads go, so the child starts from a process without other threads.
    run.manager->HandleEvent(kEventResetRun);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGKILL cannot be caught, so none of the manager's cleanup runs in the child. Should the
    // child get to its end, _exit keeps it from going on with the test and from running
    // destructors for things that the parent still uses.
    if (child == 0) {
        // The child writes slowly until it is killed.
        run.page.onProgress = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
        run.runToFolder("Daily", kMiB);
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool writing = false;
    // The kill has to fall into the writing of a part. The parent therefore looks for a temporary
    // name every 10 ms and gives up after 20 seconds, so that a child that never writes cannot
    // hang the test.
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : run.targetFiles()) {
            writing = writing || name.ends_with(".partial");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Without these two checks the test could pass on a child that was killed before it wrote
    // anything or that had already finished.
    ASSERT_TRUE(writing);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto now = contentsOf(run);
    // The killed child could not remove its temporary parts, so they are expected here and left
    // out of the comparison. Everything under a final name must be unchanged.
    std::erase_if(now, [](const auto& entry) { return entry.first.ends_with(".partial"); });
    EXPECT_EQ(now, earlier);
    // The earlier backup still extracts to the earlier source.
    run.tree.file("src/a.txt", "alpha\n");
    EXPECT_EQ(run.extractAndCompare("Daily"), 0);
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    for (const std::string& name : run.targetFiles()) {
        EXPECT_FALSE(name.ends_with(".partial")) << name;
    }
}

// The set's part files as they stand, without hidden files.
std::vector<std::string> partsOf(const SRun& run) {
    std::vector<std::string> parts = run.targetFiles();
    std::erase_if(parts, [](const std::string& name) { return name.starts_with('.'); });
    return parts;
}

// Returns what std::system gives, a wait status and not a plain exit code; the callers compare it
// only with 0, which means success.
int shell(const std::string& command) {
    return std::system(command.c_str());
}

// Each round forks a child that backs up the other source over the current set, and kills it at
// one chosen step of the change from old parts to new. An extraction must then give exactly one of
// the two sources. The round's outcome decides what counts as the current set, so the next round
// starts from what the kill really left.
TEST(BackupFolderWrite, AKillWhileTheNewPartsAreMadeCurrentLeavesTheEarlierOrTheNewBackupWhole) {
    SRun run;
    // Two sources of different part counts, so that a new set replaces a larger earlier one
    // and a smaller one.
    const path larger = run.tree.root() / "larger";
    const path smaller = run.tree.root() / "smaller";
    // Noise hardly compresses, so the sizes fix the part counts: a little over 3 MiB gives four
    // parts of 1 MiB, a little over 1 MiB gives two.
    run.tree.file("larger/big.bin", noise(3 * 1024 * 1024 + 777, 1));
    run.tree.file("larger/a.txt", "larger\n");
    run.tree.file("larger/deep/b.bin", noise(70000, 2));
    run.tree.file("smaller/mid.bin", noise(1024 * 1024 + 4321, 3));
    run.tree.file("smaller/a.txt", "smaller\n");
    run.tree.folder("smaller/empty");
    // Both trees are copied to the same source path in turn, so the include rule and the paths
    // stored in the archive stay the same and only the contents differ.
    const auto useSource = [&](const path& tree) {
        ASSERT_EQ(shell("rm -rf '" + run.source().string() + "' && cp -a '" + tree.string() +
                        "' '" + run.source().string() + "'"),
                  0);
    };
    run.include(run.source());
    std::map<std::string, std::vector<std::string>> partsFor;
    // The larger tree comes last, so its set is the one in the target folder when the rounds
    // begin; the starting value of current relies on this.
    for (const path& tree : {smaller, larger}) {
        useSource(tree);
        run.runToFolder("Daily", kMiB, false);
        ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
        partsFor[tree.string()] = partsOf(run);
    }
    // A difference of at least two parts makes the change to the smaller set remove more than one
    // file, so a kill can also fall between two removals.
    ASSERT_GT(partsFor[larger.string()].size(), partsFor[smaller.string()].size() + 1);
    // The children start from a process without other threads.
    run.manager->HandleEvent(kEventResetRun);

    path current = larger;
    // Follows the tree that was last copied to the source path. It differs from current when a
    // kill left the earlier set standing, and the last run of the test archives this tree.
    path inSource = larger;
    // The fixed seed repeats the same sequence of steps and delays in each run of the test.
    std::mt19937 random(88);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const path next = current == larger ? smaller : larger;
        useSource(next);
        inSource = next;
        // The finishing step: the journal's rename, one rename per new part, one removal per
        // earlier part that the new set does not replace, the journal's removal.
        const std::size_t earlierCount = partsFor[current.string()].size();
        const std::size_t nextCount = partsFor[next.string()].size();
        // From four parts to two this is 2 + 2 + 2 = 6 steps, from two to four it is 2 + 4 + 0 =
        // 6. The step to kill before is then drawn from 0 to 5.
        const int steps = static_cast<int>(
            2 + nextCount + (earlierCount > nextCount ? earlierCount - nextCount : 0));
        const int killBefore = std::uniform_int_distribution<int>(0, steps - 1)(random);
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
        // The child says when it comes to a step and waits there until the parent lets it go
        // on; the parent kills it a random moment after it came to the chosen step.
        int toParent[2];
        int toChild[2];
        ASSERT_EQ(::pipe(toParent), 0);
        ASSERT_EQ(::pipe(toChild), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            // The observer is set after the fork, so only the child stops at the steps. It sends
            // one byte and blocks until one comes back; when the parent's end is closed the read
            // gives nothing and the child exits with 3.
            zubarc::CPartSetJournal::setStepObserver([&] {
                char step = 's';
                if (::write(toParent[1], &step, 1) != 1 || ::read(toChild[0], &step, 1) != 1) {
                    ::_exit(3);
                }
            });
            // The exit codes 0 and 2 come up only if the child runs to its end, and the check for
            // a signal below then fails.
            run.runToFolder("Daily", kMiB, false);
            ::_exit(run.manager->GetState() == kBackupSucceeded ? 0 : 2);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        int seen = 0;
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A step is answered only while seen is not above killBefore. For killBefore 2 the first
        // two bytes are answered and those steps are done; the third byte makes seen 3, gets no
        // answer and ends the loop, with the child waiting before its third step.
        while (seen <= killBefore && !ended && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{toParent[0], POLLIN, 0};
            // The poll returns after 100 ms at the latest, so the deadline is looked at even when
            // the child is silent; a plain read would block past it.
            if (::poll(&ready, 1, 100) != 1) {
                continue;
            }
            char step = 0;
            const ssize_t got = ::read(toParent[0], &step, 1);
            ended = got != 1;
            seen += got == 1 ? 1 : 0;
            if (!ended && seen <= killBefore && ::write(toChild[1], &step, 1) != 1) {
                ended = true;
            }
        }
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(toParent[0]);
        ::close(toChild[1]);
        ASSERT_EQ(seen, killBefore + 1) << "the child did not reach the step";
        ASSERT_TRUE(WIFSIGNALED(status));

        // A restore of the set now: whole, equal to the earlier source or the new one.
        const path dest = run.tree.root() / ("restored" + std::to_string(round));
        ASSERT_EQ(shell(std::string(ZUBARC_HARNESS) + " extract --in '" +
                        (run.target() / "Daily").string() + "' --dest '" + dest.string() +
                        "' > /dev/null"),
                  0);
        // The extraction puts files under dest by their full path. The strings are joined because
        // the path operator / would drop dest when the right side is absolute.
        const std::string restored = dest.string() + run.source().string();
        const bool isEarlier =
            shell("diff -r '" + current.string() + "' '" + restored + "' > /dev/null") == 0;
        const bool isNext =
            shell("diff -r '" + next.string() + "' '" + restored + "' > /dev/null") == 0;
        // Exactly one comparison may succeed: if both fail, the restored files are a mixture or
        // incomplete.
        EXPECT_NE(isEarlier, isNext);
        // Killed before the journal took its name the earlier set stands, after it the new one.
        EXPECT_EQ(isNext, killBefore > 0);
        const path now = isNext ? next : current;
        // Nothing but the extraction has run since the kill, so it is the extraction that brings a
        // half-done change to its end: the part names are those of one whole set and the journal
        // is gone. With killBefore 1 the journal has its name but no new part has been renamed
        // yet, and still the new set must stand here.
        EXPECT_EQ(partsOf(run), partsFor[now.string()]);
        EXPECT_FALSE(std::filesystem::exists(run.target() / ".Daily.zubbak.publish"));
        std::filesystem::remove_all(dest);
        current = now;
    }
    // The next run removes what the killed ones left.
    run.runToFolder("Daily", kMiB, false);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    // The unfiltered list is compared, so a hidden temporary file left by one of the killed
    // children would show.
    EXPECT_EQ(run.targetFiles(), partsFor[inSource.string()]);
}

// A regular file in the target folder's place makes each attempt fail alike, even for a user whom
// permission bits would not stop.
TEST(BackupFolderWrite, APartFileThatCannotBeCreatedIsAskedRetryOrAbort) {
    struct SCase {
        const char* name;
        bool page;
        // The page gives these in order, 1 for retry and 0 for abort. With {1, 0} the first
        // failure is tried again, fails again and is then aborted, which makes two questions.
        std::deque<int> answers;
        std::size_t questions;
        BackupResult result;
    };
    const SCase cases[] = {
        {"abort", true, {0}, 1, BackupResult::kAborted},
        {"retry, then abort", true, {1, 0}, 2, BackupResult::kAborted},
        {"no status page", false, {}, 0, BackupResult::kFailed},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        SRun run;
        run.makeSource();
        run.include(run.source());
        const auto sink = archivetest::newSink();
        run.host->statusDevice = vorx::Ref<vorx::IMessageSink>::share(sink.get());
        run.page.fatalAnswers = row.answers;
        // The target folder is a file: no part can be made in it.
        run.tree.file("out", "not a folder");
        run.manager->SetTargetPath(utf16((run.target() / "Daily").string()));
        run.manager->SetCallback(row.page ? &run.page : nullptr);
        run.manager->HandleEvent(kEventStart);
        run.manager->HandleEvent(kEventPrepareFolderBackup);
        run.manager->HandleEvent(kEventWriteFolder);
        EXPECT_EQ(run.manager->GetState(), kBackupFailed);
        EXPECT_EQ(run.manager->GetResult(), row.result);
        EXPECT_EQ(run.page.fatalErrors.size(), row.questions);
        // The question names the part as the backup will name it, not its temporary file.
        for (const std::string& asked : run.page.fatalErrors) {
            EXPECT_EQ(asked, (run.target() / "Daily.zubbak").string());
        }
        // Each failure is reported with the file's name; an abort as the user's.
        const auto reports = archivetest::reportsOf(*sink);
        std::size_t fileReports = 0;
        std::size_t aborts = 0;
        for (const auto& report : reports) {
            fileReports += report.party == "Win32Error" && report.hasFileName ? 1 : 0;
            aborts += report.party == "CBackupManager" ? 1 : 0;
        }
        // Each question follows one failed attempt. Without a page nobody is asked, but the single
        // failure must still be reported, hence the lower bound of 1.
        EXPECT_EQ(fileReports, std::max<std::size_t>(row.questions, 1));
        EXPECT_EQ(aborts, row.result == BackupResult::kAborted ? 1u : 0u);
        EXPECT_EQ(readFile(run.target()), "not a folder");
    }
}

TEST(BackupFolderWrite, ARunThatArchivesNoFileEndsWithItsReasonAndKeepsTheEarlierBackup) {
    SRun run;
    run.tree.file("out/Daily.zubbak", "earlier");
    // No rule selects anything.
    run.runToFolder("Daily", -1);
    EXPECT_EQ(run.manager->GetState(), kBackupFailed);
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kNothingArchived);
    // An empty set must not be made current, because it would take the place of a backup that can
    // still be restored.
    EXPECT_EQ(run.targetFiles(), std::vector<std::string>{"Daily.zubbak"});
    EXPECT_EQ(readFile(run.target() / "Daily.zubbak"), "earlier");
}

TEST(BackupFolderWrite, ItemsLeftOutEndTheRunWithErrorsNamingThem) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    const std::string gone = (run.source() / "a.txt").string();
    // The file goes between the walk and its archiving; the page skips it.
    run.page.onAccept = [&](const std::string& item) {
        if (item == gone) {
            std::filesystem::remove(item);
        }
    };
    run.runToFolder("Daily", -1);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    // The state says that a backup exists, while the result says that it is not complete; a caller
    // that reads the state alone misses the left-out file.
    EXPECT_EQ(run.manager->GetResult(), BackupResult::kWithErrors);
    EXPECT_EQ(run.manager->GetSkippedItems(), std::vector<std::string>{gone});
    // The comparison uses the source as it is now, without a.txt, so the archive matches although
    // the file was skipped.
    EXPECT_EQ(run.extractAndCompare("Daily"), 0);
}

TEST(BackupFolderWrite, ABackupIntoItsOwnSourceLeavesItsPartFilesOut) {
    SRun run;
    run.makeSource();
    // The included root also holds the target folder, so the walk meets the parts while they are
    // written.
    run.include(run.tree.root());
    run.tree.file("out/Daily.zubbak", "earlier");
    // The name begins like the set's parts but is none of them, so leaving out whatever starts
    // with the set's name would lose a file of the user.
    run.tree.file("out/Daily.x.txt", "kept");
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    const path dest = run.tree.root() / "extracted";
    ASSERT_EQ(std::system((std::string(ZUBARC_HARNESS) + " extract --in '" +
                           (run.target() / "Daily").string() + "' --dest '" + dest.string() +
                           "' > /dev/null")
                              .c_str()),
              0);
    // relative_path takes the leading slash off; joined with an absolute path, dest would be
    // dropped and the real target folder checked instead.
    const path restored = dest / run.target().relative_path();
    EXPECT_TRUE(std::filesystem::exists(restored / "Daily.x.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(restored)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("Daily.0")) << entry.path();
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Daily")) << entry.path();
    }
}

// The wanted size is raised to at least 1 MiB and then lowered to what the file system holds and
// to the profile's limit, which is in KiB: 2048 brings 5 MiB down to 2 MiB. The values 0 and -1
// leave the choice to the limits, and -1 comes back when there is none. 6 GiB would turn into 2
// GiB if it were cut to 32 bits.
TEST(BackupFolderWrite, SplitSizesTheLargestFileAndTheProfileLimitGiveThePartSize) {
    constexpr std::int64_t kGiB = 1024 * kMiB;
    struct SCase {
        const char* name;
        std::int64_t split;
        std::int64_t largest;
        std::int32_t debugKiB;  // -1: not set
        std::int64_t partSize;
    };
    const SCase cases[] = {
        {"1 KiB is raised to 1 MiB", 1024, -1, -1, kMiB},
        {"5 MiB on a 4 GiB file system", 5 * kMiB, 4 * kGiB - 1, -1, 5 * kMiB},
        {"larger than the file system holds", 8 * kGiB, 4 * kGiB - 1, -1, 4 * kGiB - 1},
        {"automatic on a 4 GiB file system", -1, 4 * kGiB - 1, -1, 4 * kGiB - 1},
        {"automatic without a limit", 0, -1, -1, -1},
        {"6 GiB in 64 bits", 6 * kGiB, -1, -1, 6 * kGiB},
        {"the profile's limit", 5 * kMiB, -1, 2048, 2 * kMiB},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        SRun run;
        run.host->maximumFileSize = row.largest;
        if (row.debugKiB != -1) {
            run.host->profile[u"debug/MaxPartSize"] = row.debugKiB;
        }
        // No rule includes anything, so nothing is archived and sizes of several GiB cost no disk
        // space; the part size is set all the same.
        run.runToFolder("Daily", row.split);
        EXPECT_EQ(run.manager->GetPartSize(), row.partSize);
    }
}

}  // namespace

namespace {

TEST(BackupFolderWrite, AFullDiskIsAskedAndAnAbortKeepsTheEarlierBackup) {
    SRun run;
    run.makeSource();
    run.include(run.source());
    run.tree.file("out/Daily.zubbak", "earlier");
    // The limit is set in a child because it holds for the whole process and would hit the later
    // tests as well.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process may write files of 1 MiB at most: the single part cannot be written.
        const rlimit limit{kMiB, kMiB};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The first answer tries the write again and the second aborts, so exactly two questions
        // are expected.
        run.page.fatalAnswers = {1, 0};
        run.runToFolder("Daily", -1);
        const bool asked = run.page.fatalErrors.size() == 2;
        ::_exit(run.manager->GetState() == kBackupFailed &&
                        run.manager->GetResult() == BackupResult::kAborted && asked
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A write past the limit raises SIGXFSZ, which ends a process by default. A normal exit shows
    // that the run got a write error instead and could ask the page.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(run.targetFiles(), std::vector<std::string>{"Daily.zubbak"});
    EXPECT_EQ(readFile(run.target() / "Daily.zubbak"), "earlier");
}

}  // namespace
