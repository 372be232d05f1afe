#pragma once
// The remembered backups as the restore's source page lists them, without a window: one record
// per backup of the meta information store with whether its files can be reached now (the list
// group of its row), the location the row shows, the rows' order by the clicked column, the
// refresh when a medium comes, and the choice the page's Next opens. GUI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/backup/BackupMetaInfo.h"

class CBackupMetaInfoStore;

// Where a remembered backup's files are now.
namespace sourceavailability {
// The backup file is there.
inline constexpr std::int32_t kAvailable = 0;
// It lies on a disc or removable medium that is not inserted.
inline constexpr std::int32_t kMediumMissing = 1;
// It was not found on a hard disk, RAM disk, network drive or unknown medium.
inline constexpr std::int32_t kLost = 2;
}  // namespace sourceavailability

// A record of the store with its place in the store and its availability.
class CBackupInformation : public CBackupMetaInfo {
public:
    CBackupInformation(const CBackupMetaInfo& record, std::int32_t recordIndex);

    std::int32_t GetRecordIndex() const { return m_recordIndex; }
    std::int32_t GetAvailability() const { return m_availability; }
    bool IsAvailable() const { return m_availability == sourceavailability::kAvailable; }
    // Looks for the backup file again: at its path, or, when that is no file and a medium's
    // root (ending in "/") is given, at the relative path below that root, which then becomes
    // the backup's path.
    void UpdateAvailability(const std::u16string& driveRoot);
    // The path; for a backup out of reach on a disc or removable medium the medium's name.
    std::u16string GetDisplayLocation() const;

private:
    std::int32_t m_recordIndex;
    std::int32_t m_availability = sourceavailability::kMediumMissing;
};

class CRestoreSourceList {
public:
    // Columns of the list: name, backup date, location (and the comment, for the order only).
    static constexpr std::int32_t kColumnName = 0;
    static constexpr std::int32_t kColumnDate = 1;
    static constexpr std::int32_t kColumnLocation = 2;
    static constexpr std::int32_t kColumnComment = 3;

    // The roots of the media now mounted (discs and removable media), ending in "/".
    using MediaRoots = std::function<std::vector<std::u16string>()>;
    // The medium kind id of a path (CBackupMetaInfo::GetMediumOfPath by default).
    using MediumOfPath = std::function<std::u16string(const std::u16string&)>;

    CRestoreSourceList();

    // Replaces the system's answers (tests).
    void SetMediaRoots(MediaRoots roots) { m_mediaRoots = std::move(roots); }
    void SetMediumOfPath(MediumOfPath medium) { m_mediumOfPath = std::move(medium); }

    // The records of the store, when it is current, each looked for at its path and on every
    // mounted medium; none when the store cannot be read.
    void Fill(CBackupMetaInfoStore& store);
    // A medium came or went at root: the records of its kind are looked for again (below it);
    // the newest record that is available now among them, -1 when none.
    std::int32_t RefreshMedium(const std::u16string& root);

    // The record indexes in the list's order: available first, then by the sort column.
    std::vector<std::int32_t> Order() const;
    // Negative when a goes before b.
    int Compare(const CBackupInformation& a, const CBackupInformation& b) const;
    // The clicked column: the same one flips the direction, another sorts ascending.
    void SortBy(std::int32_t column);
    void SetSort(std::int32_t column, bool descending);
    std::int32_t GetSortColumn() const { return m_sortColumn; }
    bool IsSortDescending() const { return m_sortDescending; }

    const CBackupInformation* Find(std::int32_t recordIndex) const;
    std::size_t GetCount() const { return m_records.size(); }

private:
    std::map<std::int32_t, std::unique_ptr<CBackupInformation>> m_records;
    std::int32_t m_sortColumn = kColumnDate;
    bool m_sortDescending = true;
    MediaRoots m_mediaRoots;
    MediumOfPath m_mediumOfPath;
};

// The mount points of the discs and removable media now mounted, ending in "/".
std::vector<std::u16string> mountedMediaRoots();
