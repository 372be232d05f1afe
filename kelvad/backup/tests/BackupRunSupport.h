#pragma once
// What the tests of whole backup runs share: a manager over a fake host with a source tree of
// its own, the include rule of a folder, a status page stand-in that answers the run's
// questions from a script, a folder run by the events the pages send, and the archive format's
// harness that extracts the parts again.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"

namespace backuprun {

using archivetest::CTempTree;
using archivetest::readFile;
using archivetest::utf16;
using archivetest::utf8;
using archivetest::fs::path;

// The status page as far as a run asks it.
class CPageCallback final : public IBackupCallback {
public:
    bool AcceptItem(const std::u16string& path) override {
        if (onAccept) {
            onAccept(utf8(path));
        }
        return true;
    }
    int OnItemError(const std::u16string& text) override {
        itemErrors.push_back(utf8(text));
        return kItemSkip;
    }
    int OnFatalError(const std::u16string& text) override {
        fatalErrors.push_back(utf8(text));
        if (fatalAnswers.empty()) {
            return 0;
        }
        const int answer = fatalAnswers.front();
        fatalAnswers.pop_front();
        return answer;
    }
    bool IsAborted() override {
        return abortAfterProgress >= 0 && progressCalls >= abortAfterProgress;
    }
    void OnProgress(int part, double, double, double overall) override {
        ++progressCalls;
        lastPart = part;
        lastOverall = overall;
        if (onProgress) {
            onProgress();
        }
    }
    void OnIdle() override { ++idleCalls; }

    std::deque<int> fatalAnswers;
    std::vector<std::string> fatalErrors;
    std::vector<std::string> itemErrors;
    std::atomic<int> abortAfterProgress{-1};
    std::atomic<int> progressCalls{0};
    std::atomic<int> idleCalls{0};
    int lastPart = -1;
    double lastOverall = -1.0;
    std::function<void(const std::string&)> onAccept;
    std::function<void()> onProgress;
};

// Bytes that no compressor makes smaller.
inline std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

struct SRun {
    CTempTree tree;
    std::shared_ptr<CFakeBackupManagerHost> host = std::make_shared<CFakeBackupManagerHost>();
    std::unique_ptr<CBackupManager> manager;
    CPageCallback page;

    SRun() {
        host->store =
            std::make_unique<CBackupMetaInfoStore>(utf16((tree.root() / "data").string() + "/"));
        manager = std::make_unique<CBackupManager>(host);
    }

    path source() const { return tree.root() / "src"; }
    path target() const { return tree.root() / "out"; }

    // About 3 MiB of incompressible data and a few small files and folders.
    void makeSource() {
        tree.file("src/big.bin", noise(3 * 1024 * 1024 + 12345, 1));
        tree.file("src/a.txt", "alpha\n");
        tree.file("src/deep/er/b.bin", noise(70000, 2));
        tree.file("src/with space/c", "");
        tree.folder("src/empty");
    }

    void include(const path& folder) {
        const auto list = manager->GetRuleList();
        const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
        rule->setIncludeRecursive(true);
        rule->getFilter()->setBaseUri(
            bckprj::createUri(bckprj::uriFromPath(folder.string())->toString() + "/").get());
        rule->getFilter()->setIncluding(true);
        list->insertRule(*rule, manager->GetUserRuleInsertIndex());
    }

    // The folder run as the pages drive it: the options page starts it, the status page waits
    // for the estimate, its worker writes.
    void runToFolder(const std::string& name, std::int64_t splitSize, bool withPage = true) {
        std::filesystem::create_directories(target());
        manager->SetTargetPath(utf16((target() / name).string()));
        manager->SetSplitSize(splitSize);
        manager->SetCallback(withPage ? &page : nullptr);
        manager->HandleEvent(kEventStart);
        manager->HandleEvent(kEventPrepareFolderBackup);
        manager->HandleEvent(kEventWriteFolder);
        manager->SetCallback(nullptr);
    }

    // The file names in the target folder, sorted.
    std::vector<std::string> targetFiles() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(target(), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Extracts the set of the name with the archive format's harness and compares it with the
    // source; the harness's exit code when it fails, else diff's.
    int extractAndCompare(const std::string& name, const std::string& password = {}) const {
        const path dest = tree.root() / ("extracted-" + name);
        std::string command = std::string(ZUBARC_HARNESS) + " extract --in '" +
                              (target() / name).string() + "' --dest '" + dest.string() + "'";
        if (!password.empty()) {
            const path file = tree.root() / "password.txt";
            std::ofstream(file) << password << "\n";
            command += " --password-file '" + file.string() + "'";
        }
        const int extracted = std::system((command + " > /dev/null").c_str());
        if (extracted != 0) {
            return extracted;
        }
        return std::system(
            ("diff -r '" + source().string() + "' '" + dest.string() + source().string() + "'")
                .c_str());
    }
};

}  // namespace backuprun
