// A backup restored into an empty folder beside its peer: the backup benchmarks' tree (20,000
// files in 1,000 folders, 207 MB) backed up by the backup manager with a password and 16 MiB
// parts, and packed by tar | gzip -6 | openssl enc -aes-256-cbc -pbkdf2 (both made once and
// kept in the build tree); both are put back on the same file system, side by side in one run:
// the restore manager from opening the first part to the end of the restore, as the pages drive
// it (the index read into the item tree timed on its own), and openssl enc -d | tar -xz. Each
// run restores into a fresh empty folder. The page cache is warmed first, a warm-up run each,
// then kRuns runs turn about; the best and the median time of each side, their ratios and the
// median of the runs' own ratios. Every output's file count and bytes are checked against the
// tree, and the last run's outputs are compared with it in full (`diff -r`, and modification
// times to the nanosecond for ours).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BackupBenchTree.h"
#include "bench/RestoreBenchSupport.h"
#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using restorebench::SFolderTotals;
using restorebench::SInputs;
using restorebench::utf16;

constexpr int kRuns = 7;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The status page's answers: write everything, never stop; questions are counted.
class CRestoreCallback final : public IRestoreBackupCallback {
public:
    // Every target is asked about; in an empty folder none may exist yet.
    int CheckOverwrite(const zubarc::IArchiveItemInfo&, std::u16string& path) override {
        struct stat status {};
        if (::lstat(restorebench::utf8(path).c_str(), &status) == 0) {
            ++overwrites;
        }
        return 0;
    }
    void OnItemFinished(const zubarc::IArchiveItemInfo&, bool failed) override {
        failures += failed ? 1 : 0;
    }
    int HandleError(const zubarc::IArchiveItemInfo*, const std::u16string&, std::u16string&,
                    bool) override {
        ++errors;
        return kErrorAbort;
    }
    bool IsAborted() override { return false; }
    void OnProgress(int, double, double, double) override {}

    int overwrites = 0;
    int failures = 0;
    int errors = 0;
};

struct SRestoreRun {
    bool ok = false;
    double seconds = 0;
    double indexSeconds = 0;
    std::size_t items = 0;
};

// The restore as the pages drive it, from opening the first part to the restore's end.
SRestoreRun restoreBackup(const std::string& first, const fs::path& into) {
    SRestoreRun run;
    const auto host = std::make_shared<restorebench::CBenchRestoreHost>();
    CRestoreBackupManager manager(host);
    CRestoreCallback callback;
    const Clock::time_point start = Clock::now();
    manager.SetSourcePath(utf16(first));
    if (!manager.Open() || manager.SetPassword(utf16(restorebench::kPassword)) != 1 ||
        !manager.SetStep(1)) {
        std::printf("the backup could not be opened\n%s",
                    restorebench::reportsText(*host->sink).c_str());
        return run;
    }
    const Clock::time_point indexStart = Clock::now();
    int index = 0;
    while ((index = manager.ReadIndex()) == 0 && restorebench::offerPart(manager)) {
    }
    if (index != 1 || !manager.SetStep(3)) {
        std::printf("the index could not be read\n%s",
                    restorebench::reportsText(*host->sink).c_str());
        return run;
    }
    manager.GetRootItem()->SetCheckState(1);
    run.indexSeconds = secondsSince(indexStart);
    run.items = manager.GetRestoreList().size();
    manager.SetTargetFolder(utf16(into.string()));
    manager.SetCallback(&callback);
    int result = manager.SetStep(2) ? 0 : 3;
    while (result == 0) {
        const int part = manager.GetRequiredPart();
        if ((part >= 0 || part == CRestoreBackupManager::kLastPart) &&
            !restorebench::offerPart(manager)) {
            result = -1;
            break;
        }
        result = manager.Restore();
    }
    manager.SetStep(result == 1 ? 4 : 5);
    manager.SetCallback(nullptr);
    run.seconds = secondsSince(start);
    run.ok =
        result == 1 && callback.failures == 0 && callback.errors == 0 && callback.overwrites == 0;
    if (!run.ok) {
        std::printf("the restore ended with %d (%d failed items, %d errors, %d overwrites)\n%s",
                    result, callback.failures, callback.errors, callback.overwrites,
                    restorebench::reportsText(*host->sink).c_str());
    }
    return run;
}

// Whether every file and folder below the copy has its source's modification time.
bool sameTimes(const fs::path& source, const fs::path& copy) {
    for (auto it = fs::recursive_directory_iterator(source);
         it != fs::recursive_directory_iterator(); ++it) {
        struct stat a {};
        struct stat b {};
        const fs::path other = copy / it->path().lexically_relative(source);
        if (::lstat(it->path().c_str(), &a) != 0 || ::lstat(other.c_str(), &b) != 0 ||
            a.st_mtim.tv_sec != b.st_mtim.tv_sec || a.st_mtim.tv_nsec != b.st_mtim.tv_nsec) {
            return false;
        }
    }
    return true;
}

