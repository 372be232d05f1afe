#pragma once
// What the restore's options page decides without a display: the description of the
// overwrite choices, the hint under the page with the caption of the Next button, which
// location is selected and offered, and the target folder the restore gets when the page is
// left. Plain functions of their arguments; any thread where the localizer allows. Raise
// nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace restoreoptions {

// The overwrite policy's line ("Do not overwrite an existing file with its backup." for 0,
// "Always ..." for 1, "Overwrite an existing file only if it is older ..." for 2, nothing for
// another value), a line break, and with ask "Ask before overwriting any file.".
std::u16string overwriteDescription(std::int32_t policy, bool ask);

// "Click on '<caption>' to restore the backup" with the Next button's caption, its mnemonic
// marks taken out ("&Restore" reads "Restore", "&&" one "&").
std::u16string clickOnNextText(const std::u16string& nextCaption);

// The location the page shows: the stored radio index, or the custom folder whenever the
// backup's items have no original location here (made on another system, or with relative
// names); whether the original-location choice can be clicked; whether the folder's edit and
// Browse are enabled (with the custom folder only).
struct SLocationState {
    std::int32_t selection = 0;
    bool originalOffered = true;
    bool folderEnabled = false;
};
SLocationState locationState(std::int32_t stored, bool originalPossible);

// The target folder the restore gets when the page is left: the edit's text for the custom
// folder, none (the original location) otherwise, so that a folder chosen on an earlier visit
// of the page does not stay in force once the original location was chosen.
std::u16string targetFolderOnLeave(std::int32_t selection, const std::u16string& folderText);

// The default custom folder: the documents folder, empty when there is none.
std::u16string defaultCustomLocation(const std::optional<std::u16string>& documents);

}  // namespace restoreoptions
