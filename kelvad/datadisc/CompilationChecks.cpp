/*
 * Decides whether a compilation fits its target and tells the user when it does not. With a drive
 * chosen the free space of its medium counts; otherwise the caller's function lists the disc types
 * and the largest capacity among them counts. A size equal to the limit fits in both cases.
 */
#include "kelvad/datadisc/CompilationChecks.h"

#include <algorithm>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"

namespace datadisc {

namespace {

constexpr std::uint32_t kPlainBox = 0;

}  // namespace

void measuredDiscTypes(CKelvadApp& app, std::vector<std::int32_t>& types) {
    // The two getters differ by a single letter in their names but fill different lists, so a
    // mix-up still compiles.
    if (app.IsWritingToImage()) {
        app.GetWriteableDiscTypes(types);
        return;
    }
    app.GetWritableDiscTypes(types);
}

bool fitsOnTargetOrTell(CKelvadApp& app, std::int64_t size,
                        const std::function<void(std::vector<std::int32_t>&)>& discTypes) {
    if (app.GetCurrentDrive()) {
        if (app.GetMediumFreeSpace() < size) {
            app.ShowMessageNoCaption(
                expanded(app, localized(u"CAddFilesAndDirsDlg.TooLarge.Update",
                                        u"The files and folders take too much space to fit on "
                                        u"inserted %MEDIUMTYPE%.\nPlease remove some files or "
                                        u"folders.")),
                kPlainBox);
            return false;
        }
        return true;
    }
    std::vector<std::int32_t> types;
    discTypes(types);
    // With no disc types this stays 0, so a size above 0 is refused while an empty compilation
    // passes.
    std::int64_t largest = 0;
    for (const std::int32_t type : types) {
        largest = std::max(largest, app.GetMaximumDiscCapacity(type, -1));
    }
    if (largest < size) {
        app.ShowMessageNoCaption(
            localized(u"CAddFilesAndDirsDlg.TooLarge",
                      u"The files and folders take too much space to fit on any supported disc "
                      u"types.\nPlease remove some files or folders."),
            kPlainBox);
        return false;
    }
    return true;
}

wxString dataDiscProjectName(CKelvadApp& app) {
    wxString name = expanded(
        app, localized(u"Menu.File.BurnData.StartDataCD", u"&Create a New Data %IMPORTANTDTCS%"));
    name = wxS("'") + name + wxS("'");
    // Runs after the placeholders are filled in, so it drops every ampersand, including one that
    // came from a filled-in name.
    name.Replace(wxS("&"), wxString());
    return name;
}

}  // namespace datadisc
