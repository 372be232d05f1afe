#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/DragDropTarget.h"

namespace vanto::gui::win32 {

// Lets a native window accept drag and drop: turns the four steps of a drag over the window
// (enter, over, leave, drop) into calls of the window's IDragDropTarget handler, with one
// CDragDropTargetEvent for the whole drag. The effect of each step is chosen from the keys
// held and what both the source and the handler allow, before the handler is told; the
// handler reads it from the event and cannot change it. Steps without a drag in progress
// answer kUnexpected and call nothing. The window is not held; the handler is when handlerHeld
// says so. GUI thread only.
class CDropTarget : public CObject {
public:
    // Key state bits of a drag step.
    static constexpr std::int32_t kKeyShift = 4;
    static constexpr std::int32_t kKeyControl = 8;

    enum EResult : std::int32_t { kOk = 0, kUnexpected = 1 };

    CDropTarget(IBase* window, IDragDropTarget* handler, bool handlerHeld);
    ~CDropTarget() override;
    CDropTarget(const CDropTarget&) = delete;
    CDropTarget& operator=(const CDropTarget&) = delete;

    // effect: in, the effects the source allows; out, the effect chosen. Points are in the
    // window's client coordinates.
    EResult dragEnter(IMultiFormatData* data, std::int32_t keyState, CPoint point,
                      std::int32_t& effect);
    EResult dragOver(std::int32_t keyState, CPoint point, std::int32_t& effect);
    EResult dragLeave();
    // The data entered with stays the data of the drop unless the source hands its content
    // over only now (received).
    EResult drop(IMultiFormatData* received, std::int32_t keyState, CPoint point,
                 std::int32_t& effect);

    // The effect for the keys and the effects the source allows: link with Ctrl+Shift,
    // copy with Ctrl, else move, copy, link, whichever both sides allow first; else none.
    std::int32_t chooseDropEffect(std::int32_t keyState, std::int32_t allowed);

    bool isDragging() const { return m_event != nullptr; }

private:
    void setChosenEffect(std::int32_t keyState, CPoint point, std::int32_t& effect);

    IBase* m_window;
    IDragDropTarget* m_handler;
    bool m_handlerHeld;
    P<CDragDropTargetEvent> m_event;
};

}  // namespace vanto::gui::win32
