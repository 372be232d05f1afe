/*
 * Turns file times into calendar dates and back with integer arithmetic alone, and works out what
 * a record says about its volume. Parsing checks the fields of the text, then goes through
 * fileTimeOfCalendar to a count of ticks; formatting takes the way back through
 * calendarOfFileTime, and both pass through day numbers counted from 1970. The volume root is the
 * base of the relative path as well as of the medium. A volume query that throws ends in a
 * fallback value, not in an exception for the caller.
 */
#include "kelvad/backup/BackupMetaInfo.h"

#include <cstdio>

#include "bckprj/TextConversions.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/Object.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/VolumeManager.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDaysFrom1601To1970 = 134'774;
constexpr std::uint64_t kLastConvertibleTime = 0x7FFF'FFFF'FFFF'FFFFull;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as the end of the year before, which puts the leap day last. 1
    // March 2000 thus opens an era of 400 years: era 5 and day 0 in it give 5 * 146097 - 719468 =
    // 11017.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Five months from March on have 153 days, so the division gives the days that lie before the
    // month: 0 for March, 31 for April.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

// The reverse of daysFromCivil: 11017 gives era 5 and day 0 in it, and so 1 March 2000.
void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    // Leap days are taken out before the division by 365. The last term matters on the final day
    // of an era, such as 29 February 2000: day 146096 gives 145999 / 365 = 399, while without it
    // 146000 / 365 = 400 would be a year too many.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year =
        static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<BackupFileTime> fileTimeOfCalendar(const BackupCalendarTime& calendar) {
    // The month is tested before daysInMonth uses it as a table index. From 1601 on the tick count
    // cannot be negative, and up to 30827 it stays below kLastConvertibleTime, so every accepted
    // date converts back.
    if (calendar.year < 1601 || calendar.year > 30827 || calendar.month < 1 ||
        calendar.month > 12 || calendar.day < 1 ||
        calendar.day > daysInMonth(calendar.year, calendar.month) || calendar.hour < 0 ||
        calendar.hour > 23 || calendar.minute < 0 || calendar.minute > 59 || calendar.second < 0 ||
        calendar.second > 59) {
        return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(calendar.year, static_cast<unsigned>(calendar.month),
                                            static_cast<unsigned>(calendar.day)) +
                              kDaysFrom1601To1970;
    const std::int64_t seconds =
        days * 86'400 + calendar.hour * 3600 + calendar.minute * 60 + calendar.second;
    // 1 January 1970 gives 134774 * 86400 = 11644473600 seconds, or 116444736000000000 ticks.
    return static_cast<BackupFileTime>(seconds) * kTicksPerSecond;
}

std::optional<BackupCalendarTime> calendarOfFileTime(BackupFileTime time) {
    if (time > kLastConvertibleTime) {
        return std::nullopt;
    }
    // Fractions of a second are dropped here, so a time read back from its text can be slightly
    // earlier.
    const auto seconds = static_cast<std::int64_t>(time / kTicksPerSecond);
    BackupCalendarTime calendar;
    civilFromDays(seconds / 86'400 - kDaysFrom1601To1970, calendar.year, calendar.month,
                  calendar.day);
    const std::int64_t secondOfDay = seconds % 86'400;
    calendar.hour = static_cast<int>(secondOfDay / 3600);
    calendar.minute = static_cast<int>(secondOfDay / 60 % 60);
    calendar.second = static_cast<int>(secondOfDay % 60);
    return calendar;
}

std::u16string mediumOfDriveType(std::uint32_t driveType) {
    switch (driveType) {
        case vanto::win32::kDriveRemovable:
            return kMediumRemovable;
        case vanto::win32::kDriveRemote:
            return kMediumNetwork;
        case vanto::win32::kDriveCdRom:
            return kMediumDisc;
        case vanto::win32::kDriveRamDisk:
            return kMediumRamdisk;
        case vanto::win32::kDriveFixed:
        case vanto::win32::kDriveNoRootDir:
            return kMediumHarddisk;
        default:
            return kMediumUnknown;
    }
}

// With the root "/media/usb/" the path "/media/usb/set/a" gives "set/a". The comparison keeps
// substr from throwing when the path is shorter than its root, as "/media/usb" is without the
// closing slash.
void CBackupMetaInfo::UpdateRelativePath() {
    const std::size_t rootLength = GetVolumeRoot(m_backupPath).size();
    m_backupRelPath =
        rootLength < m_backupPath.size() ? m_backupPath.substr(rootLength) : std::u16string();
}

std::u16string CBackupMetaInfo::GetMediumOfPath(const std::u16string& path) {
    try {
        const auto volumes = vanto::newObject<vanto::win32::CVolumeManager>();
        return mediumOfDriveType(
            volumes->getDriveType(vanto::String::copyOf(GetVolumeRoot(path).c_str())));
    } catch (...) {
        return kMediumUnknown;
    }
}

std::u16string CBackupMetaInfo::GetMediumText(const std::u16string& medium) {
    struct MediumText {
        const char16_t* id;
        const char16_t* key;
        const char16_t* english;
        bool expand;
    };
    static constexpr MediumText kTexts[] = {
        {kMediumRemovable, u"BackupMetaInfo.Medium.Removable", u"Removable Storage", false},
        {kMediumHarddisk, u"BackupMetaInfo.Medium.Harddisk", u"Harddisk", false},
        {kMediumNetwork, u"BackupMetaInfo.Medium.Network", u"Network drive", false},
        {kMediumDisc, u"BackupMetaInfo.Medium.Disc", u"%IMPORTANTDTCS%", true},
        {kMediumRamdisk, u"BackupMetaInfo.Medium.RAM Disk", u"RAM Disk", true},
    };
    for (const MediumText& entry : kTexts) {
        if (medium == entry.id) {
            const std::u16string text = vanto::lookupText(vanto::String::copyOf(entry.key),
                                                          vanto::String::copyOf(entry.english))
                                            .toStdU16String();
            return entry.expand ? expandString(text, -1) : text;
        }
    }
    return {};
}

std::u16string CBackupMetaInfo::GetVolumeRoot(const std::u16string& path) {
    if (path.empty() || path.front() != u'/') {
        return u"/";
    }
    try {
        const auto volumes = vanto::newObject<vanto::win32::CVolumeManager>();
        const vanto::String root = volumes->getVolumePathName(vanto::String::copyOf(path.c_str()));
        std::u16string text = root.toStdU16String();
        if (text.empty()) {
            return u"/";
        }
        // The closing slash counts towards the root's length, so that UpdateRelativePath cuts it
        // off along with the root.
        if (text.back() != u'/') {
            text += u'/';
        }
        return text;
    } catch (...) {
        return u"/";
    }
}

bool CBackupMetaInfo::ParseBackupTime(const std::u16string& text, BackupFileTime& time) {
    const std::string narrow = bckprj::wideToUtf8(text);
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    char separator = 0;
    // %c takes any single character, such as the blank that FormatBackupTime writes or a T. All
    // seven fields have to be read; text after the seconds is not looked at.
    if (std::sscanf(narrow.c_str(), "%d-%d-%d%c%d:%d:%d", &year, &month, &day, &separator, &hour,
                    &minute, &second) != 7) {
        return false;
    }
    // Compared as unsigned numbers, so that a negative field is refused as well.
    if (year < 0 || static_cast<unsigned>(month) > 12 || static_cast<unsigned>(day) > 31 ||
        static_cast<unsigned>(hour) > 24 || static_cast<unsigned>(minute) > 60 ||
        static_cast<unsigned>(second) > 60) {
        return false;
    }
    // The limits above are coarse: hour 24, month 0 or 31 April pass them and are refused here.
    // The output is written only after that.
    const auto converted = fileTimeOfCalendar({year, month, day, hour, minute, second});
    if (!converted) {
        return false;
    }
    time = *converted;
    return true;
}

std::u16string CBackupMetaInfo::FormatBackupTime(BackupFileTime time) {
    const auto calendar = calendarOfFileTime(time);
    if (!calendar) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", calendar->year,
                  calendar->month, calendar->day, calendar->hour, calendar->minute,
                  calendar->second);
    return bckprj::utf8ToWide(text);
}
