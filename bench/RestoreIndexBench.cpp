// The index of the backup benchmarks' backup (20,000 files in 1,000 folders, 207 MB, with a
// password and 16 MiB parts, written by the backup manager) read by the restore manager into
// its item tree: the backup opened by its first part, the password checked, the last part
// offered when the index asks for it, and the index read into the tree, as the restore's
// source page and tree list do it. Beside it the listing of the same tree's
// `tar | gzip -6 | openssl enc` output by `openssl enc -d | tar -tz`, the listing the tar
// pipeline has in place of an index. A warm-up run each, then kRuns runs turn about; the best
// time of each side, their ratio, and the time against the goal of 0.5 s. The tree's totals
// are checked against the backup's files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BackupBenchTree.h"
#include "bench/RestoreBenchSupport.h"
#include "kelvad/backup/RestoreBackupManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using restorebench::utf16;

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.5;

struct SRead {
    double seconds = 0;
    std::uint32_t files = 0;
    std::uint64_t bytes = 0;
    bool ok = false;
};

// Open, password, index part prompt and index read, as the restore pages drive them.
SRead readIndex(const std::vector<std::string>& parts) {
    CRestoreBackupManager manager(std::make_shared<restorebench::CBenchRestoreHost>());
    SRead read;
    const Clock::time_point start = Clock::now();
    manager.SetSourcePath(utf16(parts.front()));
    if (!manager.Open() || manager.SetPassword(utf16(restorebench::kPassword)) != 1 ||
        !manager.SetStep(1)) {
        return read;
    }
    int result = 0;
    while ((result = manager.ReadIndex()) == 0) {
        if (!restorebench::offerPart(manager)) {
            return read;
        }
    }
    if (result != 1 || !manager.SetStep(3)) {
        return read;
    }
    read.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    read.files = manager.GetRootItem()->GetTickedFileCount();
    read.bytes = manager.GetRootItem()->GetTickedSize();
    read.ok = true;
    return read;
}

}  // namespace

int main() {
    const restorebench::SInputs inputs = restorebench::prepareInputs(TW_RESTORE_BENCH_INPUTS);
    if (!inputs.ok) {
        return 1;
    }
    const std::vector<std::string>& parts = inputs.parts;
    const std::string tarList = "openssl enc -d -aes-256-cbc -pbkdf2 -pass file:'" +
                                inputs.passwordFile.string() + "' -in '" + inputs.tarFile.string() +
                                "' | tar -tz > /dev/null";

    readIndex(parts);
    backupbench::runShell(tarList);
    double bestOurs = 1e9;
    double bestTar = 1e9;
    SRead last;
    for (int run = 0; run < kRuns; ++run) {
        last = readIndex(parts);
        if (!last.ok) {
            std::printf("FAILED: the index could not be read\n");
            return 1;
        }
        bestOurs = std::min(bestOurs, last.seconds);
        const backupbench::Measure tar = backupbench::runShell(tarList);
        if (tar.status != 0) {
            std::printf("FAILED: openssl | tar -tz\n");
            return 1;
        }
        bestTar = std::min(bestTar, tar.seconds);
    }
    std::printf("backup: %zu parts of at most 16 MiB, tree %llu files, %llu bytes\n", parts.size(),
                static_cast<unsigned long long>(inputs.totals.files),
                static_cast<unsigned long long>(inputs.totals.bytes));
    std::printf("restore index into the tree: %.3f s (best of %d), %u files, %llu bytes\n",
                bestOurs, kRuns, last.files, static_cast<unsigned long long>(last.bytes));
    std::printf("openssl enc -d | tar -tz:    %.3f s (best of %d)\n", bestTar, kRuns);
    std::printf("ratio ours / tar listing: %.3f\n", bestOurs / bestTar);
    std::printf("goal %.1f s: %s\n", kGoalSeconds, bestOurs <= kGoalSeconds ? "met" : "MISSED");
    const bool totals = last.files == inputs.totals.files && last.bytes == inputs.totals.bytes;
    if (!totals) {
        std::printf("FAILED: the tree's totals differ from the backed-up files\n");
    }
    return totals ? 0 : 1;
}
