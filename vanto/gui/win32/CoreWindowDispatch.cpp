#include <wx/event.h>
#include <wx/window.h>

#include <exception>

#include <wx/menu.h>

#include "vanto/core/Exception.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/CoreWindowEventHandler.h"
#include "vanto/gui/win32/VirtualKeys.h"
#include "vanto/gui/win32/Win32CoreMenu.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/DebugOutput.h"

// How the wx events of a core window's window reach its handlers.
namespace vanto::gui::win32 {

namespace {

struct SButtonEvent {
    wxEventType type;
    std::int32_t button;
    int message;  // 0 down, 1 up, 2 double click
};

const SButtonEvent* findButtonEvent(wxEventType type) {
    static const SButtonEvent kButtonEvents[] = {
        {wxEVT_LEFT_DOWN, 0, 0},   {wxEVT_LEFT_UP, 0, 1},   {wxEVT_LEFT_DCLICK, 0, 2},
        {wxEVT_RIGHT_DOWN, 1, 0},  {wxEVT_RIGHT_UP, 1, 1},  {wxEVT_RIGHT_DCLICK, 1, 2},
        {wxEVT_MIDDLE_DOWN, 2, 0}, {wxEVT_MIDDLE_UP, 2, 1}, {wxEVT_MIDDLE_DCLICK, 2, 2},
        {wxEVT_AUX1_DOWN, 3, 0},   {wxEVT_AUX1_UP, 3, 1},   {wxEVT_AUX1_DCLICK, 3, 2},
        {wxEVT_AUX2_DOWN, 4, 0},   {wxEVT_AUX2_UP, 4, 1},   {wxEVT_AUX2_DCLICK, 4, 2},
    };
    for (const SButtonEvent& entry : kButtonEvents) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

bool CCoreWindow::handleMessage(wxEvent& event) {
    try {
        if (offerToMessageHandlers(event)) {
            return true;
        }
        return dispatchMessage(event);
    } catch (const std::exception& error) {
        vanto::win32::outputDebugString(String(u"Error in the event handling of a window: ") +
                                        String::fromUTF8Bytes(std::string_view(error.what())));
    } catch (...) {
        vanto::win32::outputDebugString(
            String(u"Unknown error in the event handling of a window."));
    }
    return false;
}

bool CCoreWindow::offerToMessageHandlers(wxEvent& event) {
    if (m_messageHandlers.getCount() == 0) {
        return false;
    }
    const P<ICoreWindow> self(static_cast<ICoreWindow*>(this));
    bool handled = false;
    m_messageHandlers.notify([&](IWin32MessageHandler& handler) {
        if (!handled) {
            handled = handler.handleMessage(*self, event);
        }
    });
    return handled;
}

bool CCoreWindow::dispatchMessage(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU) {
        return onCommand(static_cast<wxCommandEvent&>(event));
    }
    if (type == wxEVT_MENU_OPEN) {
        return onInitMenu(static_cast<wxMenuEvent&>(event).GetMenu());
    }
    if (!m_window || event.GetEventObject() != m_window) {
        // Events of other windows that travel up to this one were offered to their own core
        // windows first.
        return false;
    }
    if (type == wxEVT_DESTROY) {
        return onDestroy();
    }
    if (type == EVT_CORE_WINDOW_MESSAGE) {
        return onPrivateMessage(static_cast<wxThreadEvent&>(event).GetInt());
    }
    if (type == wxEVT_MOVE) {
        return onMove();
    }
    if (type == wxEVT_SIZE) {
        return onSize();
    }
    if (type == wxEVT_SET_FOCUS) {
        return onSetFocus();
    }
    if (type == wxEVT_KILL_FOCUS) {
        return onKillFocus();
    }
    if (type == wxEVT_ERASE_BACKGROUND) {
        wxDC* const dc = static_cast<wxEraseEvent&>(event).GetDC();
        return dc && onEraseBackground(*dc);
    }
    if (const SButtonEvent* button = findButtonEvent(type)) {
        const auto& mouse = static_cast<wxMouseEvent&>(event);
        return onMouseButton(static_cast<EButtonMessage>(button->message), button->button,
                             fromWxPoint(mouse.GetPosition()));
    }
    if (type == wxEVT_MOTION) {
        return onMouseMove(fromWxPoint(static_cast<wxMouseEvent&>(event).GetPosition()));
    }
    if (type == wxEVT_MOUSEWHEEL) {
        const auto& wheel = static_cast<wxMouseEvent&>(event);
        if (wheel.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
            return false;
        }
        const int delta = wheel.GetWheelDelta() > 0 ? wheel.GetWheelDelta() : 120;
        const wxPoint screen = m_window->ClientToScreen(wheel.GetPosition());
        return onMouseWheel(static_cast<double>(wheel.GetWheelRotation()) / delta,
                            fromWxPoint(screen));
    }
    if (type == wxEVT_LEAVE_WINDOW) {
        return onMouseLeave();
    }
    if (type == wxEVT_MOUSE_CAPTURE_LOST) {
        m_captured = false;
        return onCaptureChanged();
    }
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        const auto& key = static_cast<wxKeyEvent&>(event);
        // GTK repeats a held key as single presses: every event counts once.
        return onKey(virtualKeyOfWxKey(key.GetKeyCode()), type == wxEVT_KEY_DOWN, 1,
                     key.ShiftDown());
    }
    if (event.IsCommandEvent()) {
        return onReflectedCommand(static_cast<wxCommandEvent&>(event));
    }
    return false;
}

bool CCoreWindow::onReflectedCommand(wxCommandEvent&) {
    return false;
}

bool CCoreWindow::onInitMenu(wxMenu* menu) {
    // Only the menus of a menu bar: a pop-up's choice is answered by its tracker.
    if (menu && menu->IsAttached()) {
        m_shownMenu = menu;
    }
    return false;
}

bool CCoreWindow::onCommand(wxCommandEvent& event) {
    wxMenu* shown = m_shownMenu;
    m_shownMenu = nullptr;
    // The menu that sent the command, when it says so: a menu bar's command whose opening was
    // not seen, and never a pop-up's.
    if (auto* const source = wxDynamicCast(event.GetEventObject(), wxMenu)) {
        if (!source->IsAttached()) {
            return false;
        }
        shown = source;
    }
    if (!shown || !m_windowSystem) {
        return false;
    }
    // The menu element registered for the menu (or a menu peer registered itself) runs the
    // command of the id.
    const P<IBase> record = m_windowSystem->findMenuRecord(shown);
    IWin32CoreMenu* command = nullptr;
    if (auto* const element = interfaceCast<IMenuElement>(record.get())) {
        const P<ICoreMenuElement> core = element->getCoreMenu();
        command = interfaceCast<IWin32CoreMenu>(core.get());
        if (command) {
            const P<ICoreMenuElement> held = core;
            command->dispatchCommand(event.GetId());
            return true;
        }
    }
    if ((command = interfaceCast<IWin32CoreMenu>(record.get()))) {
        command->dispatchCommand(event.GetId());
        return true;
    }
    return false;
}

}  // namespace vanto::gui::win32
