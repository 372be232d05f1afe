// A folder synchronised into an empty destination beside its peer: the backup benchmarks' tree
// (20,000 files in 1,000 folders, 207 MB, made once and kept in the build tree) synchronised by
// the media syncer (scan, records and execution) set up as the mobile backup's syncer thread sets
// it up (the operations carry their sources' sizes and times; the destination is answered from
// the configuration's records), on the calling thread, into one empty folder and by `rsync -a`
// into another, side by side in one run. Then ten files of the tree change and both destinations
// are brought up to date again, each by the same tool. The page cache is warmed first, a warm-up
// run each, then kRuns runs turn about; the best and the median time of each side and their
// ratios, for the first synchronisation and for the update, and the media syncer's scan alone. Both
// destinations are compared with the tree in full (`diff -r`) after the first synchronisation and
// after the update.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BackupBenchTree.h"
#include "sync/BackupSync/MediaFileInformationProvider.h"
#include "sync/MediaSync/MediaSyncer.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/URI.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vanto::IURI;
using vanto::P;
using vanto::String;

constexpr int kRuns = 5;
constexpr int kChangedFiles = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

P<IURI> folderUri(const fs::path& folder) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String::fromUTF8Bytes("file://" + folder.string() + "/"));
    return uri;
}

// The configuration of a mobile backup of the tree: every file into the destination.
P<MediaSync::CSyncConfiguration> configurationFor(const fs::path& tree,
                                                  const fs::path& destination) {
    const P<MediaSync::CSyncConfiguration> configuration =
        vanto::newObject<MediaSync::CSyncConfiguration>();
    configuration->setSourceFolder(folderUri(tree).get());
    configuration->addDestination(
        MediaSync::createDestinationConfiguration(0, folderUri(destination).get()).get());
    return configuration;
}

struct SSyncRun {
    bool ok = false;
    double seconds = 0;
    // Of which the scan (with the syncer's set-up); the rest is the execution.
    double scanSeconds = 0;
    std::int32_t operations = 0;
};

// One synchronisation as the mobile backup runs it: a new syncer over the configuration with the
// syncer thread's settings, scanned and executed.
SSyncRun synchronise(MediaSync::CSyncConfiguration& configuration) {
    SSyncRun run;
    const Clock::time_point start = Clock::now();
    const P<MediaSync::CMediaSyncer> syncer =
        vanto::newObject<MediaSync::CMediaSyncer>(&configuration);
    syncer->setTransferFileInformation(true);
    syncer->setFileInformationProvider(
        vanto::newObject<BackupSync::CMediaFileInformationProvider>(&configuration).get());
    const std::int32_t scanned =
        syncer->scan(true, static_cast<MediaSync::IMediaSyncerProgressListener*>(nullptr));
    run.scanSeconds = secondsSince(start);
    const std::int32_t executed = scanned == 0 ? syncer->executeSyncOperations(true, nullptr) : -1;
    run.seconds = secondsSince(start);
    run.operations = syncer->getSyncOperations() ? syncer->getSyncOperations()->getCount() : 0;
    run.ok = scanned == 0 && executed == 0;
    if (!run.ok) {
        std::printf("the media syncer ended with scan %d, execution %d\n", scanned, executed);
    }
    return run;
}

bool sameContent(const fs::path& source, const fs::path& copy) {
    return backupbench::runShell("diff -r '" + source.string() + "' '" + copy.string() +
                                 "' > /dev/null")
               .status == 0;
}

// Ten files of the tree get new content, spread over its folders; a new modification time
// comes with the write.
void changeFiles(const fs::path& tree, int round) {
    for (int i = 0; i < kChangedFiles; ++i) {
        const int file = (i * 1997 + round * 31) % backupbench::kFiles;
        const int folder = file % backupbench::kFolders;
        const fs::path folderPath =
            tree / ("group" + std::to_string(folder / 50)) / ("folder" + std::to_string(folder));
        for (const char* extension : {".txt", ".bin"}) {
            const fs::path path = folderPath / ("file" + std::to_string(file) + extension);
            if (fs::exists(path)) {
                std::ofstream(path, std::ios::binary | std::ios::app)
                    << "changed in round " << round << "\n";
            }
        }
    }
}

struct SSide {
    std::vector<double> first;
    std::vector<double> update;
    // The media syncer's scans alone.
    std::vector<double> firstScan;
    std::vector<double> updateScan;
};

void printSide(const char* name, const SSide& side) {
    std::printf(
        "%-34s first: best %6.3f s  median %6.3f s   update: best %6.3f s  median %6.3f s\n", name,
        *std::min_element(side.first.begin(), side.first.end()), median(side.first),
        *std::min_element(side.update.begin(), side.update.end()), median(side.update));
}

}  // namespace

