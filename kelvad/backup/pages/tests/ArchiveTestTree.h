#pragma once
// What the backup's and the restore's status page tests share: the flow's pages installed in
// the program's application, and the source tree a run archives (written below a folder of
// the test's own).

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "vanto/core/String.h"

namespace backupstatustest {

inline std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Random bytes (they do not compress), the same for a seed.
inline std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// The page callbacks, the task pages and managers, the status pages and the backup's pages.
inline void installBackupFlow(CKelvadApp& app) {
    InstallPageCallbacks(app.GetPageFactories());
    InstallTaskPages(app);
    InstallTaskManagers(app);
    InstallStatusPages(app);
    InstallBackupPages(app);
}

// The file below the root with the bytes, its folders made: its path.
inline std::filesystem::path writeTreeFile(const std::filesystem::path& root,
                                           const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A small tree below the root over several parts of 1 MiB: text files, a folder in a folder,
// an empty folder and 2.5 MiB that do not compress.
inline void writeSmallTree(const std::filesystem::path& root) {
    writeTreeFile(root, "a.txt", "alpha\n");
    writeTreeFile(root, "docs/b.txt", std::string(5000, 'b'));
    writeTreeFile(root, "docs/deep/c.bin", randomBytes(1536 * 1024, 1));
    writeTreeFile(root, "docs/deep/d.bin", randomBytes(1024 * 1024, 2));
    std::filesystem::create_directories(root / "empty");
}

}  // namespace backupstatustest
