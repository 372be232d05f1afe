#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/InputEvents.h"
#include "vanto/gui/MultiFormatData.h"

namespace vanto::gui {

// Drop effects: 0 none, 1 copy, 2 move, 4 link.
enum EDropEffect : std::int32_t { kDropNone = 0, kDropCopy = 1, kDropMove = 2, kDropLink = 4 };

// A drag over a window: the dragged data, the position in the target's client coordinates
// and the chosen effect.
class IDragDropTargetEvent : public virtual IEvent {
public:
    virtual P<IMultiFormatData> getData() const = 0;
    virtual CPoint getPosition() const = 0;
    virtual std::int32_t getDropEffect() const = 0;
};

// A window's drag-and-drop target. The back end's drop target makes one event on enter and
// updates it on every move, then hands the same event to dragOver, dragLeave and drop.
class IDragDropTarget : public virtual IBase {
public:
    // The effect bits the target accepts for the data.
    virtual std::int32_t getAcceptedEffects(IMultiFormatData* data) = 0;
    virtual void dragEnter(IDragDropTargetEvent& event) = 0;
    virtual void dragOver(IDragDropTargetEvent& event) = 0;
    virtual void dragLeave(IDragDropTargetEvent& event) = 0;
    virtual void drop(IDragDropTargetEvent& event) = 0;
};

// The event of a drag over a window; holds its source and data. GUI thread only.
class CDragDropTargetEvent : public CEventBase, public virtual IDragDropTargetEvent {
public:
    CDragDropTargetEvent(IBase* source, IMultiFormatData* data, CPoint point, std::int32_t effect)
        : CEventBase(source), m_data(data), m_point(point), m_effect(effect) {}

    P<IMultiFormatData> getData() const override { return m_data; }
    CPoint getPosition() const override { return m_point; }
    std::int32_t getDropEffect() const override { return m_effect; }
    // The data of a drag whose content the source hands over only at the drop.
    void setData(IMultiFormatData* data) { m_data = data; }
    void setPosition(CPoint point) { m_point = point; }
    void setDropEffect(std::int32_t effect) { m_effect = effect; }

private:
    P<IMultiFormatData> m_data;
    CPoint m_point;
    std::int32_t m_effect;
};

}  // namespace vanto::gui