int main(int argc, char** argv) {
    // A smaller number of runs may be given, for profiling.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRuns;
    const fs::path work = TW_MEDIA_SYNC_BENCH_FOLDER;
    const fs::path tree = work / "tree";
    const fs::path outputs = work / "outputs";
    if (!fs::exists(tree)) {
        std::printf("making the tree of %d files...\n", backupbench::kFiles);
        fs::create_directories(work);
        backupbench::generateTree(tree.string());
    }
    std::error_code ignored;
    fs::remove_all(outputs, ignored);
    fs::create_directories(outputs);
    // The synchronised trees are removed however the run ends: each is as large as the tree.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removeOutputs(
        &outputs, [](const fs::path* folder) {
            std::error_code error;
            fs::remove_all(*folder, error);
        });
    // Warm the page cache: both sides read the tree from memory.
    backupbench::runShell("find '" + tree.string() + "' -type f -exec cat {} + > /dev/null");

    SSide ours;
    SSide rsync;
    std::int32_t firstOperations = 0;
    std::int32_t updateOperations = 0;
    for (int run = 0; run <= runs; ++run) {
        // Run 0 is the warm-up of each side; the order turns about from run to run.
        const fs::path oursFolder = outputs / ("ours" + std::to_string(run));
        const fs::path rsyncFolder = outputs / ("rsync" + std::to_string(run));
        fs::create_directories(oursFolder);
        fs::create_directories(rsyncFolder);
        const P<MediaSync::CSyncConfiguration> configuration = configurationFor(tree, oursFolder);
        const std::string rsyncCommand =
            "rsync -a '" + tree.string() + "/' '" + rsyncFolder.string() + "/'";

        // Each side starts with nothing of the other's left to write back: the writeback of
        // the 207 MB the side before wrote would otherwise slow down whichever runs next.
        const auto runOurs = [&] {
            ::sync();
            return synchronise(*configuration);
        };
        const auto runPeer = [&] {
            ::sync();
            return backupbench::runShell(rsyncCommand);
        };
        const auto both = [&](bool oursFirst, SSyncRun& mine, backupbench::Measure& peer) {
            if (oursFirst) {
                mine = runOurs();
                peer = runPeer();
            } else {
                peer = runPeer();
                mine = runOurs();
            }
            if (!mine.ok || peer.status != 0) {
                std::printf("FAILED: %s\n", mine.ok ? "rsync -a" : "the media syncer");
                return false;
            }
            if (!sameContent(tree, oursFolder) || !sameContent(tree, rsyncFolder)) {
                std::printf("FAILED: a destination differs from the tree (ours %s, rsync %s)\n",
                            sameContent(tree, oursFolder) ? "equal" : "DIFFERS",
                            sameContent(tree, rsyncFolder) ? "equal" : "DIFFERS");
                return false;
            }
            return true;
        };

        SSyncRun first;
        backupbench::Measure firstPeer;
        if (!both(run % 2 == 1, first, firstPeer)) {
            return 1;
        }
        changeFiles(tree, run);
        SSyncRun update;
        backupbench::Measure updatePeer;
        if (!both(run % 2 == 0, update, updatePeer)) {
            return 1;
        }
        fs::remove_all(oursFolder, ignored);
        fs::remove_all(rsyncFolder, ignored);
        if (run > 0) {
            ours.first.push_back(first.seconds);
            ours.update.push_back(update.seconds);
            ours.firstScan.push_back(first.scanSeconds);
            ours.updateScan.push_back(update.scanSeconds);
            rsync.first.push_back(firstPeer.seconds);
            rsync.update.push_back(updatePeer.seconds);
            firstOperations = first.operations;
            updateOperations = update.operations;
        }
    }
    std::printf(
        "tree: %d files in %d folders; the media syncer planned %d operations, then %d "
        "after %d files changed; both destinations equal the tree (diff -r) each time\n",
        backupbench::kFiles, backupbench::kFolders, firstOperations, updateOperations,
        kChangedFiles);
    printSide("rsync -a", rsync);
    printSide("media syncer", ours);
    std::printf("%-34s first: median %6.3f s   update: median %6.3f s\n", "  of which its scan",
                median(ours.firstScan), median(ours.updateScan));
    const auto ratios = [](const std::vector<double>& mine, const std::vector<double>& peer) {
        std::vector<double> own;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            own.push_back(mine[i] / peer[i]);
        }
        return own;
    };
    std::printf(
        "ratio media syncer / rsync -a, into an empty folder: best %.3fx, median %.3fx, median "
        "of the runs' own %.3fx (goal at most 1.2x)\n",
        *std::min_element(ours.first.begin(), ours.first.end()) /
            *std::min_element(rsync.first.begin(), rsync.first.end()),
        median(ours.first) / median(rsync.first), median(ratios(ours.first, rsync.first)));
    std::printf(
        "ratio media syncer / rsync -a, after %d files changed: best %.3fx, median %.3fx, "
        "median of the runs' own %.3fx (goal at most 1.5x)\n",
        kChangedFiles,
        *std::min_element(ours.update.begin(), ours.update.end()) /
            *std::min_element(rsync.update.begin(), rsync.update.end()),
        median(ours.update) / median(rsync.update), median(ratios(ours.update, rsync.update)));
    return 0;
}
