/*
 * Keeps a list of the folders below one root and makes new ones there under random numbers.
 * setRoot comes first: it stores the root, asks about its file system and scans. purge and
 * freeSpace choose from the list of the last scan, and a new folder enters that list at the next
 * rescan. Both create methods purge, make the root and then pick a name; createFolderWithSpace
 * also asks the volume for its free bytes before it picks one.
 */
#include "authed/data/FilecacheManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "authed/data/CachedDir.h"
#include "vanto/core/URI.h"
#include "vanto/win32/FileTimes.h"
#include "vanto/win32/VolumeSpace.h"

void vanto::TGlobalObjectCreator<authed::CFilecacheManager>::create(
    vanto::P<authed::CFilecacheManager>& out) {
    // Made with the system's own functions and without a root, which setRoot must supply.
    out = vanto::newObject<authed::CFilecacheManager>();
}

namespace authed {
namespace {

namespace fs = std::filesystem;

fs::path pathOf(const wxFileName& folder) {
    return fs::path(folder.GetPath().utf8_string());
}

// The total size of the files below the folder; 0 when it cannot be measured.
std::int64_t sizeOfContents(const fs::path& folder) {
    // The walk enters subfolders by itself, so just regular files add to the sum. A walk that
    // cannot start gives 0.
    std::error_code error;
    std::uint64_t total = 0;
    fs::recursive_directory_iterator entry(folder, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && !error) {
            total += entry->file_size(error);
        }
    }
    return error ? 0 : static_cast<std::int64_t>(total);
}

wxDateTime creationTimeOf(const fs::path& folder) {
    const vanto::P<vanto::IURI> uri =
        vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(folder.string()));
    const vanto::win32::CFileTimes times(*uri);
    // File times count from another epoch, so the Unix epoch is subtracted to get the milliseconds
    // wxDateTime takes. A time of 0 stands for none and gives an invalid date.
    const std::int64_t sinceUnixEpochMs =
        times.getCreationTime() - vanto::win32::CFileTimes::kUnixEpochMs;
    return times.getCreationTime() == 0 ? wxDateTime() : wxDateTime(wxLongLong(sinceUnixEpochMs));
}

SFilecacheSystem withDefaults(SFilecacheSystem system) {
    // Fills just the functions the caller left empty, so a caller may replace some and keep the
    // others.
    if (!system.now) {
        system.now = [] { return wxDateTime::UNow(); };
    }
    if (!system.freeBytes) {
        system.freeBytes = vanto::win32::freeBytesOfVolume;
    }
    if (!system.isOnFat32) {
        system.isOnFat32 = vanto::win32::isOnFat32Volume;
    }
    return system;
}

}  // namespace

CFilecacheManager::CFilecacheManager(SFilecacheSystem system)
    : m_random(vanto::newObject<vanto::CMersenneTwisterRandomNumberGenerator>()),
      m_system(withDefaults(std::move(system))) {}

// Defined here, where CCachedDir is a complete type; the header only declares it.
CFilecacheManager::~CFilecacheManager() = default;

void CFilecacheManager::setRoot(const wxFileName& folder) {
    m_root = folder;
    // A root still to be made lies on the volume of its nearest existing parent.
    fs::path existing = pathOf(m_root);
    std::error_code error;
    // A file system root is its own parent; the last test ends the climb there.
    while (!existing.empty() && !fs::exists(existing, error) && existing.has_parent_path() &&
           existing.parent_path() != existing) {
        existing = existing.parent_path();
    }
    m_onFat32 = m_system.isOnFat32(existing.string());
    rescan();
}

void CFilecacheManager::rescan() {
    // Cleared before the root is checked, so a missing root leaves an empty list and not the
    // former folders.
    m_cachedDirs.clear();
    const fs::path root = pathOf(m_root);
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error)) {
        return;
    }
    for (fs::directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Separate from error, so an entry whose kind cannot be read is skipped without ending the
        // scan.
        std::error_code kindError;
        if (name.empty() || name.front() == '.' || !entry->is_directory(kindError)) {
            continue;
        }
        wxFileName folder(m_root);
        folder.AppendDir(wxString::FromUTF8(name));
        m_cachedDirs.push_back(vanto::newObject<CCachedDir>(folder, sizeOfContents(entry->path()),
                                                            creationTimeOf(entry->path())));
    }
}

void CFilecacheManager::purge() {
    const wxDateTime now = m_system.now();
    // Goes backward, so that erasing an entry does not shift those still to be visited.
    for (std::size_t index = m_cachedDirs.size(); index-- > 0;) {
        const CCachedDir& dir = *m_cachedDirs[index];
        if (dir.getSize() != 0 && !dir.isOlderThanOneDay(now)) {
            continue;
        }
        dir.remove();
        m_cachedDirs.erase(m_cachedDirs.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CFilecacheManager::freeSpace(std::uint64_t needed) {
    std::uint64_t freed = 0;
    for (std::size_t index = m_cachedDirs.size(); index-- > 0;) {
        const CCachedDir& dir = *m_cachedDirs[index];
        dir.remove();
        freed += static_cast<std::uint64_t>(dir.getSize());
        // The sum must exceed the need: with folders of 10 bytes and a need of 20, the third goes
        // too.
        if (freed > needed) {
            return;
        }
    }
}

void CFilecacheManager::createRootIfMissing() const {
    const fs::path root = pathOf(m_root);
    std::error_code error;
    if (!root.empty() && !fs::exists(root, error)) {
        fs::create_directories(root, error);
    }
}

wxFileName CFilecacheManager::newFolderName() {
    const std::uint64_t drawn = m_random->nextUInt32();
    // Scales the 32-bit draw to 0 to 99998 without a division: a draw of 2^31 gives 49999.
    const std::uint64_t number = (drawn * 99999) >> 32;
    wxFileName folder(m_root);
    folder.AppendDir(wxString::Format("%d", static_cast<int>(number)));
    return folder;
}

void CFilecacheManager::createNewFolder(wxFileName& out) {
    wxFileName folder = newFolderName();
    std::error_code error;
    // Asks the disk and not the list, which lacks the folders made since the last scan.
    while (fs::exists(pathOf(folder), error)) {
        folder = newFolderName();
    }
    // Makes just the last level, which is why both callers run createRootIfMissing first.
    fs::create_directory(pathOf(folder), error);
    out = folder;
}

void CFilecacheManager::createFolder(wxFileName& out) {
    purge();
    createRootIfMissing();
    createNewFolder(out);
}

bool CFilecacheManager::createFolderWithSpace(std::uint64_t needed, wxFileName& out) {
    purge();
    createRootIfMissing();
    const std::string root = pathOf(m_root).string();
    std::optional<std::uint64_t> free = m_system.freeBytes(root);
    if (!free) {
        return false;
    }
    if (*free < needed) {
        // Frees the whole need, not the shortfall: 14 bytes free of 15 needed still asks for 15.
        // The volume's second answer decides, not the sum of sizes.
        freeSpace(needed);
        free = m_system.freeBytes(root);
        if (!free || *free < needed) {
            return false;
        }
    }
    createNewFolder(out);
    return true;
}

}  // namespace authed
