#pragma once
// What the restore benchmarks share: their inputs made once and kept in a folder of the build
// tree (the backup benchmarks' tree, its backup by the backup manager with a password and
// 16 MiB parts, the tree's `tar | gzip -6 | openssl enc` output and the password file), a
// restore manager host over a recording message sink, the part prompt as the pages answer it,
// and the reports of a failed step as text.
//
// The inputs lie in the build tree: the backup's built-in exclusions would keep the temporary
// folders out of it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/tests/FakeBackupManagerHost.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

namespace restorebench {

namespace fs = std::filesystem;

constexpr std::int64_t kPartSize = 16 * CBackupManager::kMiB;
constexpr char kPassword[] = "benchmark password";

inline std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

inline std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

class CBenchRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    vorx::Ref<vorx::CMessageSink> sink = vorx::recordingSinkOf(engine.get());
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The reports the manager made, one line each: the reporting party and its texts and codes.
inline std::string reportsText(vorx::CMessageSink& sink) {
    const auto text = [](vorx::IProperties& values, const std::string& name) {
        vorx::IInterface* object = nullptr;
        if (!values.GetInterface(name.c_str(), &object) || object == nullptr) {
            return std::string();
        }
        const auto string = vorx::query<vorx::IString>(object, vorx::kIdString);
        object->Release();
        return string ? utf8(string->GetWideText()) : std::string();
    };
    std::string lines;
    for (const auto& message : sink.messages()) {
        if (!message.values) {
            continue;
        }
        vorx::IProperties& values = *message.values;
        const std::string party = text(values, "PartyID");
        std::int32_t code = 0;
        std::int32_t reason = 0;
        values.GetInt32((party + "::ErrorCode").c_str(), &code);
        values.GetInt32((party + "::Reason").c_str(), &reason);
        lines += "  " + party + " code " + std::to_string(code) + " reason " +
                 std::to_string(reason) + " " + text(values, party + "::Message") + " " +
                 text(values, "FILENAME") + "\n";
    }
    return lines;
}

// The backup as the options and status pages make it: the tree's include rule, compression,
// the password and 16 MiB parts in the folder; false when it failed.
inline bool makeBackup(const fs::path& tree, const fs::path& folder) {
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
    fs::create_directories(folder);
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

inline std::vector<std::string> partFiles(const fs::path& folder) {
    std::vector<std::string> parts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".zubbak") {
            parts.push_back(entry.path().string());
        }
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

// The part prompt: the file the manager names, or the one its pattern matches that it wants.
inline bool offerPart(CRestoreBackupManager& manager) {
    const std::string path = utf8(manager.GetPartPath());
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

// A folder's regular files: how many and their bytes.
struct SFolderTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool operator==(const SFolderTotals&) const = default;
};

inline SFolderTotals folderTotals(const fs::path& folder) {
    SFolderTotals totals;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            ++totals.files;
            totals.bytes += entry.file_size();
        }
    }
    return totals;
}

struct SInputs {
    fs::path tree;
    fs::path backup;
    fs::path tarFile;
    fs::path passwordFile;
    std::vector<std::string> parts;
    SFolderTotals totals;
    bool ok = false;
};

// The inputs below the folder, made where missing.
inline SInputs prepareInputs(const fs::path& work) {
    SInputs inputs;
    inputs.tree = work / "tree";
    inputs.backup = work / "backup";
    inputs.tarFile = work / "tree.tar.gz.enc";
    inputs.passwordFile = work / "password";
    if (!fs::exists(inputs.tree)) {
        fs::create_directories(work);
        std::printf("making the tree of %d files...\n", backupbench::kFiles);
        backupbench::generateTree(inputs.tree.string());
    }
    if (!fs::exists(inputs.backup) || partFiles(inputs.backup).empty()) {
        std::printf("backing it up...\n");
        if (!makeBackup(inputs.tree, inputs.backup)) {
            std::printf("FAILED: the backup of the tree\n");
            return inputs;
        }
    }
    std::ofstream(inputs.passwordFile) << kPassword << "\n";
    if (!fs::exists(inputs.tarFile)) {
        std::printf("tar | gzip -6 | openssl enc...\n");
        if (backupbench::runShell("tar -cf - -C '" + work.string() +
                                  "' tree | gzip -6 | openssl enc -aes-256-cbc -pbkdf2 -pass "
                                  "file:'" +
                                  inputs.passwordFile.string() + "' -out '" +
                                  inputs.tarFile.string() + "'")
                .status != 0) {
            std::printf("FAILED: tar | gzip | openssl enc\n");
            return inputs;
        }
    }
    inputs.parts = partFiles(inputs.backup);
    inputs.totals = folderTotals(inputs.tree);
    inputs.ok = !inputs.parts.empty();
    return inputs;
}

// The tar pipeline's way back, of its output into the folder.
inline std::string tarExtractCommand(const SInputs& inputs, const fs::path& into) {
    return "openssl enc -d -aes-256-cbc -pbkdf2 -pass file:'" + inputs.passwordFile.string() +
           "' -in '" + inputs.tarFile.string() + "' | tar -xz -C '" + into.string() + "'";
}

}  // namespace restorebench
