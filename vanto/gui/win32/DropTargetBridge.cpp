#include "vanto/gui/win32/DropTargetBridge.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "vanto/core/Exception.h"
#include "vanto/gui/win32/DataObjectToMultiFormatData.h"
#include "vanto/gui/win32/DragDropFormats.h"
#include "vanto/gui/win32/DragDropOperation.h"
#include "vanto/win32/DebugOutput.h"

namespace vanto::gui::win32 {

namespace {

bool isObjectFormat(const wxDataFormat& format) {
    return format.GetId().StartsWith(vanto::win32::kObjectFormatPrefix);
}

// Runs a handler step; its error is reported and refuses the step.
template <class Step>
bool guarded(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        vanto::win32::outputDebugString(String("drag and drop: ") +
                                        String::fromUTF8Bytes(error.what()));
    } catch (...) {
        vanto::win32::outputDebugString("drag and drop: unknown error");
    }
    return false;
}

}  // namespace

CReceivedDataObject::CReceivedDataObject()
    : m_accepted{vanto::win32::fileListFormat(), vanto::win32::urlFormat(),
                 vanto::win32::netscapeUrlFormat()} {}

bool CReceivedDataObject::IsSupportedFormat(const wxDataFormat& format, Direction dir) const {
    // wx's drop target asks with the default direction (Get) which of the drag's formats it
    // may take, before anything was received: a format that can be set is supported either way.
    const bool accepted = isObjectFormat(format) || std::find(m_accepted.begin(), m_accepted.end(),
                                                              format) != m_accepted.end();
    if (accepted || dir == Set) {
        return accepted;
    }
    return std::any_of(m_received.begin(), m_received.end(),
                       [&format](const auto& entry) { return entry.first == format; });
}

wxDataFormat CReceivedDataObject::GetPreferredFormat(Direction dir) const {
    if (dir == Set || m_received.empty()) {
        return m_accepted.front();
    }
    return m_received.front().first;
}

size_t CReceivedDataObject::GetFormatCount(Direction dir) const {
    return dir == Set ? m_accepted.size() : m_received.size();
}

void CReceivedDataObject::GetAllFormats(wxDataFormat* formats, Direction dir) const {
    if (dir == Set) {
        std::copy(m_accepted.begin(), m_accepted.end(), formats);
        return;
    }
    for (const auto& entry : m_received) {
        *formats++ = entry.first;
    }
}

size_t CReceivedDataObject::GetDataSize(const wxDataFormat& format) const {
    for (const auto& entry : m_received) {
        if (entry.first == format) {
            return entry.second.size();
        }
    }
    return 0;
}

bool CReceivedDataObject::GetDataHere(const wxDataFormat& format, void* buf) const {
    for (const auto& entry : m_received) {
        if (entry.first == format) {
            std::memcpy(buf, entry.second.data(), entry.second.size());
            return true;
        }
    }
    return false;
}

bool CReceivedDataObject::SetData(const wxDataFormat& format, size_t len, const void* buf) {
    const auto* bytes = static_cast<const std::uint8_t*>(buf);
    m_received.emplace_back(format, std::vector<std::uint8_t>(bytes, bytes + len));
    return true;
}

std::int32_t currentDragKeyState() {
    std::int32_t state = 0;
    if (wxGetKeyState(WXK_CONTROL)) {
        state |= CDropTarget::kKeyControl;
    }
    if (wxGetKeyState(WXK_SHIFT)) {
        state |= CDropTarget::kKeyShift;
    }
    return state;
}

CDropTargetBridge::CDropTargetBridge(const P<CDropTarget>& target)
    : wxDropTarget(new CReceivedDataObject), m_target(target) {
    m_received = static_cast<CReceivedDataObject*>(GetDataObject());
}

std::int32_t CDropTargetBridge::allowedEffects() const {
    if (m_ownDrag) {
        return currentOwnDrag().allowedEffects;
    }
    std::int32_t allowed = 0;
    if (m_dragContext != nullptr) {
        const GdkDragAction actions = gdk_drag_context_get_actions(m_dragContext);
        allowed |= (actions & GDK_ACTION_COPY) != 0 ? kDropCopy : 0;
        allowed |= (actions & GDK_ACTION_MOVE) != 0 ? kDropMove : 0;
        allowed |= (actions & GDK_ACTION_LINK) != 0 ? kDropLink : 0;
    }
    return allowed;
}

wxDragResult CDropTargetBridge::step(wxCoord x, wxCoord y, bool enter) {
    std::int32_t effect = allowedEffects();
    const bool done = guarded([&] {
        if (enter) {
            P<IMultiFormatData> data;
            if (const SOwnDrag own = currentOwnDrag(); m_ownDrag && own.data) {
                data = newObject<vanto::win32::CDataObjectToMultiFormatData>(*own.data);
            } else {
                data = newObject<CMultiFormatData>();
            }
            m_target->dragEnter(data.get(), currentDragKeyState(), CPoint{x, y}, effect);
        } else {
            m_target->dragOver(currentDragKeyState(), CPoint{x, y}, effect);
        }
    });
    return done ? dragResultOfEffect(effect) : wxDragNone;
}

wxDragResult CDropTargetBridge::OnEnter(wxCoord x, wxCoord y, wxDragResult) {
    flushLeave();
    m_ownDrag = currentOwnDrag().data != nullptr;
    m_received->clear();
    return step(x, y, true);
}

wxDragResult CDropTargetBridge::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
    if (!m_target->isDragging()) {
        // wx may skip the enter step when a drag starts over the window.
        return OnEnter(x, y, wxDragNone);
    }
    return step(x, y, false);
}

void CDropTargetBridge::OnLeave() {
    // GTK leaves a target just before it drops there: the handler hears of the leave only once
    // the events of this moment have run without a drop.
    m_leavePending = true;
    const std::weak_ptr<bool> alive = m_alive;
    wxTheApp->CallAfter([this, alive] {
        if (!alive.expired()) {
            flushLeave();
        }
    });
}

void CDropTargetBridge::flushLeave() {
    if (m_leavePending) {
        m_leavePending = false;
        guarded([this] { m_target->dragLeave(); });
    }
}

bool CDropTargetBridge::OnDrop(wxCoord, wxCoord) {
    m_leavePending = false;
    return m_target->isDragging();
}

wxDragResult CDropTargetBridge::OnData(wxCoord x, wxCoord y, wxDragResult) {
    P<IMultiFormatData> received;
    if (!m_ownDrag && GetData()) {
        received = newObject<vanto::win32::CDataObjectToMultiFormatData>(*m_received);
    }
    std::int32_t effect = allowedEffects();
    const bool done = guarded([&] {
        m_target->drop(received.get(), currentDragKeyState(), CPoint{x, y}, effect);
    });
    m_received->clear();
    return done ? dragResultOfEffect(effect) : wxDragNone;
}

void registerDragDrop(wxWindow& window, const P<CDropTarget>& target) {
    window.SetDropTarget(new CDropTargetBridge(target));
}

void revokeDragDrop(wxWindow& window) {
    window.SetDropTarget(nullptr);
}

}  // namespace vanto::gui::win32