bool sameContent(const fs::path& source, const fs::path& copy) {
    return backupbench::runShell("diff -r '" + source.string() + "' '" + copy.string() +
                                 "' > /dev/null")
               .status == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void reportTotals(const char* side, const SFolderTotals& found, const SFolderTotals& wanted) {
    std::printf("FAILED: %s made %llu files of %llu bytes, the tree has %llu of %llu\n", side,
                static_cast<unsigned long long>(found.files),
                static_cast<unsigned long long>(found.bytes),
                static_cast<unsigned long long>(wanted.files),
                static_cast<unsigned long long>(wanted.bytes));
}

}  // namespace

int main() {
    const SInputs inputs = restorebench::prepareInputs(TW_RESTORE_BENCH_INPUTS);
    if (!inputs.ok) {
        return 1;
    }
    const fs::path outputs = TW_RESTORE_BENCH_FOLDER;
    std::error_code ignored;
    fs::remove_all(outputs, ignored);
    fs::create_directories(outputs);
    // The restored trees are removed however the run ends: each is as large as the tree.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removeOutputs(
        &outputs, [](const fs::path* folder) {
            std::error_code error;
            fs::remove_all(*folder, error);
        });
    // Warm the page cache: the inputs are read from memory by both sides.
    backupbench::runShell("cat '" + inputs.backup.string() + "'/*.zubbak '" +
                          inputs.tarFile.string() + "' > /dev/null");

    std::vector<double> ours;
    std::vector<double> tar;
    double indexSeconds = 0;
    std::size_t items = 0;
    for (int run = 0; run <= kRuns; ++run) {
        // Run 0 is the warm-up of each side; the order turns about from run to run.
        const fs::path oursFolder = outputs / ("ours" + std::to_string(run));
        const fs::path tarFolder = outputs / ("tar" + std::to_string(run));
        fs::create_directories(oursFolder);
        fs::create_directories(tarFolder);
        SRestoreRun restore;
        backupbench::Measure peer;
        const auto runTar = [&] {
            peer = backupbench::runShell(restorebench::tarExtractCommand(inputs, tarFolder));
        };
        if (run % 2 == 0) {
            runTar();
            restore = restoreBackup(inputs.parts.front(), oursFolder);
        } else {
            restore = restoreBackup(inputs.parts.front(), oursFolder);
            runTar();
        }
        if (!restore.ok || peer.status != 0) {
            std::printf("FAILED: %s\n", restore.ok ? "openssl enc -d | tar -xz" : "the restore");
            return 1;
        }
        // The backup keeps the tree's absolute path below the chosen folder, tar its name.
        const fs::path oursTree = oursFolder / inputs.tree.relative_path();
        const fs::path tarTree = tarFolder / "tree";
        const SFolderTotals oursTotals = restorebench::folderTotals(oursTree);
        const SFolderTotals tarTotals = restorebench::folderTotals(tarTree);
        if (!(oursTotals == inputs.totals)) {
            reportTotals("the restore", oursTotals, inputs.totals);
            return 1;
        }
        if (!(tarTotals == inputs.totals)) {
            reportTotals("tar -xz", tarTotals, inputs.totals);
            return 1;
        }
        if (run == kRuns) {
            const bool oursEqual = sameContent(inputs.tree, oursTree);
            const bool timesEqual = sameTimes(inputs.tree, oursTree);
            const bool tarEqual = sameContent(inputs.tree, tarTree);
            std::printf("restored tree equal: %s, times to the ns: %s; tar's equal: %s\n",
                        oursEqual ? "yes" : "NO", timesEqual ? "yes" : "NO",
                        tarEqual ? "yes" : "NO");
            if (!oursEqual || !timesEqual || !tarEqual) {
                return 1;
            }
        }
        fs::remove_all(oursFolder, ignored);
        fs::remove_all(tarFolder, ignored);
        if (run > 0) {
            std::printf("run %d: restore %.3f s, tar -xz %.3f s, ratio %.3fx\n", run,
                        restore.seconds, peer.seconds, restore.seconds / peer.seconds);
            ours.push_back(restore.seconds);
            tar.push_back(peer.seconds);
            indexSeconds = std::max(indexSeconds, restore.indexSeconds);
            items = restore.items;
        }
    }
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestTar = *std::min_element(tar.begin(), tar.end());
    std::printf("backup: %zu parts of at most 16 MiB; tree %llu files, %llu bytes\n",
                inputs.parts.size(), static_cast<unsigned long long>(inputs.totals.files),
                static_cast<unsigned long long>(inputs.totals.bytes));
    std::printf("%-40s best %6.2f s  median %6.2f s (%d runs)\n", "openssl enc -d | tar -xz",
                bestTar, median(tar), kRuns);
    std::printf("%-40s best %6.2f s  median %6.2f s\n", "restore into an empty folder", bestOurs,
                median(ours));
    std::printf("%-40s at most %.3f s (%zu entries)\n", "  of it: the index read into the tree",
                indexSeconds, items);
    // Each run's own ratio: both sides ran under the same load.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ratios.push_back(ours[i] / tar[i]);
    }
    std::printf(
        "ratio restore / tar -xz: best %.3fx, median %.3fx, median of the runs' own "
        "%.3fx (goal at most 1.0x)\n",
        bestOurs / bestTar, median(ours) / median(tar), median(ratios));
    fs::remove_all(outputs, ignored);
    return 0;
}
