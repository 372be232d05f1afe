#pragma once
// One remembered backup: what it was called, where it went, which project made it, on which
// kind of medium and when, with the user's comment.

#include <cstdint>
#include <optional>
#include <string>

// A file time: 100-nanosecond ticks since 1601-01-01 00:00 UTC.
using BackupFileTime = std::uint64_t;

// Medium kind ids as they stand in the meta information file.
inline constexpr char16_t kMediumRemovable[] = u"medium.removable";
inline constexpr char16_t kMediumHarddisk[] = u"medium.harddisk";
inline constexpr char16_t kMediumNetwork[] = u"medium.network";
inline constexpr char16_t kMediumDisc[] = u"medium.disc";
inline constexpr char16_t kMediumRamdisk[] = u"medium.ramdisk";
inline constexpr char16_t kMediumUnknown[] = u"medium.unknown";

// A value: copies copy every field. Texts start empty and the time at zero. Setting the backup
// path leaves the relative path alone; UpdateRelativePath derives it.
class CBackupMetaInfo {
public:
    CBackupMetaInfo() = default;
    CBackupMetaInfo(const CBackupMetaInfo&) = default;
    CBackupMetaInfo& operator=(const CBackupMetaInfo&) = default;
    virtual ~CBackupMetaInfo() = default;

    const std::u16string& GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    const std::u16string& GetProjectPath() const { return m_projectPath; }
    void SetProjectPath(const std::u16string& path) { m_projectPath = path; }
    const std::u16string& GetRelativePath() const { return m_backupRelPath; }
    void SetRelativePath(const std::u16string& path) { m_backupRelPath = path; }
    const std::u16string& GetBackupPath() const { return m_backupPath; }
    void SetBackupPath(const std::u16string& path) { m_backupPath = path; }
    const std::u16string& GetMedium() const { return m_backupMedium; }
    void SetMedium(const std::u16string& medium) { m_backupMedium = medium; }
    const std::u16string& GetComment() const { return m_comment; }
    void SetComment(const std::u16string& comment) { m_comment = comment; }
    BackupFileTime GetBackupTime() const { return m_backupTime; }
    void SetBackupTime(BackupFileTime time) { m_backupTime = time; }

    // The relative path becomes the backup path less as many leading characters as its volume
    // root has.
    void UpdateRelativePath();

    // The medium kind id of the volume that holds the path ("medium.unknown" when the system
    // cannot tell).
    static std::u16string GetMediumOfPath(const std::u16string& path);
    // The user text of a medium kind id; empty for "medium.unknown" and any other id.
    static std::u16string GetMediumText(const std::u16string& medium);
    // The mount point of the volume that holds the path, ending with "/"; a lone "/" when the
    // path is not absolute or the system cannot tell.
    static std::u16string GetVolumeRoot(const std::u16string& path);
    // A time "year-month-day?hour:minute:second" (any one separator character) as a file time;
    // false, and the output untouched, for a text that is no valid date and time.
    static bool ParseBackupTime(const std::u16string& text, BackupFileTime& time);
    // The time as "YYYY-MM-DD hh:mm:ss" (UTC); empty for a time beyond the calendar.
    static std::u16string FormatBackupTime(BackupFileTime time);

private:
    std::u16string m_name;
    std::u16string m_projectPath;
    std::u16string m_backupRelPath;
    std::u16string m_backupPath;
    std::u16string m_backupMedium;
    std::u16string m_comment;
    BackupFileTime m_backupTime = 0;
};

// The medium kind id of a drive kind of the volume manager.
std::u16string mediumOfDriveType(std::uint32_t driveType);

// Calendar fields of a file time and back, as the system's time conversion does them: years
// 1601 to 30827, no leap seconds, hour 0-23, minute and second 0-59.
struct BackupCalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::optional<BackupFileTime> fileTimeOfCalendar(const BackupCalendarTime& calendar);
std::optional<BackupCalendarTime> calendarOfFileTime(BackupFileTime time);
