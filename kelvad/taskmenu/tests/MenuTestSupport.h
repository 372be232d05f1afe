#pragma once
// Menus written as lines, so that a test compares a whole menu at once: "32781 New Disc" for a
// task (" | description" when it has one), "--" for a separator, "== TEXT" for a heading and
// "> Text" for a submenu entry.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "zub_manager2/ZubInetManager.h"

namespace menutest {

inline std::vector<std::string> lines(const IMenuDescriptor& menu) {
    std::vector<std::string> out;
    const auto& descriptor = dynamic_cast<const CMenuDescriptor&>(menu);
    for (const vanto::P<CMenuItem>& item : descriptor.GetItems()) {
        const std::string text = item->GetText().toStdString();
        if (item->GetSubmenu()) {
            out.push_back("> " + text);
        } else if (item->GetKind() == 1) {
            out.push_back("--");
        } else if (item->GetKind() == 2) {
            out.push_back("== " + text);
        } else {
            std::string line = std::to_string(item->GetCommand()) + " " + text;
            if (!item->GetDescription().isEmpty()) {
                line += " | " + item->GetDescription().toStdString();
            }
            out.push_back(line);
        }
    }
    return out;
}

inline std::vector<int> commands(const IMenuDescriptor& menu) {
    std::vector<int> out;
    for (const vanto::P<CMenuItem>& item : dynamic_cast<const CMenuDescriptor&>(menu).GetItems()) {
        if (item->GetKind() == 0 && !item->GetSubmenu()) {
            out.push_back(item->GetCommand());
        }
    }
    return out;
}

// The start page's menu with every group folded into its submenu.
void fillFoldedStartMenu(CMainMenus& menus, IMenuDescriptor& menu);

// Moves the pointer onto the middle of the item, presses and releases the left button there.
void click(diraredezu4::CMenuBase& menu, diraredezu4::IMenuItem& item);

// The internet services as a test sets them up: server entry texts by menu id, in-app
// messages (type, text, name) and enabled channels. One set-up at a time.
struct SFakeServices {
    struct SMessage {
        std::int32_t type;
        std::u16string text;
        std::u16string name;
    };
    std::map<std::int32_t, std::u16string> serverTexts;
    std::vector<SMessage> messages;
    std::set<std::u16string> channels;
    bool throwOnMessages = false;
};
SFakeServices& fakeServices();
// A binding over the fake services.
vanto::P<zub_manager2::CZubInetManager> makeFakeBinding();

}  // namespace menutest
