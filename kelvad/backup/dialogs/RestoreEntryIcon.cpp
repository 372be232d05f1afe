/*
 * Finds an icon in up to two tries, first by the entry's own icon name and then by a generic one,
 * each going from name to image list index to URI to loaded bitmap.
 */
#include "kelvad/backup/dialogs/RestoreEntryIcon.h"

#include "kelvad/support/TextHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemImageList.h"

namespace restoredialogs {

namespace {

// An empty name, an icon that does not load and a CException all end as a bitmap that is not
// IsOk(), which entryIcon takes as the sign to fall back.
wxBitmap themeIcon(const std::string& iconName, int size) {
    if (iconName.empty()) {
        return wxBitmap();
    }
    try {
        const std::int32_t index =
            vanto::win32::CSystemImageList::get().indexOf(vanto::String::fromUTF8Bytes(iconName));
        const vanto::P<vanto::IURI> uri = vanto::win32::makeSystemIconUri(index);
        const vanto::P<vanto::IIcon> icon =
            vanto::globalObject<vanto::IIconFactory>()->tryLoadIcon(*uri, size, size);
        return icon ? vanto::gui::win32::smallBitmapOf(*icon, size, size) : wxBitmap();
    } catch (const vanto::CException&) {
        return wxBitmap();
    }
}

}  // namespace

wxBitmap entryIcon(const std::u16string& name, bool folder, int size) {
    wxBitmap bitmap = themeIcon(
        folder ? std::string("folder") : vanto::win32::fileIconNameOfName(wstringToUtf8(name)),
        size);
    // A file whose type has no loadable icon gets the generic text icon instead.
    if (!bitmap.IsOk()) {
        bitmap = themeIcon(folder ? "folder" : "text-x-generic", size);
    }
    return bitmap;
}

}  // namespace restoredialogs
