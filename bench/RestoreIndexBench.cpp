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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "bckprj/URI.h"
#include "bench/BackupBenchTree.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::int64_t kPartSize = 16 * CBackupManager::kMiB;
constexpr char kPassword[] = "benchmark password";
constexpr double kGoalSeconds = 0.5;

std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

class CBenchRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The backup of the tree by the backup manager into the folder, in 16 MiB parts with the
// password; false when it failed.
bool makeBackup(const std::string& tree, const std::string& folder) {
    auto host = std::make_shared<CFakeBackupManagerHost>();
    CBackupManager manager(host);
    const auto list = manager.GetRuleList();
    const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
    rule->setIncludeRecursive(true);
    rule->getFilter()->setBaseUri(
        bckprj::createUri(bckprj::uriFromPath(tree)->toString() + "/").get());
    rule->getFilter()->setIncluding(true);
    list->insertRule(*rule, manager.GetUserRuleInsertIndex());
    stdfs::create_directories(folder);
    manager.SetTargetPath(utf16(folder + "/Bench"));
    manager.SetSplitSize(kPartSize);
    manager.SetPassword(utf16(kPassword));
    manager.HandleEvent(kEventStart);
    manager.HandleEvent(kEventPrepareFolderBackup);
    manager.HandleEvent(kEventWriteFolder);
    return manager.GetState() == kBackupSucceeded;
}

std::vector<std::string> partFiles(const std::string& folder) {
    std::vector<std::string> parts;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        if (entry.path().extension() == ".zubbak") {
            parts.push_back(entry.path().string());
        }
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

struct SRead {
    double seconds = 0;
    std::uint32_t files = 0;
    std::uint64_t bytes = 0;
    bool ok = false;
};

// Open, password, index part prompt and index read, as the restore pages drive them.
SRead readIndex(const std::vector<std::string>& parts) {
    CRestoreBackupManager manager(std::make_shared<CBenchRestoreHost>());
    SRead read;
    const Clock::time_point start = Clock::now();
    manager.SetSourcePath(utf16(parts.front()));
    if (!manager.Open() || manager.SetPassword(utf16(kPassword)) != 1 || !manager.SetStep(1)) {
        return read;
    }
    int result = manager.ReadIndex();
    while (result == 0) {
        const int wanted = manager.GetRequiredPart();
        const std::string& offered = wanted < 0 ? parts.back() : parts.at(wanted);
        if (!manager.OpenPart(utf16(offered))) {
            return read;
        }
        result = manager.ReadIndex();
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
    const std::string work = TW_RESTORE_BENCH_FOLDER;
    const std::string tree = work + "/tree";
    const std::string backup = work + "/backup";
    const std::string tarFile = work + "/tree.tar.gz.enc";
    std::uint64_t treeBytes = 0;
    if (!stdfs::exists(tree)) {
        stdfs::create_directories(work);
        std::printf("making the tree of %d files...\n", backupbench::kFiles);
        treeBytes = backupbench::generateTree(tree);
    } else {
        for (const auto& entry : stdfs::recursive_directory_iterator(tree)) {
            if (entry.is_regular_file()) {
                treeBytes += entry.file_size();
            }
        }
    }
    if (!stdfs::exists(backup) || partFiles(backup).empty()) {
        std::printf("backing it up...\n");
        if (!makeBackup(tree, backup)) {
            std::printf("FAILED: the backup of the tree\n");
            return 1;
        }
    }
    std::ofstream(work + "/password") << kPassword << "\n";
    if (!stdfs::exists(tarFile)) {
        backupbench::runShell("tar -cf - -C " + work + " tree | gzip -6 | openssl enc " +
                              "-aes-256-cbc -pbkdf2 -pass file:" + work + "/password -out " +
                              tarFile);
    }
    const std::vector<std::string> parts = partFiles(backup);
    const std::string tarList = "openssl enc -d -aes-256-cbc -pbkdf2 -pass file:" + work +
                                "/password -in " + tarFile + " | tar -tz > /dev/null";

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
    std::printf("backup: %zu parts of at most 16 MiB, tree %d files, %llu bytes\n", parts.size(),
                backupbench::kFiles, static_cast<unsigned long long>(treeBytes));
    std::printf("restore index into the tree: %.3f s (best of %d), %u files, %llu bytes\n",
                bestOurs, kRuns, last.files, static_cast<unsigned long long>(last.bytes));
    std::printf("openssl enc -d | tar -tz:    %.3f s (best of %d)\n", bestTar, kRuns);
    std::printf("ratio ours / tar listing: %.3f\n", bestOurs / bestTar);
    std::printf("goal %.1f s: %s\n", kGoalSeconds, bestOurs <= kGoalSeconds ? "met" : "MISSED");
    const bool totals =
        last.files == static_cast<std::uint32_t>(backupbench::kFiles) && last.bytes == treeBytes;
    if (!totals) {
        std::printf("FAILED: the tree's totals differ from the backed-up files\n");
    }
    return totals ? 0 : 1;
}
