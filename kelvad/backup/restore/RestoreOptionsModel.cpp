/*
 * Works out the options page's texts and control states from its arguments alone, with English
 * defaults for the localizer. The location functions share one rule: only the custom selection
 * enables the folder controls or yields a folder. That keeps what the page shows in line with the
 * target handed over when it is left.
 */
#include "kelvad/backup/restore/RestoreOptionsModel.h"

#include "kelvad/backup/restore/RestoreOptionsSettings.h"
#include "kelvad/dialogs/DialogTexts.h"

namespace restoreoptions {

using dialogs::localized;

std::u16string overwriteDescription(std::int32_t policy, bool ask) {
    std::u16string text;
    switch (policy) {
        case CRestoreOptionsSettings::kOverwriteNever:
            text = localized(u"CRestoreBackupOptionsPage.None",
                             u"Do not overwrite an existing file with its backup.");
            break;
        case CRestoreOptionsSettings::kOverwriteAlways:
            text = localized(u"CRestoreBackupOptionsPage.All",
                             u"Always overwrite an existing file with its backup.");
            break;
        case CRestoreOptionsSettings::kOverwriteOlder:
            text = localized(u"CRestoreBackupOptionsPage.OnlyOlderDesc",
                             u"Overwrite an existing file only if it is older than its backup.");
            break;
        default:
            break;
    }
    // The break is added for an unknown policy and without the question too, so the text has a
    // second line in every case, if an empty one.
    text += u"\n";
    if (ask) {
        text += localized(u"CRestoreBackupOptionsPage.AskBeforeOverwrite",
                          u"Ask before overwriting any file.");
    }
    return text;
}

std::u16string clickOnNextText(const std::u16string& nextCaption) {
    std::u16string caption;
    for (std::size_t i = 0; i < nextCaption.size(); ++i) {
        if (nextCaption[i] == u'&') {
            if (i + 1 < nextCaption.size() && nextCaption[i + 1] == u'&') {
                caption += u'&';
                // Skipping the second mark keeps it from being read as the start of another pair:
                // "&&&Go" gives "&Go". A single mark at the end is dropped.
                ++i;
            }
            continue;
        }
        caption += nextCaption[i];
    }
    return dialogs::replaceAll(localized(u"CRestoreBackupOptionsPage.ClickOnNext",
                                         u"Click on '%NEXTBUTTONTEXT%' to restore the backup"),
                               u"%NEXTBUTTONTEXT%", caption);
}

SLocationState locationState(std::int32_t stored, bool originalPossible) {
    SLocationState state;
    state.originalOffered = originalPossible;
    // Any stored value but 1 counts as the original location: 7 selects 0 if that is possible, and
    // 1 if not. The stored setting itself stays as it was.
    state.selection = originalPossible && stored != CRestoreOptionsSettings::kCustomLocation
                          ? CRestoreOptionsSettings::kOriginalLocation
                          : CRestoreOptionsSettings::kCustomLocation;
    state.folderEnabled = state.selection == CRestoreOptionsSettings::kCustomLocation;
    return state;
}

std::u16string targetFolderOnLeave(std::int32_t selection, const std::u16string& folderText) {
    return selection == CRestoreOptionsSettings::kCustomLocation ? folderText : std::u16string();
}

std::u16string defaultCustomLocation(const std::optional<std::u16string>& documents) {
    return documents.value_or(std::u16string());
}

}  // namespace restoreoptions
