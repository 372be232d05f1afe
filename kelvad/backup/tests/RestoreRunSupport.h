#pragma once
// What the tests of whole restores share: a restore manager over a fake host with a recording
// message sink, a status page stand-in that answers the pass's questions from a script and
// records them, the page flow's calls from opening a backup to the end of the restore (with a
// part prompt that takes the file the manager names, or the one matching its pattern), and a
// comparison of a restored tree with its source: types, bytes, link targets, modes and
// modification times to the nanosecond.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "zubarc/ArchiveItem.h"

namespace restorerun {

namespace fs = std::filesystem;
using archivetest::readFile;
using archivetest::SReport;
using archivetest::utf16;
using archivetest::utf8;

class CFakeRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The status page as far as the pass asks it. Answers come from the queues; an empty queue
// writes (CheckOverwrite) and aborts (HandleError).
class CRestorePage final : public IRestoreBackupCallback {
public:
    struct SError {
        std::string item;
        std::string path;
        bool isFile;
    };

    int CheckOverwrite(const zubarc::IArchiveItemInfo& item, std::u16string& path) override {
        asked.push_back(utf8(path));
        askedItems.push_back(item.getName());
        if (onCheck) {
            onCheck(item, path);
        }
        if (overwriteAnswers.empty()) {
            return kOverwriteWrite;
        }
        const int answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    void OnItemFinished(const zubarc::IArchiveItemInfo& item, bool failed) override {
        (failed ? failedItems : finishedItems).push_back(item.getName());
    }
    int HandleError(const zubarc::IArchiveItemInfo* item, const std::u16string& path,
                    std::u16string& newPath, bool isFile) override {
        errors.push_back({item ? item->getName() : "", utf8(path), isFile});
        if (errorAnswers.empty()) {
            return kErrorAbort;
        }
        const auto [answer, location] = errorAnswers.front();
        errorAnswers.pop_front();
        newPath = utf16(location);
        return answer;
    }
    bool IsAborted() override { return abortWhen && abortWhen(); }
    void OnProgress(int part, double item, double partFraction, double total) override {
        ++progressCalls;
        parts.push_back(part);
        EXPECT_GE(item, 0.0);
        EXPECT_LE(item, 1.0);
        EXPECT_GE(partFraction, 0.0);
        EXPECT_LE(partFraction, 1.0);
        // Only the end of a failed restore goes back to nothing.
        if (item != 0.0 || partFraction != 0.0 || total != 0.0) {
            EXPECT_GE(total, lastTotal);
        }
        EXPECT_LE(total, 1.0);
        lastTotal = total;
        if (onProgress) {
            onProgress();
        }
    }

    std::deque<int> overwriteAnswers;
    std::deque<std::pair<int, std::string>> errorAnswers;
    std::vector<std::string> asked;
    std::vector<std::string> askedItems;
    std::vector<std::string> finishedItems;
    std::vector<std::string> failedItems;
    std::vector<SError> errors;
    std::vector<int> parts;
    int progressCalls = 0;
    double lastTotal = 0.0;
    std::function<bool()> abortWhen;
    std::function<void()> onProgress;
    std::function<void(const zubarc::IArchiveItemInfo&, std::u16string&)> onCheck;
};

// The part files the manager's path names: the file itself, or those its "*" pattern matches.
inline std::vector<std::string> filesFor(const std::string& path) {
    const std::size_t star = path.find('*');
    if (star == std::string::npos) {
        return {path};
    }
    const fs::path folder = fs::path(path).parent_path();
    const std::string head = fs::path(path.substr(0, star)).filename().string();
    const std::string tail = path.substr(star + 1);
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(head) && name.ends_with(tail)) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct SRestore {
    std::shared_ptr<CFakeRestoreHost> host = std::make_shared<CFakeRestoreHost>();
    CRestoreBackupManager manager{host};
    vorx::Ref<vorx::CMessageSink> sink = vorx::recordingSinkOf(host->engine.get());
    CRestorePage page;
    // The part files the prompt offered, in order.
    std::vector<std::string> offered;
    // Stands in for the user at the part prompt: the file to offer for the path the manager
    // names; by default the file that path names (or the one its pattern matches).
    std::function<std::string(const std::string&)> choosePart;

    std::vector<SReport> reports() const { return archivetest::reportsOf(*sink); }
    SReport lastReport() const {
        const std::vector<SReport> all = reports();
        return all.empty() ? SReport{} : all.back();
    }

    // The part prompt: false when no file is taken.
    bool prompt() {
        const std::string path = utf8(manager.GetPartPath());
        if (choosePart) {
            const std::string chosen = choosePart(path);
            offered.push_back(chosen);
            return !chosen.empty() && manager.OpenPart(utf16(chosen));
        }
        for (const std::string& file : filesFor(path)) {
            int reason = -1;
            if (manager.IsWantedPart(utf16(file), reason)) {
                offered.push_back(file);
                return manager.OpenPart(utf16(file));
            }
        }
        return false;
    }

    // The source page and the tree list: open, password, the whole index; every item ticked.
    bool open(const std::string& first, const char* password = nullptr) {
        manager.SetSourcePath(utf16(first));
        if (!manager.Open()) {
            ADD_FAILURE() << "open";
            return false;
        }
        if (password && manager.SetPassword(utf16(password)) != 1) {
            ADD_FAILURE() << "password";
            return false;
        }
        if (!manager.SetStep(1)) {
            ADD_FAILURE() << "step 1";
            return false;
        }
        for (int round = 0; round < 100; ++round) {
            const int result = manager.ReadIndex();
            if (result == 1) {
                return manager.SetStep(3);
            }
            if (result != 0 || !prompt()) {
                ADD_FAILURE() << "index " << result << " " << utf8(manager.GetPartPath());
                return false;
            }
        }
        return false;
    }

    // The options page and the status page: the target folder ("" the original location),
    // then the passes with the part prompt between them, and the final step. The pass's
    // result, or -1 when a part was not given.
    int restore(const std::string& folder) {
        manager.SetTargetFolder(utf16(folder));
        manager.SetCallback(&page);
        int result = -1;
        if (manager.SetStep(2)) {
            for (int round = 0; round < 100; ++round) {
                // The prompt comes first whenever a part is asked for.
                const int part = manager.GetRequiredPart();
                if ((part >= 0 || part == CRestoreBackupManager::kLastPart) && !prompt()) {
                    result = -1;
                    break;
                }
                result = manager.Restore();
                if (result != 0) {
                    break;
                }
            }
        }
        manager.SetStep(result == 1 ? 4 : 5);
        manager.SetCallback(nullptr);
        return result;
    }

    // The node of the item named so in the tree (the item's own name), or null.
    CArchiveItem* item(const std::string& name) const {
        for (CArchiveItem* entry : manager.GetRestoreList()) {
            if (name == entry->getName()) {
                return entry;
            }
        }
        return nullptr;
    }
};

// The differences between a source tree's content and its restored copy: type, bytes, link target,
// permission bits (setuid, setgid and sticky are not restored) and modification times.
inline std::vector<std::string> differences(const fs::path& source, const fs::path& copy) {
    std::vector<std::string> found;
    const auto compare = [&](const fs::path& a, const fs::path& b, const std::string& what) {
        struct stat x {};
        struct stat y {};
        if (::lstat(a.c_str(), &x) != 0) {
            found.push_back(what + ": no source");
            return;
        }
        if (::lstat(b.c_str(), &y) != 0) {
            found.push_back(what + ": missing");
            return;
        }
        if ((x.st_mode & S_IFMT) != (y.st_mode & S_IFMT)) {
            found.push_back(what + ": type");
            return;
        }
        if (S_ISLNK(x.st_mode)) {
            if (fs::read_symlink(a) != fs::read_symlink(b)) {
                found.push_back(what + ": link target");
            }
        } else if ((x.st_mode & 0777) != (y.st_mode & 07777)) {
            found.push_back(what + ": mode");
        }
        if (S_ISREG(x.st_mode) && readFile(a) != readFile(b)) {
            found.push_back(what + ": content");
        }
        if (x.st_mtim.tv_sec != y.st_mtim.tv_sec || x.st_mtim.tv_nsec != y.st_mtim.tv_nsec) {
            found.push_back(what + ": mtime");
        }
    };
    // The folder itself is no item of the backup: only its content is compared.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(source, error);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(source);
        compare(it->path(), copy / relative, relative.string());
    }
    for (auto it = fs::recursive_directory_iterator(copy, error);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(copy);
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(source / relative, missing))) {
            found.push_back(relative.string() + ": extra");
        }
    }
    return found;
}

// The sizes of the files without a name yet that this process holds open in the folder.
inline std::vector<std::int64_t> unnamedFilesIn(const fs::path& folder) {
    std::vector<std::int64_t> sizes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        const std::string target = fs::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && target.starts_with(folder.string() + "/#") &&
            target.ends_with(" (deleted)")) {
            struct stat status {};
            if (::stat(entry.path().c_str(), &status) == 0) {
                sizes.push_back(status.st_size);
            }
        }
    }
    return sizes;
}

// The names below a folder whose name begins as the restore's temporary files do.
inline std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename().string().starts_with(".twrestore-")) {
            names.push_back(it->path().string());
        }
    }
    return names;
}

}  // namespace restorerun
