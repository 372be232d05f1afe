// The animated form of a task menu: building the menu window and filling it and its submenus.
#include <algorithm>

#include <wx/window.h>

#include "kelvad/skin/MenuSkinSettings.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/startmenu/DIBDrawEx.h"
#include "kelvad/startmenu/MasterBackground.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuItemHandler.h"
#include "kelvad/taskmenu/MenuText.h"
#include "kelvad/taskmenu/PrettyMenuLocator.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

namespace {

// Both defaults are used together: the skin's pair replaces them just when the host supplies the
// two colours.
constexpr diraredezu4::COLORREF kBackgroundColour = 0xFFFFFF;
constexpr diraredezu4::COLORREF kHighlightColour = 0xDCC2AA;
constexpr std::int32_t kControlSkinBackground = 2;
constexpr std::int32_t kControlSkinHighlight = 33;
constexpr std::int32_t kEntryWidthStep = 4;
// The program's module, as the menus pass it to their submenus.
constexpr char kModuleTag = 0;

// The fallback also goes to the host, so a caller states its default once and it serves with or
// without a host.
SSkinMargins margins(ITaskMenuHost* host, int style, int kind, const SSkinMargins& fallback) {
    return host ? host->GetMenuMargins(style, kind, fallback) : fallback;
}

// Without a host the result is null, and the menu is then created with null fonts.
vanto::P<diraredezu4::CFontInfo> font(ITaskMenuHost* host, int style, int role, int state) {
    return host ? host->GetMenuFont(style, role, state) : nullptr;
}

// The name is appended to the folder as it stands, so the folder has to end in its own separator.
// The one picture fills both image slots. Callers get an image object even without a host; it then
// wraps a null picture.
vanto::P<diraredezu4::IImage> skinImages(ITaskMenuHost* host, const char16_t* name,
                                         bool useDefaultFolder) {
    vanto::P<vanto::gui::IImage> image;
    if (host) {
        vanto::String path = host->GetSkinImagesFolder();
        path += name;
        image = loadSkinImage(path, useDefaultFolder);
    }
    return vanto::newObject<diraredezu4::CFixedSizeImages>(image, image);
}

}  // namespace

// Negative ids are the ones wxWidgets reserves from its automatic range, and they must be given
// back here or they stay taken. Positive ids are plain commands that were never reserved.
CMenuDescriptor::~CMenuDescriptor() {
    for (const auto& [id, command] : m_classicCommands) {
        if (id < 0) {
            wxWindow::UnreserveControlId(id);
        }
    }
}

