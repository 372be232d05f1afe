// The names of the backup's part files: the target path split into folder, base name and
// extension, the single and numbered part names, the default backup name and the files of an
// existing backup set.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "zubarc/PartSetJournal.h"

namespace {

constexpr std::u16string_view kDefaultExtension = u".zubbak";
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600LL;

std::u16string replaceAll(std::u16string text, std::u16string_view what, std::u16string_view with) {
    for (std::size_t at = text.find(what); at != std::u16string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

std::u16string threeDigits(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

BackupTime backupTimeNow() {
    const auto since1970 = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<BackupTime>((since1970.count() + kEpochDifference * 1000000LL) * 10);
}

std::u16string CBackupManager::SanitizeFileName(const std::u16string& name) {
    std::u16string out;
    out.reserve(name.size());
    for (const char16_t c : name) {
        switch (c) {
            case u':':
            case u'\\':
            case u'/':
                out += u'-';
                break;
            case u'*':
            case u'|':
            case u'?':
            case u'<':
            case u'>':
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::u16string CBackupManager::GetDefaultBackupName(BackupTime time) const {
    const std::u16string pattern =
        m_host->Localized(u"CBackupManager.DefaultName", u"Backup %DATE%");
    if (time == 0) {
        time = backupTimeNow();
    }
    const std::time_t seconds =
        static_cast<std::time_t>(static_cast<std::int64_t>(time / 10000000) - kEpochDifference);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The locale's short date, a blank and the time without seconds.
    char text[64] = {};
    std::strftime(text, sizeof text, "%x %H:%M", &local);
    return replaceAll(pattern, u"%DATE%", bckprj::utf8ToWide(text));
}

void CBackupManager::SplitTargetPath(std::u16string& folder, std::u16string& name,
                                     std::u16string& extension) const {
    name = m_targetPath;
    folder.clear();
    // "/" separates folders here; "\" is taken as a separator as well, so that a path typed
    // in the other system's form still names its folder.
    const std::size_t separator = name.find_last_of(u"\\/");
    const std::size_t dot = name.rfind(u'.');
    const bool dotInName =
        dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator);
    if (dotInName) {
        extension = name.substr(dot);
        name.erase(dot);
    } else {
        extension = kDefaultExtension;
    }
    if (separator != std::u16string::npos) {
        folder = name.substr(0, separator + 1);
        name.erase(0, separator + 1);
    }
    name = SanitizeFileName(name);
    extension = SanitizeFileName(extension);
    if (name.empty()) {
        name = SanitizeFileName(GetDefaultBackupName(m_backupTime));
    }
}

std::u16string CBackupManager::GetPartFileName(int part) const {
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
    SplitTargetPath(folder, name, extension);
    if (part < 0) {
        return folder + name + u"*" + extension;
    }
    if (part == 0 && !m_numberedNames) {
        return folder + name + extension;
    }
    return folder + name + u"." + threeDigits(part + 1) + extension;
}

std::u16string CBackupManager::TemporaryPartName(int part) const {
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
    SplitTargetPath(folder, name, extension);
    return folder + u"." + name + u"." + threeDigits(part + 1) + extension +
           std::u16string(kTemporarySuffix);
}

namespace {

namespace fs = std::filesystem;

// Whether the file name is name + extension, or name "." three or more digits extension, or
// (hidden) the temporary form of such a part.
enum class PartKind { kNone, kSingle, kNumbered, kTemporary };

PartKind partKindOf(const std::u16string& file, const std::u16string& name,
                    const std::u16string& extension) {
    if (file == name + extension) {
        return PartKind::kSingle;
    }
    std::u16string_view rest = file;
    bool temporary = false;
    constexpr std::u16string_view kPartial = CBackupManager::kTemporarySuffix;
    if (rest.starts_with(u".") && rest.ends_with(kPartial)) {
        temporary = true;
        rest = rest.substr(1, rest.size() - 1 - kPartial.size());
    }
    if (!rest.starts_with(name + u".") || !rest.ends_with(extension) ||
        rest.size() < name.size() + 1 + extension.size() + 3) {
        return PartKind::kNone;
    }
    const std::u16string_view digits =
        rest.substr(name.size() + 1, rest.size() - name.size() - 1 - extension.size());
    if (digits.size() < 3 || !std::all_of(digits.begin(), digits.end(),
                                          [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return PartKind::kNone;
    }
    return temporary ? PartKind::kTemporary : PartKind::kNumbered;
}

// The file name of a path of the set, as the journal names it.
std::string fileNameOf(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return bckprj::wideToUtf8(separator == std::u16string::npos ? path
                                                                : path.substr(separator + 1));
}

std::vector<std::u16string> filesOfSet(const std::u16string& folder, const std::u16string& name,
                                       const std::u16string& extension, bool temporaries) {
    std::vector<std::u16string> found;
    std::error_code error;
    const fs::path directory =
        folder.empty() ? fs::path(".") : fs::path(bckprj::wideToUtf8(folder));
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::u16string file = bckprj::utf8ToWide(it->path().filename().string());
        const PartKind kind = partKindOf(file, name, extension);
        if (kind == PartKind::kNone || (kind == PartKind::kTemporary) != temporaries) {
            continue;
        }
        found.push_back(folder + file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<std::u16string> CBackupManager::FindExistingParts() const {
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
    SplitTargetPath(folder, name, extension);
    return filesOfSet(folder, name, extension, false);
}

zubarc::CPartSetJournal CBackupManager::SetJournal() const {
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
    SplitTargetPath(folder, name, extension);
    return zubarc::CPartSetJournal(
        bckprj::wideToUtf8(folder),
        zubarc::partSetJournalName(bckprj::wideToUtf8(name + extension)));
}

int CBackupManager::RemoveLeftovers(std::u16string& failed) const {
    // A set that a killed run was making current is completed first: its temporary files are
    // then parts of the set, no leftovers.
    zubarc::CPartSetJournal journal = SetJournal();
    if (const int error = journal.finish(); error != 0) {
        failed = bckprj::utf8ToWide(journal.failedName());
        return error;
    }
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
    SplitTargetPath(folder, name, extension);
    for (const std::u16string& file : filesOfSet(folder, name, extension, true)) {
        std::error_code error;
        fs::remove(fs::path(bckprj::wideToUtf8(file)), error);
    }
    return 0;
}

int CBackupManager::PublishParts(std::u16string& failed) {
    // Every part is complete under its temporary name: the new set takes the final names (the
    // single name when there is one part) and the files of an earlier set of that name that it
    // does not replace go, all in one step of the set's journal, so that a kill at any moment
    // leaves the earlier set or the new one.
    const int count = m_partNumber + 1;
    std::vector<zubarc::PartRename> renames;
    std::vector<std::u16string> finalNames;
    for (int part = 0; part < count; ++part) {
        finalNames.push_back(GetPartFileName(part));
        renames.push_back({fileNameOf(TemporaryPartName(part)), fileNameOf(finalNames.back())});
    }
    std::vector<std::string> removals;
    for (const std::u16string& file : FindExistingParts()) {
        if (std::find(finalNames.begin(), finalNames.end(), file) == finalNames.end()) {
            removals.push_back(fileNameOf(file));
        }
    }
    zubarc::CPartSetJournal journal = SetJournal();
    const int error = journal.publish(renames, removals);
    if (error != 0) {
        failed = bckprj::utf8ToWide(journal.failedName());
    }
    return error;
}
