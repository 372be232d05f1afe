/*
 * Gives menu tests a filled start menu, simulated mouse clicks and an internet-service binding
 * that answers from memory. A test writes texts, messages and channels into one shared record,
 * makes a binding and hands it to the code under test. The replaced functions look into the record
 * when they are called, so changes made after the binding was built take effect. The record
 * outlives each test and has to be reset between them.
 */
#include "kelvad/taskmenu/tests/MenuTestSupport.h"

#include <cstring>
#include <stdexcept>

#include <wx/event.h>
#include <wx/window.h>

namespace menutest {
namespace {

// The extra element carries the terminating zero. The array belongs to the caller and must go back
// through FreeWideString, whose delete[] matches this new[].
char16_t* copyText(const std::u16string& text) {
    auto* const out = new char16_t[text.size() + 1];
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return out;
}

}  // namespace

void fillFoldedStartMenu(CMainMenus& menus, IMenuDescriptor& menu) {
    menus.AddDataDiscGroup(menu, true);
    menus.AddMusicGroup(menu, true);
    menus.AddMovieGroup(menu, true);
    menus.AddCoverEditorItem(menu);
    menus.AddCopyDiscItem(menu);
    menus.AddDiscImageGroup(menu, true);
    menus.AddBackupGroup(menu, true);
    menus.AddCategoryLine(menu);
    menus.AddExpertGroup(menu, true);
    menus.AddOpenProjectItem(menu);
    menus.AddServiceGroup(menu, true);
    menus.AddDebugReportItem(menu);
}

void click(diraredezu4::CMenuBase& menu, diraredezu4::IMenuItem& item) {
    wxWindow* const native = menu.getNativeWindow();
    const vanto::CRect box = item.getBounds();
    const wxPoint at(box.x + box.width / 2, box.y + box.height / 2);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(native);
        // The handlers run before ProcessEvent returns; nothing waits in the event queue and the
        // real pointer stays where it is.
        native->GetEventHandler()->ProcessEvent(event);
    }
}

SFakeServices& fakeServices() {
    static SFakeServices services;
    return services;
}

vanto::P<zub_manager2::CZubInetManager> makeFakeBinding() {
    // Entries not replaced below keep the functions of the linked library.
    zub_manager2::SovrelLibrary library = zub_manager2::linkedSovrelLibrary();
    library.FreeWideString = [](char16_t* text) { delete[] text; };
    // An id without a text gives null, which differs from a copy of an empty text.
    library.GetMenuItemsTextByMenuID = [](std::int32_t id) -> char16_t* {
        const auto found = fakeServices().serverTexts.find(id);
        return found == fakeServices().serverTexts.end() ? nullptr : copyText(found->second);
    };
    library.GetInAppMessageCount = []() -> std::int32_t {
        if (fakeServices().throwOnMessages) {
            throw std::runtime_error("message store unreadable");
        }
        return static_cast<std::int32_t>(fakeServices().messages.size());
    };
    library.GetInAppMessageType = [](std::int32_t index) {
        return fakeServices().messages.at(static_cast<std::size_t>(index)).type;
    };
    library.GetInAppMessageText = [](std::int32_t index) {
        return copyText(fakeServices().messages.at(static_cast<std::size_t>(index)).text);
    };
    library.GetInAppMessageName = [](std::int32_t index) {
        return copyText(fakeServices().messages.at(static_cast<std::size_t>(index)).name);
    };
    library.ChannelsGetCount = []() {
        return static_cast<std::int32_t>(fakeServices().channels.size());
    };
    library.ChannelsGetEnabled = [](const char16_t* name) -> std::int32_t {
        return fakeServices().channels.count(name) ? 1 : 0;
    };
    return vanto::newObject<zub_manager2::CZubInetManager>(zub_manager2::ProductFacts{}, library);
}

}  // namespace menutest
