/*
 * Looks for a wanted file in a folder and follows it to another medium. Setting the path fixes the
 * folder, the name and the folder's place below its mount point; CheckFile then lists the matching
 * names and records what was searched and what was accepted. When a volume arrives,
 * OnVolumeArrived puts the same place below the new root and runs CheckFile there. That call is
 * virtual, so a search for a backup part applies its stricter check, with the part source's
 * confirmation, on the new medium too.
 */
#include "kelvad/backup/restore/PartSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kelvad/backup/BackupMetaInfo.h"
#include "kelvad/mainwnd/DriveEvents.h"
#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"

namespace {

std::string nativeOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

std::u16string textOf(const std::string& native) {
    return vanto::String::fromUTF8Bytes(native).toStdU16String();
}

std::u16string upperOf(std::u16string_view text) {
    return vanto::String::copyOf(std::u16string(text).c_str()).toUpperCase().toStdU16String();
}

// Both texts must already be in capitals, as characters are compared exactly.
bool matchUpper(std::u16string_view pattern, std::u16string_view name) {
    // Greedy matching with one back-track point per "*": linear in practice, never recursive.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t resume = 0;
    // Example: "A*C" against "ABCC". "A" matches and "*" first takes nothing; "B" is not "C", so
    // "*" takes "B". The first "C" then matches but leaves a "C" over, so "*" takes "BC" and the
    // last "C" ends both texts.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so remaining "*" stand for empty runs: "A*" matches "A", but "A*B" does
    // not.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

namespace partsearch {

std::int32_t codeOfRefusal(std::int32_t reason) {
    switch (reason) {
        case kReasonNoBackup:
            return kNotBackup;
        case kReasonWrongPart:
            return kWrongPart;
        case kReasonOtherArchive:
            return kOtherArchive;
        // Takes kReasonUnreadable and also any reason not listed above.
        default:
            return kUnreadable;
    }
}

}  // namespace partsearch

bool matchesNamePattern(std::u16string_view pattern, std::u16string_view name) {
    return matchUpper(upperOf(pattern), upperOf(name));
}

std::vector<std::u16string> findMatchingFiles(const std::u16string& folder,
                                              const std::u16string& pattern) {
    std::vector<std::u16string> names;
    // Converted once for the whole folder instead of once per entry.
    const std::u16string upperPattern = upperOf(pattern);
    std::error_code error;
    const std::filesystem::path where =
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(nativeOf(folder));
    std::filesystem::directory_iterator entry(where, error);
    // The error_code forms end the loop where the others would throw. If reading fails midway, the
    // names gathered so far are still returned.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::error_code kindError;
        // An entry whose kind cannot be read gives false here and stays a candidate; opening it
        // later decides.
        if (entry->is_directory(kindError)) {
            continue;
        }
        const std::u16string name = textOf(entry->path().filename().string());
        // A name that is no UTF-8 text cannot be named again through its text.
        if (nativeOf(name) != entry->path().filename().string()) {
            continue;
        }
        if (matchUpper(upperPattern, upperOf(name))) {
            names.push_back(name);
        }
    }
    // In the order of their names without case, as the system lists a folder elsewhere: the
    // last of several candidates is the one with the highest number.
    std::stable_sort(
        names.begin(), names.end(),
        [](const std::u16string& a, const std::u16string& b) { return upperOf(a) < upperOf(b); });
    return names;
}

// "/mnt/a/b" gives "/mnt/a/" and "b". The two halves joined always give the path again, and a path
// ending in "/" has an empty name.
SSplitPath splitAtLastSlash(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u'/');
    if (slash == std::u16string::npos) {
        return {std::u16string(), path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

SFolderPlace placeOfFolder(const std::u16string& folder) {
    SFolderPlace place;
    // A relative or empty folder keeps the default place: no mount point, kind kOther and no drive
    // name.
    if (folder.empty() || folder.front() != u'/') {
        return place;
    }
    const std::optional<vanto::win32::MountEntry> mount =
        vanto::win32::findMountOfPath(vanto::win32::readMountTable(), nativeOf(folder));
    std::error_code error;
    const bool exists = std::filesystem::is_directory(nativeOf(folder), error);
    if (!mount || !exists) {
        // The medium that held the folder is gone: another medium of the set holds its parts
        // at its root.
        return place;
    }
    place.mountPoint = textOf(mount->rootPath());
    // "/media/ONE/set/" on the mount "/media/ONE/" leaves "set/". For a folder on the root file
    // system below stays empty, so a medium that arrives is searched at its own root.
    if (mount->mountPoint != "/" && folder.starts_with(place.mountPoint)) {
        place.below = folder.substr(place.mountPoint.size());
    }
    const std::u16string medium = CBackupMetaInfo::GetMediumOfPath(folder);
    if (isMediumMount(*mount) || medium == kMediumDisc) {
        place.kind = PartDriveKind::kDisc;
        // The device node stays the same when the next disc mounts under another label, so it
        // names the drive better than the mount point does.
        place.driveName =
            mount->source.starts_with("/dev/") ? textOf(mount->source) : place.mountPoint;
    } else if (medium == kMediumRemovable) {
        place.kind = PartDriveKind::kRemovable;
        place.driveName = place.mountPoint;
    }
    return place;
}

void CFileSearch::SetFolder(const std::u16string& folder) {
    m_folder = folder;
    // An empty folder stays empty, as it means the current directory; a "/" added to it would make
    // it the file system's root.
    if (!m_folder.empty() && m_folder.back() != u'/') {
        m_folder += u'/';
    }
    m_place = placeOfFolder(m_folder);
}

void CFileSearch::SetPath(const std::u16string& path) {
    const SSplitPath split = splitAtLastSlash(path);
    SetFolder(split.folder);
    m_fileName = split.name;
}

void CFileSearch::SetFound(const std::u16string& name) {
    m_foundName = name;
    // Built from the current folder, so the folder must be final before this call. A later look
    // that fails leaves both values standing, so callers go by the returned code.
    m_foundPath = m_folder + name;
}

std::int32_t CFileSearch::CheckFile() {
    m_searchedPath = m_folder + m_fileName;
    const std::vector<std::u16string> names = findMatchingFiles(m_folder, m_fileName);
    // Several matches count as not found too, since a pattern that fits two files does not settle
    // which one is meant.
    if (names.size() != 1) {
        return partsearch::kNotFound;
    }
    SetFound(names.front());
    return partsearch::kFound;
}

bool CFileSearch::OnVolumeArrived(const std::u16string& root) {
    if (root.empty() || root.back() != u'/') {
        return false;
    }
    // Root "/media/TWO/" and below "set/" give "/media/TWO/set/".
    const std::u16string candidate = root + m_place.below;
    if (candidate == m_folder) {
        return false;
    }
    const std::u16string before = m_folder;
    const SFolderPlace place = m_place;
    // Set directly and not through SetFolder, which would also replace m_place before the look has
    // succeeded; on a miss only the folder has to be put back.
    m_folder = candidate;
    // Only a missing file cancels the move. A refusal such as kWrongPart keeps the new folder, so
    // the prompt can say what is wrong with the file there.
    if (CheckFile() == partsearch::kNotFound) {
        m_folder = before;
        return false;
    }
    // The new medium's place keeps the part's place below its root.
    m_place = placeOfFolder(m_folder);
    // Without a mount entry for the new folder the previous place is kept, so kind and drive name
    // are not lost.
    if (m_place.mountPoint.empty()) {
        m_place = place;
    }
    m_place.below = place.below;
    return true;
}

CPartSearch::CPartSearch(IRestorePartSource& source) : m_source(source) {
    Reset();
}

void CPartSearch::Reset() {
    m_requiredPart = m_source.GetRequiredPart();
    SetPath(m_source.GetPartPath());
}

std::int32_t CPartSearch::CheckFile() {
    const std::u16string& folder = GetFolder();
    SetSearchedPath(folder + GetFileName());
    std::error_code error;
    if (!std::filesystem::is_directory(folder.empty() ? std::string(".") : nativeOf(folder),
                                       error)) {
        return partsearch::kNotFound;
    }
    const std::vector<std::u16string> names = findMatchingFiles(folder, GetFileName());
    if (names.empty()) {
        return partsearch::kNotFound;
    }
    std::u16string candidate;
    std::size_t candidates = 0;
    for (const std::u16string& name : names) {
        if (m_requiredPart == -1) {
            // The last part: a name whose number lies beyond the parts known so far; the last
            // such name listed wins.
            if (m_source.PartIndexOfName(name) > m_source.GetKnownPartCount() - 2) {
                candidate = name;
                candidates = 1;
            }
        } else {
            candidate = name;
            ++candidates;
        }
    }
    // names is not empty here, so back() is valid. It gives the failure text a real file name when
    // no name qualified.
    SetSearchedPath(folder + (candidates > 0 ? candidate : names.back()));
    // For a numbered part two matching names also end here, as nothing tells which one to check.
    if (candidates != 1) {
        return partsearch::kWrongPart;
    }
    // Preset so that a source that refuses without giving a reason is reported as kUnreadable.
    std::int32_t reason = partsearch::kReasonUnreadable;
    if (!m_source.IsWantedPart(folder + candidate, reason)) {
        return partsearch::codeOfRefusal(reason);
    }
    SetFound(candidate);
    return partsearch::kFound;
}