// Gathers colours, fonts and margins from the host, or the built-in values without one, then
// creates the root menu and lets FillMenu add the entries. The menu is held in m_builtMenu, which
// HasOpenSubmenu and SetMasterBackground work on later.
void CMenuDescriptor::CreatePrettyMenu(wxWindow* parent, int controlId, wxWindow* submenuParent,
                                       const diraredezu4::SImageMargins& menuMargins) {
    ITaskMenuHost* const host = getTaskMenuHost();
    diraredezu4::COLORREF background = kBackgroundColour;
    diraredezu4::COLORREF highlight = kHighlightColour;
    if (host) {
        const auto skinBackground = host->GetControlSkinColour(kControlSkinBackground);
        const auto skinHighlight = host->GetControlSkinColour(kControlSkinHighlight);
        // A skin that gives just one of the colours is ignored here, so that a skin colour is not
        // paired with a default one.
        if (skinBackground && skinHighlight) {
            // Keeps the low 24 bits: 0xFF102030 becomes 0x102030.
            background = *skinBackground & 0xFFFFFF;
            highlight = *skinHighlight & 0xFFFFFF;
        }
    }
    using Settings = CMenuSkinSettings;
    diraredezu4::SMenuFonts fonts;
    fonts.titleNormal = font(host, m_style, Settings::kRoleTitle, Settings::kStateNormal);
    fonts.titleHot = font(host, m_style, Settings::kRoleTitle, Settings::kStateHover);
    fonts.titlePressed = font(host, m_style, Settings::kRoleTitle, Settings::kStateClicked);
    fonts.descriptionNormal = font(host, m_style, Settings::kRoleText, Settings::kStateNormal);
    fonts.descriptionHot = font(host, m_style, Settings::kRoleText, Settings::kStateHover);
    // The pressed description keeps the hover look.
    fonts.descriptionPressed = font(host, m_style, Settings::kRoleText, Settings::kStateHover);
    fonts.category = font(host, m_style, Settings::kRoleCategory, Settings::kStateNormal);
    fonts.badgeNormal = font(host, m_style, Settings::kRoleNotification, Settings::kStateNormal);
    fonts.badgeHot = font(host, m_style, Settings::kRoleNotification, Settings::kStateHover);

    // Letting go of the old menu first keeps it from living on while the new one is constructed.
    // If this was the last reference, its items can clear their host registrations before new
    // items register under the same ids.
    m_builtMenu = nullptr;
    m_builtMenu = vanto::newObject<diraredezu4::CMenu>(&kModuleTag, true, parent, controlId, fonts,
                                                       background, highlight, 0, nullptr);
    diraredezu4::CMenu& menu = *m_builtMenu;
    menu.setBackgroundImages(skinImages(host, u"menu_bg", false));
    // Of the inter-item margins just the top value counts, which is why the fallback carries the
    // default spacing there.
    menu.setItemSpacing(
        margins(host, m_style, kMarginInterItem, {0, m_defaultItemSpacing, 0, 0}).top);
    const SSkinMargins insets = margins(host, m_style, kMarginMenuItem, {2, 2, 0, 0});
    menu.setItemInsets(insets.left, insets.top, insets.right, insets.bottom);
    menu.setIconGap(margins(host, m_style, kMarginImageTextSpace, {2, 0, 0, 0}).left);
    menu.setMargins(menuMargins.left, menuMargins.top, menuMargins.right, menuMargins.bottom);
    // Filling comes last because FillMenu measures with the menu's title font and ends by sizing
    // the menu. The root is both the font source and the target of the entries.
    FillMenu(menu, menu, submenuParent);
}

