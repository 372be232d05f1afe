#include "vanto/gui/win32/DropTarget.h"

namespace vanto::gui::win32 {

CDropTarget::CDropTarget(IBase* window, IDragDropTarget* handler, bool handlerHeld)
    : m_window(window), m_handler(handler), m_handlerHeld(handlerHeld && handler != nullptr) {
    if (m_handlerHeld) {
        m_handler->addRef();
    }
}

CDropTarget::~CDropTarget() {
    m_event = nullptr;
    if (m_handlerHeld) {
        m_handler->release();
    }
}

std::int32_t CDropTarget::chooseDropEffect(std::int32_t keyState, std::int32_t allowed) {
    const std::int32_t accepted =
        m_handler ? m_handler->getAcceptedEffects(m_event ? m_event->getData().get() : nullptr) : 0;
    const std::int32_t both = accepted & allowed;
    const bool control = (keyState & kKeyControl) != 0;
    const bool shift = (keyState & kKeyShift) != 0;
    if (control && shift && (both & kDropLink) != 0) {
        return kDropLink;
    }
    if (control && (both & kDropCopy) != 0) {
        return kDropCopy;
    }
    for (const std::int32_t effect : {kDropMove, kDropCopy, kDropLink}) {
        if ((both & effect) != 0) {
            return effect;
        }
    }
    return kDropNone;
}

void CDropTarget::setChosenEffect(std::int32_t keyState, CPoint point, std::int32_t& effect) {
    m_event->setPosition(point);
    effect = chooseDropEffect(keyState, effect);
    m_event->setDropEffect(effect);
}

CDropTarget::EResult CDropTarget::dragEnter(IMultiFormatData* data, std::int32_t keyState,
                                            CPoint point, std::int32_t& effect) {
    m_event = newObject<CDragDropTargetEvent>(m_window, data, point, kDropNone);
    setChosenEffect(keyState, point, effect);
    if (m_handler) {
        const P<CDragDropTargetEvent> event = m_event;
        m_handler->dragEnter(*event);
    }
    return kOk;
}

CDropTarget::EResult CDropTarget::dragOver(std::int32_t keyState, CPoint point,
                                           std::int32_t& effect) {
    if (!m_event) {
        return kUnexpected;
    }
    setChosenEffect(keyState, point, effect);
    if (m_handler) {
        const P<CDragDropTargetEvent> event = m_event;
        m_handler->dragOver(*event);
    }
    return kOk;
}

CDropTarget::EResult CDropTarget::dragLeave() {
    if (!m_event) {
        return kUnexpected;
    }
    const P<CDragDropTargetEvent> event = std::move(m_event);
    if (m_handler) {
        m_handler->dragLeave(*event);
    }
    return kOk;
}

CDropTarget::EResult CDropTarget::drop(IMultiFormatData* received, std::int32_t keyState,
                                       CPoint point, std::int32_t& effect) {
    if (!m_event) {
        return kUnexpected;
    }
    if (received) {
        m_event->setData(received);
    }
    setChosenEffect(keyState, point, effect);
    const P<CDragDropTargetEvent> event = std::move(m_event);
    if (m_handler) {
        m_handler->drop(*event);
    }
    return kOk;
}

}  // namespace vanto::gui::win32
