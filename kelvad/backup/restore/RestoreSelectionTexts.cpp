/*
 * Builds the display texts for a restore selection and limits the place of a splitter, keeping no
 * state between calls. Each text is looked up by key with an English default, and the totals are
 * then put in place of its markers, so a translation may order them freely. Callers pass plain
 * numbers and get finished strings back.
 */
#include "kelvad/backup/restore/RestoreSelectionTexts.h"

#include <algorithm>
#include <limits>

#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/StringLocalizer.h"

namespace {

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

// Replaces the first occurrence only; a text without the placeholder stays as it is.
void replace(std::u16string& text, std::u16string_view placeholder, const std::u16string& value) {
    if (const std::size_t at = text.find(placeholder); at != std::u16string::npos) {
        text.replace(at, placeholder.size(), value);
    }
}

std::u16string decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string RestoreSelectionStateText(int rootCheckState) {
    switch (rootCheckState) {
        case 0:
            return localized(u"CRestoreBackupTreeList.NoItemsSelected",
                             u"Please select files or folders to restore.");
        case 1:
            return localized(u"CRestoreBackupTreeList.AllItemsSelected",
                             u"All files and folders will be restored.");
        case 2:
            return localized(u"CRestoreBackupTreeList.SomeItemsSelected",
                             u"Some - not all - files and folders will be restored.");
        default:
            return {};
    }
}

std::u16string RestoreSelectionStatsText(std::uint32_t files, std::uint32_t folders,
                                         std::uint64_t bytes) {
    std::u16string text = localized(u"CRestoreBackupTreeList.Stats",
                                    u"Files: %FILES% Folders:%FOLDERS% (%SIZE%) to be restored.");
    // The suite's size form with one decimal, without the blanks it pads with.
    const auto clamped = static_cast<std::int64_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max()));
    std::u16string size = formatSize(clamped, 1);
    // If the text were nothing but blanks, the search would give npos and the erase would empty
    // it.
    size.erase(0, size.find_first_not_of(u' '));
    replace(text, u"%FILES%", decimal(files));
    replace(text, u"%FOLDERS%", decimal(folders));
    replace(text, u"%SIZE%", size);
    return text;
}

int RestoreSplitterPosition(int current, std::int64_t distance, int pageWidth, int barWidth) {
    // The floor of 0 keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a page of 400 and a bar of 6 the limit is 394, so 380 moved by 50 ends at
    // 394.
    const std::int64_t widest = std::max(pageWidth - barWidth, 0);
    return static_cast<int>(std::clamp<std::int64_t>(current + distance, 0, widest));
}
