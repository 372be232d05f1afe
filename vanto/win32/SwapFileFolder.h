#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/SwapFileFolder.h"

namespace vanto::win32 {

// Swap files in a folder of the file system.
//
// Each instance owns a tag of eight upper-case hexadecimal digits and holds an exclusive
// advisory lock (flock) on its file "zubswap_<tag>.lock" for its whole life; its swap files
// are "zubswap_<tag>_<eight upper-case hexadecimal digits>.swp", created with O_EXCL and mode
// 0600. A tag whose lock file can be locked by someone else, or that has no lock file, belongs
// to no running process: its swap files are stale. The lock file is made before the first
// swap file and removed after the last one, so a running owner always has it.
//
// The swap files an instance made and its lock file are removed when it is destroyed, and at
// the exit of the process for instances still alive then.
class CSwapFileFolder : public CObject, public ISwapFileFolder {
public:
    // Takes a tag and its lock in the folder, which must exist, and removes the stale files
    // there. Errors of the system raise std::runtime_error.
    explicit CSwapFileFolder(const std::string& folder);
    ~CSwapFileFolder() override;

    CSwapFileFolder(const CSwapFileFolder&) = delete;
    CSwapFileFolder& operator=(const CSwapFileFolder&) = delete;

    // Errors of the system raise the framework's error of the errno value.
    P<IURI> createSwapFile() override;
    bool fileExists(const IURI& uri) override;
    void deleteFile(const IURI& uri) override;

    const std::string& getFolder() const noexcept { return m_folder; }
    const std::string& getTag() const noexcept { return m_tag; }

    // Removes the swap files of tags that no running process owns, with their lock files, and
    // the files of this instance's own tag that it did not make. The number of swap files
    // removed. Files whose names do not have the forms above are left alone.
    std::int32_t removeStaleFiles();

private:
    // Creates and locks the lock file of a new tag.
    void takeTag();
    // Removes the swap files this instance made and its lock file, and gives up the lock.
    void removeOwnFiles() noexcept;
    std::string pathOf(const IURI& uri) const;
    std::uint32_t nextRandom();

    static void removeFilesOfLiveFolders() noexcept;

    const std::string m_folder;
    std::string m_tag;
    int m_lockFd = -1;
    mutable std::mutex m_mutex;
    std::mt19937 m_random;
    std::set<std::string> m_files;  // names of the swap files made and not yet removed
};

}  // namespace vanto::win32
