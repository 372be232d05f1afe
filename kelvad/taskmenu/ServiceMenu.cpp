// The service entries, help entries and the burger menu of the main program's menus.
#include <string>

#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuText.h"
#include "kelvad/taskmenu/TaskMenuHost.h"
#include "zub_manager2/ZubInetManager.h"

namespace {

// Where the update check leaves its flag of each kind.
struct SUpdateFlag {
    // The kind is the key that AddNotice's callers pass; section and value name the profile
    // integer holding the flag.
    const char16_t* kind;
    const char16_t* section;
    const char16_t* value;
};
// The three theme kinds share one section and differ in the value name. A new kind needs a row
// here, or its notice will not appear.
constexpr SUpdateFlag kUpdateFlags[] = {
    {u"twskin", u"Skin", u"hasDownloadableSkinUpdate"},
    {u"authedtheme", u"Theme", u"hasThemeUpdateAuthedtheme"},
    {u"cedtheme", u"Theme", u"hasThemeUpdateCedtheme"},
    {u"medtheme", u"Theme", u"hasThemeUpdateMedtheme"},
};

// The result points into the constant table and stays valid; an unknown kind gives null, which
// both callers check.
const SUpdateFlag* findUpdateFlag(const vanto::String& kind) {
    for (const SUpdateFlag& flag : kUpdateFlags) {
        if (kind == vanto::String(flag.kind)) {
            return &flag;
        }
    }
    return nullptr;
}

// In-app message types and the channel that must be enabled for each.
struct SMessageKind {
    // Type and channel decide whether a message is shown; the two names are the pictures for the
    // animated and the classic menu.
    std::int32_t type;
    const char16_t* channel;
    const char16_t* imageName;
    const char16_t* iconName;
};
constexpr SMessageKind kMessageKinds[] = {
    {2, u"-updates-", u"update", u"menu_update"},
    {4, u"-upgrades-", u"upgrade", u"menu_upgrade"},
    {32, u"-cross-", u"cross_offer", u"menu_cross_offer"},
};

// Must equal the type in the update row of kMessageKinds, or the update entry of AddInAppMessages
// would no longer give way to an update message.
constexpr std::int32_t kUpdateMessageType = 2;
// Server menu ids.
constexpr std::int32_t kServerMarketplace = 22;
constexpr std::int32_t kServerMoreDownloads = 21;
constexpr std::int32_t kServerUpdate = 11;
constexpr std::int32_t kServerProblemReport = 17;
constexpr std::int32_t kServerChannelSettings = 1;

void addHeading(IMenuDescriptor& menu, const char16_t* key, const char16_t* english) {
    menu.AddCategory(menuText(key, english), vanto::String(u"menu_category_line"), false, true);
}

}  // namespace

// An unknown kind and a value missing from the profile both count as no update.
bool CMainMenus::HasSkinOrThemeUpdate(const vanto::String& kind) {
    const SUpdateFlag* const flag = findUpdateFlag(kind);
    return flag &&
           m_host.GetProfileInt(vanto::String(flag->section), vanto::String(flag->value), 0) != 0;
}

void CMainMenus::ClearSkinOrThemeUpdate(const vanto::String& kind) {
    if (const SUpdateFlag* const flag = findUpdateFlag(kind)) {
        m_host.WriteProfileInt(vanto::String(flag->section), vanto::String(flag->value), 0);
    }
}

// Shows a notice once per flag: the flag is cleared as the entry is added, so the next build of
// the menu leaves it out until the flag is set again. Returns the number of entries added, 0 or 1,
// for the caller's total.
int CMainMenus::AddNotice(IMenuDescriptor& menu, const char16_t* kind, const char16_t* key,
                          const char16_t* english, int command) {
    if (!HasSkinOrThemeUpdate(vanto::String(kind))) {
        return 0;
    }
    ClearSkinOrThemeUpdate(vanto::String(kind));
    menu.AddItem(command, menuText(key, english), vanto::String(u""), vanto::String(u"skin"),
                 vanto::String(u"skin"));
    return 1;
}

// Adds an entry whose text comes from the internet service, and returns 1 if it was added or 0 if
// there is no service or no text.
int CMainMenus::AddServerEntry(IMenuDescriptor& menu, std::int32_t serverMenuId,
                               const char16_t* imageName, const char16_t* iconName) {
    zub_manager2::CZubInetManager* const manager = m_host.GetInternetManager();
    if (!manager) {
        return 0;
    }
    const vanto::String text = manager->getMenuItemTextByMenuId(serverMenuId);
    // An entry the service gives no text for is left out.
    if (text.isNull() || text.isEmpty()) {
        return 0;
    }
    // The command carries the server's menu id: id 22 becomes 50022.
    menu.AddItem(taskmenu::kCmdFirstServerEntry + serverMenuId, text, vanto::String(u""),
                 vanto::String(imageName), vanto::String(iconName));
    return 1;
}

