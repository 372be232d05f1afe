// The free-space texts of the general settings dialog.
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/FreeSpace.h"
#include "kelvad/settingsdlg/GeneralSettingsModel.h"

std::u16string CGeneralSettingsModel::FormatFreeSpace(const std::u16string& folder) const {
    // A missing query function counts as -1, the same as any negative answer: size unknown.
    const std::int64_t free = m_freeBytes ? m_freeBytes(folder) : -1;
    // Zero is a real size and gets formatted; only a negative one gives an empty text, which
    // TempFolderLabel then puts in place of %FREESPACE%.
    return free < 0 ? std::u16string() : formatFreeSpaceValue(free);
}

std::u16string CGeneralSettingsModel::TempFolderLabel(const std::u16string& folder) const {
    return dialogs::replaceAll(dialogs::localized(u"CCachingOptionsDlg.TemporaryFiles.Ex",
                                                  u"Folder for temporary files - (%FREESPACE% "
                                                  u"free):"),
                               u"%FREESPACE%", FormatFreeSpace(folder));
}
