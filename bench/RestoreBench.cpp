// A backup restored into an empty folder beside its peer: the backup benchmarks' tree (20,000
// files in 1,000 folders, 207 MB) is backed up by the backup manager with a password and 16 MiB
// parts, and packed by tar | gzip -6 | openssl enc -aes-256-cbc -pbkdf2; both are put back on
// the same file system, side by side in one run: the restore manager from opening the first
// part to the end of the restore (the index read into the item tree timed on its own), and
// openssl enc -d | tar -xz. The page cache is warmed first; each result is compared with the
// tree (`diff -r`, and modification times to the nanosecond for ours).
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bckprj/Paths.h"
#include "bckprj/URI.h"
#include "bench/BackupBenchTree.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kPartSize = 16 * CBackupManager::kMiB;
constexpr char kPassword[] = "benchmark password";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

class CRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The status page's answers: write everything, never stop; questions are counted.
class CRestoreCallback final : public IRestoreBackupCallback {
public:
    int CheckOverwrite(const zubarc::IArchiveItemInfo&, std::u16string&) override { return 0; }
    void OnItemFinished(const zubarc::IArchiveItemInfo&, bool failed) override {
        failures += failed ? 1 : 0;
    }
    int HandleError(const zubarc::IArchiveItemInfo*, const std::u16string&, std::u16string&,
                    bool) override {
        ++errors;
        return kErrorAbort;
    }
    bool IsAborted() override { return false; }
    void OnProgress(int, double, double, double) override { ++progressCalls; }

    int failures = 0;
    int errors = 0;
    long progressCalls = 0;
};

// The backup as the options and status pages make it: the tree's include rule, compression,
// the password and 16 MiB parts in the folder.
bool makeBackup(const fs::path& tree, const fs::path& folder) {
    const auto host = std::make_shared<CFakeBackupManagerHost>();
    host->store = std::make_unique<CBackupMetaInfoStore>(utf16((folder / "meta").string() + "/"));
    CBackupManager manager(host);
    const auto list = manager.GetRuleList();
    const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
    rule->setIncludeRecursive(true);
    rule->getFilter()->setBaseUri(
        bckprj::createUri(bckprj::uriFromPath(tree.string())->toString() + "/").get());
    rule->getFilter()->setIncluding(true);
    list->insertRule(*rule, manager.GetUserRuleInsertIndex());
    manager.SetWriteToDisc(false);
    manager.SetCompression(true);
    manager.SetPassword(utf16(kPassword));
    manager.SetSplitSize(kPartSize);
    manager.SetTargetPath(utf16((folder / "Bench").string()));
    manager.HandleEvent(kEventStart);
    manager.HandleEvent(kEventPrepareFolderBackup);
    manager.HandleEvent(kEventWriteFolder);
    return manager.GetState() == kBackupSucceeded;
}

// The part prompt: the file the manager names, or the one its pattern matches that it wants.
bool offerPart(CRestoreBackupManager& manager) {
    const std::string path = vanto::String::copyOf(manager.GetPartPath().c_str()).toStdString();
    const std::size_t star = path.find('*');
    std::vector<std::string> files;
    if (star == std::string::npos) {
        files.push_back(path);
    } else {
        const std::string head = fs::path(path.substr(0, star)).filename().string();
        const std::string tail = path.substr(star + 1);
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(head) && name.ends_with(tail)) {
                files.push_back(entry.path().string());
            }
        }
    }
    for (const std::string& file : files) {
        int reason = -1;
        if (manager.IsWantedPart(utf16(file), reason)) {
            return manager.OpenPart(utf16(file));
        }
    }
    return false;
}

struct SRestoreRun {
    bool ok = false;
    double seconds = 0;
    double indexSeconds = 0;
    std::size_t items = 0;
};