// Adds the messages whose type is listed and whose channel is enabled, then the server's update
// entry if no update message took its place. Returns the number of entries, not counting the
// closing line.
int CMainMenus::AddInAppMessages(IMenuDescriptor& menu) {
    zub_manager2::CZubInetManager* const manager = m_host.GetInternetManager();
    if (!manager) {
        return 0;
    }
    int added = 0;
    bool updateMessage = false;
    const std::int32_t count = manager->getInAppMessageCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const std::int32_t type = manager->getInAppMessageType(index);
        for (const SMessageKind& kind : kMessageKinds) {
            // Each type has a single row, so a message whose channel is disabled matches no later
            // row and is left out.
            if (type != kind.type || !manager->isChannelEnabled(vanto::String(kind.channel))) {
                continue;
            }
            // Noted before the text is checked, so an update message with an empty text or name
            // still holds back the server's update entry below.
            updateMessage = updateMessage || type == kUpdateMessageType;
            const vanto::String text = manager->getInAppMessageText(index);
            const vanto::String name = manager->getInAppMessageName(index);
            if (!text.isEmpty() && !name.isEmpty()) {
                // The index is the service's own, with skipped messages counted, so the command
                // identifies the message. Index 3 gives 60003; from index 10 on, the command lies
                // past the badged range and the item gets no badge.
                menu.AddItem(taskmenu::kCmdFirstMessage + index, text, name,
                             vanto::String(kind.imageName), vanto::String(kind.iconName));
                ++added;
            }
            break;
        }
    }
    if (!updateMessage) {
        added += AddServerEntry(menu, kServerUpdate, u"update", u"menu_update");
    }
    // Without entries there is nothing to close off, and the line would stand alone.
    if (added > 0) {
        AddLineAndSeparator(menu);
    }
    return added;
}

// Builds the service group in a fixed order: update notices, shop entries, messages, then problem
// help and channel settings. Feature 52 switches all of it off. The result counts entries but not
// lines, and the running count decides whether a line is due.
int CMainMenus::AddServiceMenuItems(IMenuDescriptor& menu) {
    if (!Enabled(52)) {
        return 0;
    }
    int added = 0;
    if (Enabled(57)) {
        added += AddNotice(menu, u"twskin", u"Menu.File.Services.UpdatedSkinsAvailable",
                           u"New skin files available", taskmenu::kCmdSkinNotice);
    }
    // Feature 76 covers all theme notices. The authoring and movie notices also need feature 23 or
    // 24, while the cover notice needs no more than 76. A notice that is not reached here keeps
    // its flag for a later build.
    if (Enabled(76)) {
        if (Enabled(23) || Enabled(24)) {
            added += AddNotice(
                menu, u"authedtheme", u"Menu.File.Services.UpdatedAuthedThemesAvailable",
                u"New authoring theme files available", taskmenu::kCmdAuthoringThemeNotice);
            added += AddNotice(menu, u"medtheme", u"Menu.File.Services.UpdatedMedThemesAvailable",
                               u"New movie and slideshow editor theme files available",
                               taskmenu::kCmdMovieThemeNotice);
        }
        added +=
            AddNotice(menu, u"cedtheme", u"Menu.File.Services.UpdatedCedThemesAvailable",
                      u"New cover editor theme files available", taskmenu::kCmdCoverThemeNotice);
    }
    added += AddServerEntry(menu, kServerMarketplace, u"marketplace", u"menu_marketplace");
    added += AddServerEntry(menu, kServerMoreDownloads, u"moredownloads", u"menu_moredownloads");
    // A line parts groups of entries: none stands above the first entry.
    if (added > 0) {
        AddLineAndSeparator(menu);
    }
    // A failure while reading the messages is reported and ends just this group; the entries below
    // are still added.
    try {
        added += AddInAppMessages(menu);
    } catch (const vanto::CException& error) {
        m_host.ReportException(error);
    } catch (...) {
        m_host.ReportError("an unknown exception occurred in CMainDlg::AddServiceMenuItems");
    }
    added += AddServerEntry(menu, kServerProblemReport, u"problemreport", u"menu_problemreport");
    // Added without a condition, so with feature 52 enabled the menu holds at least this entry.
    menu.AddItem(1035, menuText(u"Menu.Help.Problem Guide", u"&Troubleshooting"),
                 vanto::String(u""), vanto::String(u"burger_menu_Troubleshooting"),
                 vanto::String(u"menu_Troubleshooting"));
    ++added;
    // Channel settings make sense only where the service knows at least one channel.
    if (zub_manager2::CZubInetManager* const manager = m_host.GetInternetManager();
        manager && manager->getChannelCount() >= 1) {
        added += AddServerEntry(menu, kServerChannelSettings, u"servicechannelsettings", u"");
    }
    return added;
}

