/*
 * Holds a task menu as an ordered list of entries and turns that list into a classic wxMenu. Each
 * Add method appends a CMenuItem whose image size is fixed at that moment, from the menu style or
 * the separator constants. BuildClassicMenu empties the target and walks the list, descending into
 * submenus. The descriptor it was called on hands out the ids at every depth, so a chosen id must
 * be translated back by that same descriptor through CommandOfClassicId. The pictures are shared
 * across descriptors, apart from the burger style's own submenu background.
 */
#include "kelvad/taskmenu/MenuDescriptor.h"

#include <climits>

#include <wx/menu.h>
#include <wx/window.h>

#include "kelvad/app/ZubInetHelper.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/TaskMenuHost.h"
#include "kelvad/util/MenuBitmaps.h"
#include "wxutil/WxText.h"

namespace {

// The item image size of the last-page menu and of every other style without a skin.
constexpr std::int32_t kSeparatorImageWidth = 5;
// Together with the width above, this is the image size given to separators and category entries,
// whatever the style.
constexpr std::int32_t kSeparatorImageHeight = 2;
constexpr diraredezu4::SImageMargins kDefaultSubmenuImageMargins{16, 16, 16, 16};

vanto::String skinPath(ITaskMenuHost& host, const char16_t* name) {
    vanto::String path = host.GetSkinImagesFolder();
    path += name;
    return path;
}

vanto::P<vanto::gui::IImage> loadImage(ITaskMenuHost* host, const char16_t* name,
                                       bool useDefaultFolder) {
    // Without a task menu host there is no skin folder to look in, so the result is a null image.
    return host ? loadSkinImage(skinPath(*host, name), useDefaultFolder) : nullptr;
}

diraredezu4::SImageMargins submenuImageMargins(ITaskMenuHost* host, int style) {
    return host ? host->GetMenuMargins(style, kMarginSubmenuImage, kDefaultSubmenuImageMargins)
                : kDefaultSubmenuImageMargins;
}

SSharedMenuImages& sharedImages() {
    // Created on the first call and kept until the program ends. Its pointers stay null until a
    // descriptor is constructed.
    static SSharedMenuImages images;
    return images;
}

// Makes the shared pictures that do not exist yet; the submenu background takes the margins
// of the style of the descriptor that makes it.
void makeSharedImages(int style) {
    ITaskMenuHost* const host = getTaskMenuHost();
    SSharedMenuImages& images = sharedImages();
    // Each picture is tested separately, so later descriptors reuse what exists and leave its
    // margins alone.
    if (!images.rightArrows) {
        images.rightArrows = vanto::newObject<diraredezu4::CFixedSizeImages>(
            loadImage(host, u"rightarrow", true), loadImage(host, u"rightarrow_hover", true),
            nullptr, loadImage(host, u"rightarrow_hover", true));
    }
    if (!images.submenuBackground) {
        const vanto::P<vanto::gui::IImage> background = loadImage(host, u"submenu_bg", false);
        images.submenuBackground =
            vanto::newObject<diraredezu4::CFixedSizeImages>(background, background);
        images.submenuBackground->setMargins(submenuImageMargins(host, style));
    }
    if (!images.selection) {
        images.selection = vanto::newObject<diraredezu4::CFixedSizeImages>(
            nullptr, loadImage(host, u"menu_select", false));
    }
}

std::int32_t itemImageSize(int style) {
    ITaskMenuHost* const host = getTaskMenuHost();
    if (host) {
        return host->GetMenuIconSize(style);
    }
    // Fallback sizes for when no host is available to ask: 24 for the last-page style, 32 for the
    // others.
    return style == taskmenu::kStyleLastPage ? 24 : 32;
}

// The classic menu's bitmap of an icon name: the current skin's picture, else the default
// skin's.
vanto::P<vanto::gui::IImage> classicIcon(const vanto::String& iconName) {
    ITaskMenuHost* const host = getTaskMenuHost();
    if (!host || iconName.isEmpty()) {
        return nullptr;
    }
    vanto::String path = host->GetSkinImagesFolder();
    path += iconName;
    return loadSkinImage(path, true);
}

}  // namespace

const SSharedMenuImages& sharedMenuImages() {
    return sharedImages();
}

vanto::P<IMenuDescriptor> makeMenuDescriptor(int style) {
    return vanto::newObject<CMenuDescriptor>(style);
}

CMenuDescriptor::CMenuDescriptor(int style) : m_style(style) {
    // Has to run first, since the non-burger branch below copies the shared submenu background
    // pointer.
    makeSharedImages(style);
    if (style == taskmenu::kStyleBurger) {
        ITaskMenuHost* const host = getTaskMenuHost();
        const vanto::P<vanto::gui::IImage> background =
            loadImage(host, u"burgermenu_submenu_bg", true);
        m_submenuBackground =
            vanto::newObject<diraredezu4::CFixedSizeImages>(background, background);
        m_submenuBackground->setMargins(submenuImageMargins(host, style));
    } else {
        m_submenuBackground = sharedImages().submenuBackground;
    }
}

void CMenuDescriptor::RemoveAllItems() {
    m_items.clear();
}

void CMenuDescriptor::AddItem(int command, const vanto::String& text,
                              const vanto::String& description, const vanto::String& imageName,
                              const vanto::String& iconName) {
    // The size is read once and stored in the item; entries already in the list keep theirs if the
    // host later reports another size.
    const std::int32_t size = itemImageSize(m_style);
    m_items.push_back(vanto::newObject<CMenuItem>(nullptr, taskmenu::kKindTask, command, text,
                                                  description, imageName, iconName, size, size));
}

