#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/MultiFormatData.h"

namespace vanto::gui {

class IDragDropOperation;

// Told about a running drag: the effect the target under the pointer chose changed, and the
// drag ended. Called on the dragging (GUI) thread.
class IDragDropListener : public virtual IBase {
public:
    virtual void onEffectChanged(IDragDropOperation& operation) = 0;
    virtual void onDragFinished(IDragDropOperation& operation) = 0;
};

// One drag of framework data out of a window, made by the window system. Effects: bit 0
// copy, bit 1 move, bit 2 link; the result is 0 (none), 1, 2 or 4. start runs the drag
// modally and raises CError when the operation was started before. The state and the
// listener list may be read and changed from other threads while the drag runs.
class IDragDropOperation : public virtual IBase {
public:
    virtual void start() = 0;
    virtual bool isStarted() const = 0;
    virtual bool isFinished() const = 0;
    virtual P<IMultiFormatData> getData() const = 0;
    virtual std::int32_t getAllowedEffects() const = 0;
    virtual std::int32_t getResultEffect() const = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    virtual void addDragDropListener(IDragDropListener* listener) = 0;
    virtual void addDragDropListenerStrong(IDragDropListener* listener) = 0;
    virtual bool removeDragDropListener(IDragDropListener* listener) = 0;
};

}  // namespace vanto::gui