// Contents appears only if the host has help topic 0, and withLine adds a category line after it.
// Returns 3 with Contents and 2 without; lines and separators are not counted.
int CMainMenus::AddHelpItems(IMenuDescriptor& menu, bool withLine) {
    int added = 0;
    if (m_host.HasHelpTopic(0)) {
        menu.AddItem(1012, menuText(u"Menu.Help.Contents", u"&Contents"), vanto::String(u""),
                     vanto::String(u"burger_menu_Contents"), vanto::String(u"menu_Contents"));
        ++added;
        if (withLine) {
            AddCategoryLine(menu);
        }
        menu.AddSeparator();
    }
    menu.AddItem(1035, menuText(u"Menu.Help.Problem Guide", u"&Troubleshooting"),
                 vanto::String(u""), vanto::String(u"burger_menu_Troubleshooting"),
                 vanto::String(u"menu_Troubleshooting"));
    menu.AddItem(1024, menuText(u"SystemMenu.About", u"&About..."), vanto::String(u""),
                 vanto::String(u"burger_menu_about"), vanto::String(u"menu_About"));
    return added + 2;
}

// Rebuilds the burger menu from nothing, so it can be called again whenever features or messages
// change. The descriptors m_burger and m_burgerService must exist already; they are emptied and
// reused, not replaced.
void CMainMenus::FillBurgerMenu() {
    IMenuDescriptor& burger = *m_burger;
    burger.RemoveAllItems();
    if (Enabled(1)) {
        addHeading(burger, u"Menu.Category.Project.Short", u"PROJECT");
        // The three file commands are added whatever the project allows; UpdateFileCommands shows
        // or hides their items once the animated form is built.
        burger.AddItem(taskmenu::kCmdFileOpen,
                       menuText(u"Menu.File.OpenProject", u"&Open Project..."), vanto::String(u""),
                       vanto::String(u"burger_menu_openProject"),
                       vanto::String(u"menu_OpenProject"));
        burger.AddItem(taskmenu::kCmdFileSave,
                       menuText(u"Menu.File.SaveProjectBase", u"&Save Project"), vanto::String(u""),
                       vanto::String(u"burger_menu_SaveProject"),
                       vanto::String(u"menu_SaveProject"));
        burger.AddItem(taskmenu::kCmdFileSaveAs,
                       menuText(u"Menu.File.SaveProjectAs", u"Save Project &as..."),
                       vanto::String(u""), vanto::String(u"burger_menu_SaveProjectAs"),
                       vanto::String(u"menu_SaveProjectAs"));
    }
    addHeading(burger, u"Menu.Category.Settings.Short", u"SETTINGS");
    // One entry leads to all appearance settings, so any single feature from 54 to 60 is enough to
    // show it.
    bool appearance = Enabled(54);
    for (const std::uint32_t feature : {55u, 56u, 57u, 58u, 59u, 60u}) {
        appearance = appearance || Enabled(feature);
    }
    if (appearance) {
        burger.AddItem(32828, menuText(u"Settings.Appearance", u"&Appearance..."),
                       vanto::String(u""), vanto::String(u"burger_menu_Appearance"),
                       vanto::String(u"menu_Appearance"));
    }
    burger.AddItem(40000, menuText(u"Menu.Options.Languages", u"Languages..."), vanto::String(u""),
                   vanto::String(u"burger_menu_Languages"), vanto::String(u"menu_Languages"));
    addHeading(burger, u"Menu.Category.Tools.Short", u"TOOLS");
    AddAnalyzeMediumItem(burger);
    AddStatisticsItem(burger);
    // The service descriptor outlives the burger's entries, so it is emptied separately; otherwise
    // each rebuild would append its entries again.
    m_burgerService->RemoveAllItems();
    // Filling also uses up the skin and theme flags, so a second rebuild no longer shows those
    // notices.
    AddServiceMenuItems(*m_burgerService);
    // Has to be repeated on each rebuild, because RemoveAllItems above took the submenu entry out
    // of the burger menu.
    burger.AddSubmenu(m_burgerService, menuText(u"Menu.File.Service.Menu.Short", u"Service"),
                      vanto::String(u""), vanto::String(u"service"),
                      vanto::String(u"menu_service"));
    addHeading(burger, u"Menu.Category.Help.Short", u"HELP");
    // No category line is wanted after Contents here; the separator is still added.
    AddHelpItems(burger, false);
}