void CMenuDescriptor::AddSubmenu(const vanto::P<IMenuDescriptor>& submenu,
                                 const vanto::String& text, const vanto::String& description,
                                 const vanto::String& imageName, const vanto::String& iconName) {
    // The submenu's own style decides the image size, and this descriptor's style is used when the
    // submenu is null. The entry carries command 0.
    const std::int32_t size = itemImageSize(submenu ? submenu->GetStyle() : m_style);
    m_items.push_back(vanto::newObject<CMenuItem>(submenu, taskmenu::kKindTask, 0, text,
                                                  description, imageName, iconName, size, size));
}

void CMenuDescriptor::AddSeparator() {
    m_items.push_back(vanto::newObject<CMenuItem>(
        nullptr, taskmenu::kKindSeparator, 0, vanto::String(u""), vanto::String(u""),
        vanto::String(u""), vanto::String(u""), kSeparatorImageWidth, kSeparatorImageHeight));
}

void CMenuDescriptor::AddCategory(const vanto::String& text, const vanto::String& imageName,
                                  bool noScaleX, bool noScaleY) {
    auto item = vanto::newObject<CMenuItem>(nullptr, taskmenu::kKindCategory, 0, text,
                                            vanto::String(u""), imageName, vanto::String(u""),
                                            kSeparatorImageWidth, kSeparatorImageHeight);
    item->SetNoScale(noScaleX, noScaleY);
    m_items.push_back(std::move(item));
}

int CMenuDescriptor::CountNoticeItems() const {
    int count = 0;
    for (const vanto::P<CMenuItem>& item : m_items) {
        // A submenu entry contributes what its descriptor counts, not its own command. The
        // recursion has no depth limit, so a descriptor must not contain itself, directly or
        // through others.
        if (item->GetSubmenu()) {
            count += item->GetSubmenu()->CountNoticeItems();
        } else if (item->GetKind() == taskmenu::kKindTask) {
            const int command = item->GetCommand();
            // The two tests add up independently, so a command matching both would count twice.
            // Separators and categories never get here because of their kind.
            count += taskmenu::isNoticeCommand(command) ? 1 : 0;
            count += taskmenu::isBadgedMessageCommand(command) ? 1 : 0;
        }
    }
    return count;
}

int CMenuDescriptor::ClassicIdOf(int command) {
    int id = command;
    // Commands below SHRT_MAX (32767) serve as their own ids: command 500 gets id 500. Larger ones
    // are first mapped by MenuIdOfCommand, and a result still at or above the limit is replaced by
    // an id from wx.
    if (command >= SHRT_MAX) {
        id = CZubInetHelper::MenuIdOfCommand(command);
        if (id >= SHRT_MAX) {
            // Commands beyond the shifted range get ids that wx hands out.
            for (const auto& [given, known] : m_classicCommands) {
                // Ids from NewControlId are negative, so the sign picks them out from the other
                // entries in the map. Reusing one means that rebuilding the menu does not take a
                // fresh id for the same command each time.
                if (known == command && given < 0) {
                    return given;
                }
            }
            id = wxWindow::NewControlId();
        }
    }
    // Recorded for plain ids as well, so that CommandOfClassicId needs a single lookup for every
    // kind of id.
    m_classicCommands[id] = command;
    return id;
}

int CMenuDescriptor::CommandOfClassicId(int id) const {
    const auto found = m_classicCommands.find(id);
    return found == m_classicCommands.end() ? 0 : found->second;
}

int CMenuDescriptor::BuildClassicMenu(wxMenu& menu) {
    // Destroy also deletes an item's submenu, so nested menus from an earlier build go as well.
    // Position 0 is removed until the menu is empty.
    while (menu.GetMenuItemCount() > 0) {
        menu.Destroy(menu.FindItemByPosition(0));
    }
    // Cleared after the old items are gone, as those items were given pictures through this list.
    m_classicBitmaps.clear();
    if (m_items.empty()) {
        return 0;
    }
    FillClassicMenu(menu, *this);
    // Counts the entries of this list: categories are included although they add no menu item, and
    // the contents of submenus are not.
    return static_cast<int>(m_items.size());
}

// Here root is the descriptor BuildClassicMenu was called on. Passing it down unchanged collects
// the ids of all levels in one map, while each descriptor keeps the bitmaps for its own entries.
void CMenuDescriptor::FillClassicMenu(wxMenu& menu, CMenuDescriptor& root) {
    for (const vanto::P<CMenuItem>& item : m_items) {
        if (item->GetKind() == taskmenu::kKindCategory) {
            continue;
        }
        const wxString text = wxutil::toWxString(item->GetText());
        if (item->GetSubmenu()) {
            auto* const submenu = new wxMenu;
            // A submenu descriptor of another class cannot be filled this way and appears as an
            // empty submenu.
            if (auto* const descriptor = dynamic_cast<CMenuDescriptor*>(item->GetSubmenu().get())) {
                descriptor->FillClassicMenu(*submenu, root);
            }
            // Taken before the append, when the item count equals the index the new entry will
            // get. The picture is set by position because no id was chosen for a submenu entry.
            const int position = static_cast<int>(menu.GetMenuItemCount());
            menu.AppendSubMenu(submenu, text);
            if (const auto icon = classicIcon(item->GetIconName())) {
                setMenuItemImageByPosition(menu, position, icon.get(), m_classicBitmaps);
            }
            continue;
        }
        if (item->GetKind() == taskmenu::kKindSeparator) {
            menu.AppendSeparator();
            continue;
        }
        const int id = root.ClassicIdOf(item->GetCommand());
        menu.Append(id, text);
        if (const auto icon = classicIcon(item->GetIconName())) {
            setMenuItemImage(menu, id, icon.get(), m_classicBitmaps);
        }
    }
}
