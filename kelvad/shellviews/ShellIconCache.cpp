/*
 * Turns icon names into indexes of one shared image list. IndexOf tries the wanted name through
 * Load, then a default name through the same path, so the defaults are cached like other icons.
 */
#include "kelvad/shellviews/ShellIconCache.h"

#include <wx/imaglist.h>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/SystemImageList.h"
#include "wxutil/DpiScale.h"

CShellIconCache& CShellIconCache::Get() {
    static CShellIconCache cache;
    return cache;
}

CShellIconCache::CShellIconCache() {
    const int side = wxutil::dpiScale(16);
    m_images = std::make_unique<wxImageList>(side, side, true, 32);
}

// A failure is stored as -1 as well, so a name that failed once is not tried again. The empty name
// returns before the map is touched.
int CShellIconCache::Load(const std::string& iconName) {
    if (iconName.empty()) {
        return -1;
    }
    if (const auto found = m_indexes.find(iconName); found != m_indexes.end()) {
        return found->second;
    }
    int index = -1;
    try {
        const std::int32_t system =
            vanto::win32::CSystemImageList::get().indexOf(vanto::String::fromUTF8Bytes(iconName));
        const vanto::P<vanto::IURI> uri = vanto::win32::makeSystemIconUri(system);
        const vanto::P<vanto::IIcon> icon =
            vanto::globalObject<vanto::IIconFactory>()->tryLoadIcon(*uri, 16, 16);
        if (icon) {
            // The icon is requested at 16 x 16, but its bitmap must have the list's own DPI-scaled
            // size.
            const int side = m_images->GetSize().GetWidth();
            index = m_images->Add(vanto::gui::win32::smallBitmapOf(*icon, side, side));
        }
    } catch (const vanto::CException&) {
        index = -1;
    }
    m_indexes[iconName] = index;
    return index;
}

int CShellIconCache::IndexOf(const std::string& iconName, bool folder) {
    const int index = Load(iconName);
    if (index >= 0) {
        return index;
    }
    return Load(folder ? "folder" : "text-x-generic");
}
