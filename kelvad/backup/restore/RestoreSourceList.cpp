/*
 * Keeps the list of remembered backups, works out which of them can be reached now and sorts them
 * for display. Fill copies the store's records and tests each at its own path, then runs
 * RefreshMedium for every mounted root, which searches the records of that medium kind again.
 * Order sorts by availability and then by the chosen column, and returns record indexes that Find
 * turns back into records. Those indexes are positions in the store at the time of Fill, so a new
 * Fill makes earlier indexes and pointers stale.
 */
#include "kelvad/backup/restore/RestoreSourceList.h"

#include <algorithm>
#include <set>
#include <system_error>

#include <sys/stat.h>

#include "kelvad/backup/BackupMetaInfoStore.h"
#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"

namespace {

std::string nativeOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

// Whatever exists and is not a directory counts as a file. An empty path or a failing stat, for
// instance on a missing file or an unreadable folder, gives false.
bool isFile(const std::u16string& path) {
    struct stat status {};
    return !path.empty() && ::stat(nativeOf(path).c_str(), &status) == 0 &&
           !S_ISDIR(status.st_mode);
}

// Both sides are upper-cased and then compared by UTF-16 code units, not by the sorting rules of a
// language. Texts that differ only in case compare as 0.
int compareCaseless(const std::u16string& a, const std::u16string& b) {
    const std::u16string x = vanto::String::copyOf(a.c_str()).toUpperCase().toStdU16String();
    const std::u16string y = vanto::String::copyOf(b.c_str()).toUpperCase().toStdU16String();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Unknown media count as fixed here, so a backup missing from one is reported as lost and not as
// waiting for its medium.
bool isOnFixedMedium(const std::u16string& medium) {
    return medium == kMediumHarddisk || medium == kMediumRamdisk || medium == kMediumUnknown ||
           medium == kMediumNetwork;
}

}  // namespace

CBackupInformation::CBackupInformation(const CBackupMetaInfo& record, std::int32_t recordIndex)
    : CBackupMetaInfo(record), m_recordIndex(recordIndex) {}

void CBackupInformation::UpdateAvailability(const std::u16string& driveRoot) {
    bool found = isFile(GetBackupPath());
    // The recorded path has priority: the medium is searched only when that path fails. Root and
    // relative path are joined without a separator, so the root has to bring its own final slash.
    if (!found && !driveRoot.empty() && !GetRelativePath().empty()) {
        const std::u16string candidate = driveRoot + GetRelativePath();
        if (isFile(candidate)) {
            // The found path replaces the old one, so the next check succeeds at once and the list
            // shows where the file is now.
            SetBackupPath(candidate);
            found = true;
        }
    }
    if (found) {
        m_availability = sourceavailability::kAvailable;
    } else {
        m_availability = isOnFixedMedium(GetMedium()) ? sourceavailability::kLost
                                                      : sourceavailability::kMediumMissing;
    }
}

std::u16string CBackupInformation::GetDisplayLocation() const {
    // Hard disk and network backups keep showing their path even when lost. For the other kinds
    // the medium's name is shown while the file is out of reach, unless that name is empty.
    if (!IsAvailable() && GetMedium() != kMediumHarddisk && GetMedium() != kMediumNetwork) {
        const std::u16string medium = GetMediumText(GetMedium());
        if (!medium.empty()) {
            return medium;
        }
    }
    return GetBackupPath();
}

std::vector<std::u16string> mountedMediaRoots() {
    std::vector<std::u16string> roots;
    for (const vanto::win32::MountEntry& entry :
         vanto::win32::volumeMounts(vanto::win32::readMountTable())) {
        const std::u16string root = vanto::String::fromUTF8Bytes(entry.rootPath()).toStdU16String();
        const std::u16string medium = CBackupMetaInfo::GetMediumOfPath(root);
        if (medium == kMediumDisc || medium == kMediumRemovable) {
            roots.push_back(root);
        }
    }
    return roots;
}

CRestoreSourceList::CRestoreSourceList()
    : m_mediaRoots(mountedMediaRoots), m_mediumOfPath(&CBackupMetaInfo::GetMediumOfPath) {}

void CRestoreSourceList::Fill(CBackupMetaInfoStore& store) {
    // Cleared before the reload, so a failed reload leaves an empty list and no outdated rows.
    m_records.clear();
    if (!store.ReloadIfChanged()) {
        return;
    }
    for (int index = 0; index < store.GetCount(); ++index) {
        auto record = std::make_unique<CBackupInformation>(store.GetAt(index), index);
        // The empty root limits this first check to the recorded path; the mounted media are tried
        // in the loop below.
        record->UpdateAvailability(std::u16string());
        m_records[index] = std::move(record);
    }
    for (const std::u16string& root : m_mediaRoots()) {
        RefreshMedium(root);
    }
}

std::int32_t CRestoreSourceList::RefreshMedium(const std::u16string& root) {
    const std::u16string kind = m_mediumOfPath(root);
    std::int32_t winner = -1;
    BackupFileTime newest = 0;
    for (auto& [index, record] : m_records) {
        // Records of another kind keep their availability. Since the comparison is by kind and not
        // by root, one medium also triggers a new check of backups that lie on a second medium of
        // the same kind.
        if (record->GetMedium() != kind) {
            continue;
        }
        record->UpdateAvailability(root);
        // The test for a negative winner accepts the first available record whatever its time.
        // After that only a strictly newer one wins, so a tie stays with the lower index: times
        // 50, 80 and 80 at indexes 2, 5 and 7 give 5.
        if (record->IsAvailable() && (winner < 0 || record->GetBackupTime() > newest)) {
            winner = index;
            newest = record->GetBackupTime();
        }
    }
    return winner;
}

int CRestoreSourceList::Compare(const CBackupInformation& a, const CBackupInformation& b) const {
    // Decided before the sort direction is applied, so available backups stay on top in descending
    // order too.
    if (a.GetAvailability() != b.GetAvailability()) {
        return a.GetAvailability() - b.GetAvailability();
    }
    int result = 0;
    switch (m_sortColumn) {
        case kColumnName:
            result = compareCaseless(a.GetName(), b.GetName());
            break;
        case kColumnDate:
            result = a.GetBackupTime() < b.GetBackupTime()   ? -1
                     : b.GetBackupTime() < a.GetBackupTime() ? 1
                                                             : 0;
            break;
        case kColumnLocation:
            result = compareCaseless(a.GetDisplayLocation(), b.GetDisplayLocation());
            break;
        case kColumnComment:
            result = compareCaseless(a.GetComment(), b.GetComment());
            break;
        // An unknown column makes records of equal availability compare as equal, which leaves
        // them in index order.
        default:
            break;
    }
    return m_sortDescending ? -result : result;
}

std::vector<std::int32_t> CRestoreSourceList::Order() const {
    std::vector<const CBackupInformation*> records;
    records.reserve(m_records.size());
    for (const auto& [index, record] : m_records) {
        records.push_back(record.get());
    }
    // The map delivers the records by rising index and the sort is stable, so equal rows stay in
    // that order in both directions.
    std::stable_sort(records.begin(), records.end(),
                     [this](const CBackupInformation* a, const CBackupInformation* b) {
                         return Compare(*a, *b) < 0;
                     });
    std::vector<std::int32_t> order;
    order.reserve(records.size());
    for (const CBackupInformation* record : records) {
        order.push_back(record->GetRecordIndex());
    }
    return order;
}

// Changes only the sort settings; the new sequence comes from the next call of Order. As the list
// starts by date descending, a first click on the date column turns it ascending.
void CRestoreSourceList::SortBy(std::int32_t column) {
    if (column == m_sortColumn) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortColumn = column;
        m_sortDescending = false;
    }
}

void CRestoreSourceList::SetSort(std::int32_t column, bool descending) {
    m_sortColumn = column;
    m_sortDescending = descending;
}

// The pointer belongs to the list and is valid until the next Fill; an unknown index gives null.
const CBackupInformation* CRestoreSourceList::Find(std::int32_t recordIndex) const {
    const auto found = m_records.find(recordIndex);
    return found == m_records.end() ? nullptr : found->second.get();
}
