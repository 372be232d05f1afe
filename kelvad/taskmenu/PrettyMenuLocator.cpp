/*
 * Finds the CMenu behind an object by asking its queryCast and searching the delegates it names,
 * depth first.
 */
#include "kelvad/taskmenu/PrettyMenuLocator.h"

#include <typeinfo>

#include "kelvad/startmenu/Menu.h"

diraredezu4::CMenu* findPrettyMenu(vanto::IBase* object, bool climb) {
    if (!object) {
        return nullptr;
    }
    vanto::IBase* delegate = nullptr;
    const vanto::CDelegateNode* delegates = nullptr;
    if (!object->queryCast(typeid(diraredezu4::CMenu), delegate, delegates)) {
        return nullptr;
    }
    // While climbing, a named delegate takes precedence even if the object is itself a CMenu, and
    // the delegate's answer is final, null included.
    if (climb && delegate) {
        return findPrettyMenu(delegate, true);
    }
    if (auto* const menu = dynamic_cast<diraredezu4::CMenu*>(object)) {
        return menu;
    }
    for (const vanto::CDelegateNode* node = delegates; node; node = node->next) {
        if (diraredezu4::CMenu* const found = findPrettyMenu(node->object, false)) {
            return found;
        }
    }
    return nullptr;
}