// The restore as the pages drive it, from opening the first part to the restore's end.
SRestoreRun restoreBackup(const fs::path& first, const fs::path& into) {
    SRestoreRun run;
    const auto host = std::make_shared<CRestoreHost>();
    CRestoreBackupManager manager(host);
    CRestoreCallback callback;
    const Clock::time_point start = Clock::now();
    manager.SetSourcePath(utf16(first.string()));
    if (!manager.Open() || manager.SetPassword(utf16(kPassword)) != 1 || !manager.SetStep(1)) {
        return run;
    }
    const Clock::time_point indexStart = Clock::now();
    int index = 0;
    while ((index = manager.ReadIndex()) == 0 && offerPart(manager)) {
    }
    if (index != 1 || !manager.SetStep(3)) {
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
        if ((part >= 0 || part == CRestoreBackupManager::kLastPart) && !offerPart(manager)) {
            result = -1;
            break;
        }
        result = manager.Restore();
    }
    manager.SetStep(result == 1 ? 4 : 5);
    manager.SetCallback(nullptr);
    run.seconds = secondsSince(start);
    run.ok = result == 1 && callback.failures == 0 && callback.errors == 0;
    if (!run.ok) {
        std::fprintf(stderr, "restore ended with %d (%d failed items, %d errors)\n", result,
                     callback.failures, callback.errors);
        // What the manager reported last.
        const auto sink = vorx::recordingSinkOf(host->engine.get());
        const auto messages = sink ? sink->messages() : decltype(sink->messages()){};
        if (!messages.empty() && messages.back().values) {
            vorx::IProperties& values = *messages.back().values;
            for (const char* name : {"PartyID", "zubarc::CError::Message", "FILENAME"}) {
                vorx::IInterface* object = nullptr;
                if (values.GetInterface(name, &object) && object) {
                    const auto text = vorx::query<vorx::IString>(object, vorx::kIdString);
                    object->Release();
                    if (text) {
                        std::fprintf(
                            stderr, "  %s: %s\n", name,
                            vanto::String::copyOf(text->GetWideText()).toStdString().c_str());
                    }
                }
            }
            std::int32_t code = -1;
            values.GetInt32("zubarc::CError::ErrorCode", &code);
            std::int32_t own = -1;
            values.GetInt32("CRestoreBackupManager::ErrorCode", &own);
            std::fprintf(stderr, "  codes: %d %d\n", code, own);
        }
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

}  // namespace

int main() {
    // In the build tree: the backup's built-in exclusions would keep the temporary folders out.
    const fs::path work = TW_RESTORE_BENCH_FOLDER;
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work / "parts");
    const fs::path tree = work / "tree";
    backupbench::generateTree(tree.string());
    std::ofstream(work / "password") << kPassword << "\n";
    std::printf("tree: %d files in %d folders, %llu bytes\n", backupbench::kFiles,
                backupbench::kFolders,
                static_cast<unsigned long long>(backupbench::folderBytes(tree.string())));
    if (!makeBackup(tree, work / "parts")) {
        std::fprintf(stderr, "the backup failed\n");
        return 1;
    }
    const std::string enc = (work / "tree.tar.gz.enc").string();
    backupbench::runShell("tar -cf - -C '" + work.string() + "' tree | gzip -6 | openssl enc " +
                          "-aes-256-cbc -pbkdf2 -pass file:'" + (work / "password").string() +
                          "' -out '" + enc + "'");
    // Warm the page cache: the inputs are read from memory by both sides.
    backupbench::runShell("cat '" + (work / "parts").string() + "'/*.zubbak '" + enc +
                          "' > /dev/null");

    const fs::path ours = work / "x-ours";
    const fs::path theirs = work / "x-tar";
    fs::create_directories(ours);
    fs::create_directories(theirs);
    const backupbench::Measure tar = backupbench::runShell(
        "openssl enc -d -aes-256-cbc -pbkdf2 -pass file:'" + (work / "password").string() +
        "' -in '" + enc + "' | tar -xz -C '" + theirs.string() + "'");
    const SRestoreRun run = restoreBackup(work / "parts" / "Bench.001.zubbak", ours);

    const fs::path restored = ours / tree.relative_path();
    const bool oursEqual = run.ok && backupbench::runShell("diff -r '" + tree.string() + "' '" +
                                                           restored.string() + "' > /dev/null")
                                             .status == 0;
    const bool timesEqual = oursEqual && sameTimes(tree, restored);
    const bool tarEqual = backupbench::runShell("diff -r '" + tree.string() + "' '" +
                                                (theirs / "tree").string() + "' > /dev/null")
                              .status == 0;
    std::printf("%-46s %8.2f s\n", "openssl enc -d | tar -xz", tar.seconds);
    std::printf("%-46s %8.2f s %7.3fx\n", "restore manager into an empty folder", run.seconds,
                tar.seconds > 0 ? run.seconds / tar.seconds : 0.0);
    std::printf("%-46s %8.3f s  (%zu entries)\n", "  of it: the index read into the tree",
                run.indexSeconds, run.items);
    std::printf("restored tree equal: %s, times to the ns: %s; tar's equal: %s\n",
                oursEqual ? "yes" : "NO", timesEqual ? "yes" : "NO", tarEqual ? "yes" : "NO");
    fs::remove_all(work, ignored);
    return oursEqual && timesEqual && tarEqual && tar.status == 0 ? 0 : 1;
}
