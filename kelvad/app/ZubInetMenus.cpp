// The internet-services helper's menu entries: the program's own problem-report, about and
// languages entries and the items the service supplies.
#include <wx/image.h>
#include <wx/menu.h>

#include <filesystem>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ZubInetHelper.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// The feature that leaves the menus as they are, and the one of the shop entry.
constexpr std::uint32_t kFeatureNoMenuExtension = 19;
constexpr std::uint32_t kFeatureBuyRecordables = 14;
// Positions of the options and help menus in the main menu, and of the online menu.
constexpr std::size_t kOptionsMenu = 1;
constexpr std::size_t kHelpMenu = 3;
// The same number as the help menu's position: inserting the online menu there moves help from 3
// to 4.
constexpr std::size_t kOnlineMenuPosition = 3;

// A version text that names a pre-release, exactly in lower case.
bool isPreRelease(const std::string& version) {
    return version.find("beta") != std::string::npos || version.find("alpha") != std::string::npos;
}

// The position of the menu's first separator (its end when it has none).
std::size_t firstSeparator(const wxMenu& menu) {
    // Gives an index that wxMenu::Insert accepts in either case: 2 for two entries followed by a
    // separator, and also 2 for a menu of just two entries, where inserting means appending.
    const wxMenuItemList& items = menu.GetMenuItems();
    std::size_t position = 0;
    for (const wxMenuItem* item : items) {
        if (item->IsSeparator()) {
            return position;
        }
        ++position;
    }
    return position;
}

// Commands from here on have wx ids this much lower.
constexpr int kFirstShiftedCommand = 0x7fff;
// Must stay in step with both conversions below and with the service item limit, which together
// keep the shifted ids under 0x7fff.
constexpr int kMenuIdShift = 20000;
// Service items whose shifted id would reach the shop entry's command are left out.
constexpr std::int32_t kLastServiceItem = 2766;

}  // namespace

int CZubInetHelper::MenuIdOfCommand(int command) {
    // 1040 stays 1040, while 50009 becomes 30009. A command between 12767 and 32766 would pass
    // unchanged here and come back 20000 higher from CommandOfMenuId, so the helper's commands
    // have to stay out of that range.
    return command >= kFirstShiftedCommand ? command - kMenuIdShift : command;
}

int CZubInetHelper::CommandOfMenuId(int id) {
    // The exact inverse for shifted ids: 12767 gives 32767 and 32766 gives 52766. Ids outside the
    // range, including wx's negative ones, are returned as they came.
    return id >= kFirstShiftedCommand - kMenuIdShift && id < kFirstShiftedCommand
               ? id + kMenuIdShift
               : id;
}

wxString CZubInetHelper::entryText(const char* key, const char* english) {
    return wxutil::toWxString(
        m_app.ExpandString(vanto::lookupText(vanto::String(key), vanto::String(english))));
}

wxString CZubInetHelper::GetReportEntryText(const std::string& version) {
    return isPreRelease(version)
               ? entryText("SystemMenu.SendBetaReport", "&Send Beta Report to %COMPANY%...")
               : entryText("SystemMenu.Send Report", "&Send Problem Report to %COMPANY%...");
}

std::string CZubInetHelper::skinPicture(const char* name) const {
    // The active skin's picture, else the default skin's.
    for (const unsigned folder : {36u, 37u}) {
        // Unlike the content folders these are not cached, so each call asks for the skin's folder
        // again. An empty base is skipped because the path would otherwise be relative to the
        // working directory.
        const std::string base = m_app.GetFolder(0, folder).toStdString();
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::path(base) / (std::string(name) + ".png");
        if (!base.empty() && std::filesystem::is_regular_file(path, error)) {
            return path.string();
        }
    }
    return {};
}

void CZubInetHelper::addMenuItem(wxMenu& menu, std::int32_t id, const vanto::String& text,
                                 int position, const std::string& picture) {
    // Item 2766 gets menu id 32766, the highest that CommandOfMenuId maps back. Item 2767 would
    // get 32767, come back unshifted and be taken for another command, so it is not added.
    if (id < 0 || id > kLastServiceItem) {
        return;
    }
    auto* const item = id == 0 ? new wxMenuItem(&menu, wxID_SEPARATOR, wxEmptyString, wxEmptyString,
                                                wxITEM_SEPARATOR)
                               : new wxMenuItem(&menu, MenuIdOfCommand(kServiceCommandBase + id),
                                                wxutil::toWxString(text));
    if (id != 0 && !picture.empty()) {
        const wxImage image(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG);
        // A picture that cannot be loaded costs the entry only its bitmap; the entry itself is
        // still added.
        if (image.IsOk()) {
            m_menuImages.emplace_back(image);
            item->SetBitmap(m_menuImages.back());
        }
    }
    // Positions at or past the end also append, because Insert does not take an index beyond the
    // item count. Either way the menu owns the item afterwards.
    if (position < 0 || static_cast<std::size_t>(position) >= menu.GetMenuItemCount()) {
        menu.Append(item);
    } else {
        menu.Insert(static_cast<std::size_t>(position), item);
    }
}

// Needs a binding; extendMainMenu checks that before it calls. Text is asked for by list and
// index, the picture by item id. A negative firstPosition is handed on as -1 for every item, which
// appends them in the service's order.
void CZubInetHelper::addServiceItems(wxMenu& menu, std::int32_t list, int firstPosition) {
    const std::int32_t count = m_binding->getMenuItemCount(list);
    for (std::int32_t index = 0; index < count; ++index) {
        const std::int32_t id = m_binding->getMenuItemId(list, index);
        const vanto::String png = m_binding->getMenuItemPngById(id);
        addMenuItem(menu, id, m_binding->getMenuItemText(list, index),
                    firstPosition < 0 ? -1 : firstPosition + index,
                    png.isNull() ? std::string() : png.toStdString());
    }
}

