/*
 * Gathers and words the facts of an overwrite question. Times from the file system and from the
 * archive are both converted to file times, so entryInfoText can format either side the same way.
 * The captions depend only on a name and two folder flags and touch neither the disk nor the
 * archive.
 */
#include "kelvad/backup/dialogs/RestoreOverwriteInfo.h"

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/engine/LocalTime.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/win32/LocalFiles.h"
#include "zubarc/ArchiveItem.h"

namespace restoredialogs {

namespace {

using dialogs::localized;
using dialogs::replaceAll;

// Microseconds between 1601-01-01 and 1900-01-01.
constexpr std::int64_t kMicrosOf1900 = static_cast<std::int64_t>(kFileTimeOf1900 / 10);

// Trailing slashes are dropped first, so "/a/b/" gives "b". The trimming stops at one character,
// so "/" stays "/" instead of becoming an empty name; a path without a slash is returned whole.
std::u16string lastPart(const std::u16string& path) {
    std::u16string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == u'/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind(u'/');
    return slash == std::u16string::npos || trimmed.size() == 1 ? trimmed
                                                                : trimmed.substr(slash + 1);
}

}  // namespace

std::uint64_t fileTimeOfArchiveTime(std::uint64_t archiveTime) {
    // Dividing first cuts the remainder, so 250 ns counts as 2 units, and leaves room for the sum:
    // even the largest 64-bit time cannot overflow here. An archive time of 0 becomes 1900-01-01.
    return archiveTime / 100 + kFileTimeOf1900;
}

std::optional<SExistingEntry> readExistingEntry(const std::u16string& path) {
    const std::u16string name = lastPart(path);
    vanto::win32::LocalFileEntry entry;
    // The empty path is refused before the file system is asked.
    if (path.empty() || !vanto::win32::readLocalFileEntry(wstringToUtf8(path),
                                                          vanto::String(name.c_str()), entry)) {
        return std::nullopt;
    }
    SExistingEntry existing;
    existing.name = name;
    existing.folder = entry.folder;
    // A negative size is caught before the cast, which would turn it into a huge unsigned number.
    existing.size = entry.folder || entry.size < 0 ? 0 : static_cast<std::uint64_t>(entry.size);
    // The entry's time counts microseconds from 1900, so the constant moves it to 1601, and the
    // factor 10 then makes units of 100 ns. An entry time of 0 gives exactly kFileTimeOf1900; a
    // time at or before 1601 gives 0.
    const std::int64_t micros = entry.modifiedMicros + kMicrosOf1900;
    existing.modified = micros > 0 ? static_cast<std::uint64_t>(micros) * 10 : 0;
    return existing;
}

std::u16string entryInfoText(std::uint64_t size, std::uint64_t modifiedFileTime) {
    const std::u16string sizeLine =
        replaceAll(localized(u"ConfirmReplaceDlg.SizeInfo", u"size: %SIZE% bytes"), u"%SIZE%",
                   formatNumber(static_cast<std::int64_t>(size)));
    // The program's times count nanoseconds since 1601; the date shows the local time.
    const std::uint64_t local = toLocalTime(modifiedFileTime * kNanosecondsPerFileTimeUnit, false);
    // The local time is still in nanoseconds, so it is divided back into file time units for
    // formatting.
    const std::u16string modifiedLine =
        replaceAll(localized(u"ConfirmReplaceDlg.ModifiedInfo", u"modified: %DATE_MODIFIED%"),
                   u"%DATE_MODIFIED%", formatFileTime(local / kNanosecondsPerFileTimeUnit));
    return sizeLine + u"\n" + modifiedLine;
}

std::u16string itemInfoText(const zubarc::IArchiveItemInfo& item) {
    return entryInfoText(item.getSize(), fileTimeOfArchiveTime(item.getLastWriteTime()));
}

bool isFolderItem(const zubarc::IArchiveItemInfo& item) {
    return item.getKind() != zubarc::kItemFile;
}

SOverwriteTexts overwriteTexts(const std::u16string& existingName, bool existingFolder,
                               bool itemFolder) {
    SOverwriteTexts texts;
    // Only the title goes through expandString. The captions do not, so percent signs in a file
    // name are not expanded as placeholders here.
    texts.title = expandString(
        existingFolder ? localized(u"CRestoreBackupOverwriteDlg.WindowTitle.OverwriteFolder",
                                   u"Overwrite folder?")
                       : localized(u"CRestoreBackupOverwriteDlg.WindowTitle.OverwriteFile",
                                   u"Overwrite file?"),
        0);
    texts.replaceCaption =
        replaceAll(existingFolder ? localized(u"CRestoreBackupOverwriteDlg.FolderReplaceDesc",
                                              u"Replace the folder '%NAME%':")
                                  : localized(u"CRestoreBackupOverwriteDlg.FileReplaceDesc",
                                              u"Replace the file '%NAME%':"),
                   u"%NAME%", existingName);
    texts.withCaption = itemFolder ? localized(u"CRestoreBackupOverwriteDlg.FolderWithDesc",
                                               u"With this folder from the backup:")
                                   : localized(u"CRestoreBackupOverwriteDlg.FileWithDesc",
                                               u"With this file from the backup:");
    return texts;
}

}  // namespace restoredialogs
