/*
 * Puts a disc name into the localized image pattern, so "DVD" becomes "DVD image" by default.
 */
#include "kelvad/datadisc/CapacityTexts.h"

#include "kelvad/dialogs/DialogTexts.h"

std::u16string imageLabel(const std::u16string& name) {
    return dialogs::replaceAll(
        dialogs::localized(u"CAddFilesAndDirsDlg.DiscCategory.Image.Short", u"%DISCTYPE% image"),
        u"%DISCTYPE%", name);
}