void CZubInetHelper::extendSystemMenu(wxMenu& systemMenu) {
    // Also skipped without a binding, since hasMenuItem then answers true; doExtendMenu puts the
    // entry into the help menu in that case.
    if (!hasMenuItem(kProblemReportItem)) {
        systemMenu.Insert(firstSeparator(systemMenu), kProblemReportCommand,
                          GetReportEntryText(m_app.GetAppInfo().version));
    }
    // The position is worked out again because the report entry has pushed the separator down.
    // With the separator first at 2, the report goes to 2 and About to 3, so About follows the
    // report and both stay above the separator.
    systemMenu.Insert(firstSeparator(systemMenu), kAboutCommand,
                      entryText("SystemMenu.About", "&About..."));
}

void CZubInetHelper::extendMainMenu(wxMenuBar& mainMenu) {
    // Both menus are fetched by position before anything is inserted into the bar; after the
    // online menu is in, position 3 would no longer be help. A bar with too few menus gives null,
    // and that part is left out.
    wxMenu* const options =
        mainMenu.GetMenuCount() > kOptionsMenu ? mainMenu.GetMenu(kOptionsMenu) : nullptr;
    wxMenu* const help =
        mainMenu.GetMenuCount() > kHelpMenu ? mainMenu.GetMenu(kHelpMenu) : nullptr;
    if (options) {
        // Comes before the binding check, because the Languages entry belongs to the program and
        // is wanted without the service too.
        auto* const languages = new wxMenuItem(options, MenuIdOfCommand(kLanguagesCommand),
                                               entryText("Menu.Options.Languages", "Languages..."));
        const std::string picture = skinPicture("menu_Languages");
        if (!picture.empty()) {
            m_menuImages.emplace_back(wxImage(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
            languages->SetBitmap(m_menuImages.back());
        }
        options->Append(languages);
    }
    if (!m_binding) {
        return;
    }
    // The count is checked first so that no separator is left dangling at the end of the options
    // menu.
    if (options && m_binding->getMenuItemCount(kOptionsMenuList) > 0) {
        options->AppendSeparator();
        addServiceItems(*options, kOptionsMenuList, -1);
    }
    const std::int32_t online = m_binding->getMenuItemCount(kOnlineMenuList);
    // The online menu exists only when the service supplies items for it, so the shop entry, which
    // sits inside it, depends on them as well as on its feature.
    if (online > 0) {
        auto* const popup = new wxMenu;
        addServiceItems(*popup, kOnlineMenuList, -1);
        if (m_app.IsFeatureEnabled(kFeatureBuyRecordables)) {
            popup->AppendSeparator();
            auto* const buy = new wxMenuItem(
                popup, MenuIdOfCommand(kBuyRecordablesCommand),
                entryText("CWriteStatusDlg.BuyRecordables", "Buy new blank discs online"));
            const std::string picture = skinPicture("menu_BuyRecordables");
            if (!picture.empty()) {
                m_menuImages.emplace_back(wxImage(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
                buy->SetBitmap(m_menuImages.back());
            }
            popup->Append(buy);
        }
        // The minimum keeps the position valid for a short bar: with two menus the online menu
        // goes to 2, the end. The bar owns the popup from here on.
        mainMenu.Insert(std::min(kOnlineMenuPosition, mainMenu.GetMenuCount()), popup,
                        entryText("Menu.MyQuilmont", "MyQuilmont"));
    }
    if (help) {
        // Service items go in front of the last two help entries: with six entries they start at
        // 4. A menu with one entry would give -1, which addServiceItems reads as "append", hence
        // the limit to 0.
        const int first = static_cast<int>(help->GetMenuItemCount()) - 2;
        addServiceItems(*help, kHelpMenuList, std::max(first, 0));
    }
}

void CZubInetHelper::doExtendMenu(wxMenuBar* mainMenu, wxMenu* systemMenu) {
    // Leaves both menus untouched, including the program's own entries.
    if (m_app.IsFeatureEnabled(kFeatureNoMenuExtension)) {
        return;
    }
    try {
        if (systemMenu) {
            extendSystemMenu(*systemMenu);
        }
        // Two different cases arrive here: the service lists the report item itself, or there is
        // no binding and the program has to offer its own entry.
        if (mainMenu && hasMenuItem(kProblemReportItem)) {
            if (m_binding) {
                m_binding->setOption(16, true);
            } else if (mainMenu->GetMenuCount() > kHelpMenu) {
                wxMenu* const help = mainMenu->GetMenu(kHelpMenu);
                // The entry goes in front of the last one. With three entries last is 2, giving
                // two entries, the report, a separator and the former last entry. An empty menu
                // uses 0, as subtracting from an unsigned zero would wrap.
                const std::size_t last =
                    help->GetMenuItemCount() > 0 ? help->GetMenuItemCount() - 1 : 0;
                help->Insert(last, kProblemReportCommand,
                             GetReportEntryText(m_app.GetAppInfo().version));
                help->InsertSeparator(last + 1);
            }
        }
    } catch (const vanto::CException& error) {
        m_app.GetSessionReport().AddVantoException(error);
    } catch (...) {
        recordFailure("CZubInetHelper::doExtendMenu");
    }
    if (!mainMenu) {
        return;
    }
    try {
        // Has a try block of its own, so a failure in the system menu or report step above does
        // not cost the main menu its entries.
        extendMainMenu(*mainMenu);
    } catch (const vanto::CException& error) {
        m_app.GetSessionReport().AddVantoException(error);
    } catch (...) {
        recordFailure("CZubInetHelper::doExtendMenu");
    }
}
