/*
 * Carries window messages across threads as queued wx events and lets the GUI thread run what has
 * piled up. A post puts a heap event into the target window's queue; a later pump, or the normal
 * event loop, delivers it to that window's handlers.
 */
#include "kelvad/engine/feedback/WindowMessage.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/window.h>

wxDEFINE_EVENT(EVT_WINDOW_MESSAGE, CWindowMessageEvent);

CWindowMessageEvent::CWindowMessageEvent(uint32_t message, int32_t wParam, int64_t lParam,
                                         vorx::Ref<vorx::IInterface> object,
                                         std::optional<double> value)
    : wxEvent(0, EVT_WINDOW_MESSAGE),
      m_message(message),
      m_wParam(wParam),
      m_lParam(lParam),
      m_object(std::move(object)),
      m_value(value) {}

bool postWindowMessage(const SWindowTarget& target, int32_t wParam, int64_t lParam,
                       vorx::Ref<vorx::IInterface> object, std::optional<double> value) {
    if (target.window == nullptr) {
        return false;
    }
    auto* event = new CWindowMessageEvent(target.message, wParam, lParam, std::move(object), value);
    event->SetEventObject(target.window);
    // wxQueueEvent takes ownership of the event, so it must not be touched or deleted after this
    // call.
    wxQueueEvent(target.window, event);
    return true;
}

void pumpWindowMessages() {
    if (!wxThread::IsMain()) {
        return;
    }
    // Yielding needs an active loop; without one the application object delivers the pending
    // events itself.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    } else if (wxTheApp != nullptr) {
        wxTheApp->ProcessPendingEvents();
    }
}
