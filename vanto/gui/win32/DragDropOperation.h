#pragma once

#include <cstdint>

#include <wx/dnd.h>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/gui/DragDropOperation.h"

namespace vanto::gui::win32 {

// One drag of framework data out of the program through wx drag and drop: the data is offered
// in the formats of CMultiFormatDataToDataObject, the drag runs modally inside start, the
// effect of the target under the pointer is kept and the listeners are told of its changes
// and of the end, last added first. The drag starts from the window given, else from the
// window under the pointer; it needs a mouse button held, as from a mouse-drag listener.
// State and listeners are guarded by a lock; listeners are called outside it.
class CDragDropOperation : public CObject, public virtual IDragDropOperation {
public:
    CDragDropOperation(IMultiFormatData* data, std::int32_t button, std::int32_t allowedEffects,
                       wxWindow* origin = nullptr);
    ~CDragDropOperation() override;

    // Raises CError "The drag & drop operation has already begun." when started before.
    void start() override;
    bool isStarted() const override { return m_started; }
    bool isFinished() const override;
    P<IMultiFormatData> getData() const override { return m_data; }
    std::int32_t getAllowedEffects() const override { return m_allowedEffects; }
    std::int32_t getResultEffect() const override;
    void setUserObject(IBase* object) override { m_userObject = object; }
    P<IBase> getUserObject() const override { return m_userObject; }
    void addDragDropListener(IDragDropListener* listener) override;
    void addDragDropListenerStrong(IDragDropListener* listener) override;
    bool removeDragDropListener(IDragDropListener* listener) override;

    std::int32_t getButton() const { return m_button; }

    // The target's feedback while the drag runs: records the effect, tells the listeners.
    void giveFeedback(std::int32_t effect);
    // Ends the drag with the effect the drag loop reported.
    void finish(std::int32_t effect);

private:
    bool m_started = false;
    bool m_finished = false;
    const std::int32_t m_allowedEffects;
    std::int32_t m_resultEffect = 0;
    const std::int32_t m_button;
    P<IMultiFormatData> m_data;
    P<IBase> m_userObject;
    wxWindow* m_origin;
    P<TFrailArray<IDragDropListener>> m_listeners;
    P<IMutex> m_lock;
};

// The framework effect of a wx drag result: copy 1, move 2, link 4; none, cancel and errors 0.
std::int32_t effectOfDragResult(wxDragResult result);
wxDragResult dragResultOfEffect(std::int32_t effect);

// The data and allowed effects of the drag that this process runs now, so that its own windows
// see the whole data on entering (wx hands a drop target the data only at the drop); none
// outside a drag of this process.
struct SOwnDrag {
    const wxDataObject* data = nullptr;
    std::int32_t allowedEffects = 0;
};
SOwnDrag currentOwnDrag();

}  // namespace vanto::gui::win32