// Adds this descriptor's entries to target and then sizes it. For a submenu the method runs on the
// submenu's own descriptor, with its own items and style, while top stays the root menu so that
// text is measured with the root's title font at every depth.
void CMenuDescriptor::FillMenu(diraredezu4::CMenu& top, diraredezu4::IMenuBase& target,
                               wxWindow* submenuParent) {
    ITaskMenuHost* const host = getTaskMenuHost();
    // A one-pixel surface is enough, since it serves for measuring text and is not drawn on.
    diraredezu4::CDIBDrawEx measure(1, 1);
    const SSharedMenuImages& shared = sharedMenuImages();
    const SSkinMargins textSpace = margins(host, m_style, kMarginImageTextSpace, {});
    const SSkinMargins subBackground = margins(host, m_style, kMarginSubBackground, {});
    wxWindow* const mainWindow = host ? host->GetMainWindow() : nullptr;
    // Text may take up to half of the main window's client width: 500 in a window 1000 wide.
    // Without a main window there is no limit.
    const std::int32_t widestText =
        mainWindow ? mainWindow->GetClientSize().GetWidth() / 2 : INT32_MAX;
    const vanto::P<diraredezu4::IImage> badge = skinImages(host, u"notification_icon", true);

    std::int32_t width = 0;
    bool fileEntries = false;
    for (const vanto::P<CMenuItem>& entry : m_items) {
        measure.setFont(top.getTitleFont(false, false).get());
        const vanto::String text = removeMnemonics(entry->GetText());
        // An entry without text is measured as "|", so it still gets the width of one character.
        std::int32_t textWidth =
            std::min(measure.getTextWidth(text.isEmpty() ? vanto::String(u"|") : text), widestText);
        const vanto::P<diraredezu4::IImage> images = entry->GetImages();
        // The picture's width is added after the limit was applied, so the limit holds for the
        // text alone.
        if (images) {
            textWidth += images->getWidth();
        }
        // With text space 4 and 6, submenu background 3 and 3 and a text of 100, the entry needs
        // 116. This happens before the kind is checked, so headings count towards the width too.
        const std::int32_t entryWidth =
            textSpace.left + textWidth + textSpace.right + subBackground.right + subBackground.left;
        width = std::max(width, entryWidth) + kEntryWidthStep;

        if (entry->GetSubmenu()) {
            // Submenus open only from the top-level menu.
            diraredezu4::CMenu* const menu = findPrettyMenu(&target, true);
            // Where no menu can be found behind the target, the submenu entry is left out and the
            // loop goes on.
            if (!menu) {
                continue;
            }
            const vanto::P<diraredezu4::CSubMenuItem> item =
                menu->addSubMenu(submenuParent, 0, text, entry->GetDescription(), images,
                                 shared.rightArrows, shared.selection, -1, 0);
            item->getSubMenu()->setBackgroundImages(m_submenuBackground);
            item->getSubMenu()->setMargins(subBackground.left, subBackground.top,
                                           subBackground.right, subBackground.bottom);
            item->setBadgeImage(badge);
            // The submenu's descriptor fills the new item list itself, which also sets that list's
            // bounds.
            if (diraredezu4::IMenuBase* const items = item->getSubMenuItems()) {
                entry->GetSubmenu()->FillMenu(top, *items, submenuParent);
            }
            // A submenu entry gets no id and no click handler; those belong to the task items
            // below.
            continue;
        }
        if (entry->GetKind() == taskmenu::kKindCategory) {
            target.addCategoryItem(text, images);
            continue;
        }
        // Separators add no item to the animated form.
        if (entry->GetKind() == taskmenu::kKindSeparator) {
            continue;
        }
        const vanto::P<diraredezu4::IMenuItem> item = target.addMenuItem(
            text, entry->GetDescription(), images, nullptr, shared.selection, -1);
        const int command = entry->GetCommand();
        // Command 57601 in style 3 gives 57601 + 196608 = 254209. The style part lets menus of
        // different styles register the same command with the host without clashing.
        const int id = taskmenu::menuIdOf(command, m_style);
        item->setId(id);
        item->setBadgeImage(badge);
        // Notices and file items are registered with the host so that they can be found again by
        // id; message items just get their badge.
        if (taskmenu::isNoticeCommand(command)) {
            if (host) {
                host->SetMenuItem(id, item);
            }
            item->setBadgeCount(1);
        } else if (taskmenu::isBadgedMessageCommand(command)) {
            item->setBadgeCount(1);
        } else if (taskmenu::isFileCommand(command)) {
            if (host) {
                host->SetMenuItem(id, item);
            }
            fileEntries = true;
        }
        // All task items share one handler, which recovers the command from the id set above.
        item->setHandler(menuItemHandler());
    }
    // This has to wait until the file items are registered, and it comes before the height is
    // asked for, so their visibility is settled by then.
    if (fileEntries) {
        UpdateFileCommands();
    }
    const std::int32_t height = target.getPreferredHeight(width, nullptr);
    target.setBounds(0, 0, width, height);
}

bool CMenuDescriptor::HasOpenSubmenu() const {
    return m_builtMenu && m_builtMenu->getOpenSubMenuItem();
}

// The background goes to the current menu and is not remembered here. Before CreatePrettyMenu the
// call does nothing, and after a rebuild it has to be made again.
void CMenuDescriptor::SetMasterBackground(const vanto::P<vanto::gui::IImage>& image,
                                          wxWindow* window) {
    if (m_builtMenu) {
        m_builtMenu->setMasterBackground(
            vanto::newObject<diraredezu4::CMasterBackground>(image, window));
    }
}

// Finds the items through the host under this descriptor's style, so menus of other styles are
// left alone. A command with no registered item gives null from the cast and is skipped.
void CMenuDescriptor::UpdateFileCommands() {
    ITaskMenuHost* const host = getTaskMenuHost();
    if (!host) {
        return;
    }
    for (const int command :
         {taskmenu::kCmdFileOpen, taskmenu::kCmdFileSave, taskmenu::kCmdFileSaveAs}) {
        const vanto::P<vanto::IBase> found =
            host->GetMenuItem(taskmenu::menuIdOf(command, m_style));
        if (auto* const item = dynamic_cast<diraredezu4::IMenuItem*>(found.get())) {
            item->setVisible(host->IsFileCommandAvailable(command));
        }
    }
}
