#include <exception>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/window.h>

#include "common/skin/SkinHooks.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"
#include "vanto/core/Exception.h"
#include "wxutil/WxText.h"

namespace common::skin {
namespace {

std::uint32_t keysOf(const wxMouseEvent& event) {
    std::uint32_t keys = 0;
    if (event.ShiftDown())
        keys |= kKeyShift;
    if (event.ControlDown())
        keys |= kKeyControl;
    if (event.AltDown())
        keys |= kKeyAlt;
    if (event.LeftIsDown())
        keys |= kButtonLeft;
    if (event.MiddleIsDown())
        keys |= kButtonMiddle;
    if (event.RightIsDown())
        keys |= kButtonRight;
    return keys;
}

// The hook of a window that wx draws: sees the window's events before its own handlers.
class CWxHookHandler : public wxEvtHandler {
public:
    explicit CWxHookHandler(wxWindow& window) : m_window(window), m_handle(window.GetHandle()) {
        Bind(wxEVT_PAINT, &CWxHookHandler::onPaint, this);
        Bind(wxEVT_ERASE_BACKGROUND, &CWxHookHandler::onErase, this);
        Bind(wxEVT_ENTER_WINDOW, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_LEAVE_WINDOW, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_MOTION, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_LEFT_DOWN, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_LEFT_UP, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_MOUSEWHEEL, &CWxHookHandler::onMouse, this);
        Bind(wxEVT_SET_FOCUS, &CWxHookHandler::onFocus, this);
        Bind(wxEVT_KILL_FOCUS, &CWxHookHandler::onFocus, this);
        Bind(wxEVT_SIZE, &CWxHookHandler::onSize, this);
        Bind(wxEVT_DESTROY, &CWxHookHandler::onDestroy, this);
    }

    wxWindow& window() { return m_window; }

private:
    // Runs the message; the event goes on to the window when the painter did not handle it
    // or raised.
    void deliver(wxEvent& event, SSkinMessage& message) {
        bool handled = false;
        try {
            if (CWindowMap::instance().contains(m_handle)) {
                handled = dispatchSkinMessage(m_handle, message).handled;
            }
        } catch (const vanto::CException& error) {
            logHookError("wx event", wxutil::toWxString(error.getMessage()).utf8_str());
            handled = false;
        } catch (const std::exception& error) {
            logHookError("wx event", error.what());
            handled = false;
        } catch (...) {
            logHookError("wx event", "unknown error");
            handled = false;
        }
        event.Skip(!handled);
    }

    void onPaint(wxPaintEvent& event) {
        SSkinMessage message;
        message.kind = EMessage::Paint;
        bool handled = false;
        try {
            if (CWindowMap::instance().contains(m_handle)) {
                wxPaintDC dc(&m_window);
                message.dc = &dc;
                handled = dispatchSkinMessage(m_handle, message).handled;
            }
        } catch (const vanto::CException& error) {
            logHookError("paint", wxutil::toWxString(error.getMessage()).utf8_str());
        } catch (const std::exception& error) {
            logHookError("paint", error.what());
        } catch (...) {
            logHookError("paint", "unknown error");
        }
        event.Skip(!handled);
    }

    void onErase(wxEraseEvent& event) {
        SSkinMessage message;
        message.kind = EMessage::EraseBackground;
        deliver(event, message);
    }

    void onMouse(wxMouseEvent& event) {
        SSkinMessage message;
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_ENTER_WINDOW) {
            message.kind = EMessage::MouseEnter;
        } else if (type == wxEVT_LEAVE_WINDOW) {
            message.kind = EMessage::MouseLeave;
        } else if (type == wxEVT_LEFT_DOWN) {
            message.kind = EMessage::ButtonDown;
            message.state = 1;
        } else if (type == wxEVT_LEFT_UP) {
            message.kind = EMessage::ButtonUp;
            message.state = 1;
        } else if (type == wxEVT_MOUSEWHEEL) {
            message.kind = EMessage::Scroll;
            message.code = event.GetWheelRotation() > 0 ? 0 : 1;
        } else {
            message.kind = EMessage::MouseMove;
        }
        message.position = event.GetPosition();
        message.keys = keysOf(event);
        deliver(event, message);
    }

    void onFocus(wxFocusEvent& event) {
        SSkinMessage message;
        message.kind =
            event.GetEventType() == wxEVT_SET_FOCUS ? EMessage::SetFocus : EMessage::KillFocus;
        deliver(event, message);
    }

    void onSize(wxSizeEvent& event) {
        SSkinMessage message;
        message.kind = EMessage::Size;
        deliver(event, message);
    }

    void onDestroy(wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &m_window) {
            // The window goes: its record and this handler go first (wx requires pushed
            // handlers to be gone before the window is).
            CWindowMap::instance().erase(m_handle);
        }
    }

    wxWindow& m_window;
    WindowHandle m_handle;
};

class CWxHooks : public IWindowHooks {
public:
    explicit CWxHooks(CWxHookHandler* handler) : m_handler(handler) {}

    void remove() override {
        if (m_handler == nullptr) {
            return;
        }
        CWxHookHandler* handler = std::exchange(m_handler, nullptr);
        handler->window().RemoveEventHandler(handler);
        handler->SetNextHandler(nullptr);
        handler->SetPreviousHandler(nullptr);
        // It may be removing itself from inside one of its own events.
        if (wxTheApp != nullptr) {
            wxTheApp->CallAfter([handler] { delete handler; });
        } else {
            delete handler;
        }
    }

private:
    CWxHookHandler* m_handler;
};

}  // namespace

MessageResult wxOwnWindowProc(WindowHandle, SSkinMessage&) {
    return 0;
}

void installWxSkinHooks(wxWindow& drawn, EPainterKind kind,
                        std::shared_ptr<ISkinMessageOverride> override,
                        vanto::P<vanto::gui::IBaseSkinProvider> provider) {
    WindowHandle handle = drawn.GetHandle();
    auto mapping = std::make_shared<CProcMapping>(&wxOwnWindowProc, std::move(override),
                                                  std::move(provider), kind);
    auto* handler = new CWxHookHandler(drawn);
    drawn.PushEventHandler(handler);
    mapping->m_hooks = std::make_unique<CWxHooks>(handler);
    rememberWxWindow(handle, &drawn);
    CWindowMap::instance().set(handle, std::move(mapping));
    drawn.Refresh(false);
}

}  // namespace common::skin
