#include "vanto/gui/win32/DragDropOperation.h"

#include <wx/window.h>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/DragDropTarget.h"
#include "vanto/gui/win32/MultiFormatDataToDataObject.h"

namespace vanto::gui::win32 {

namespace {

SOwnDrag g_ownDrag;

// The wx drag source of one operation: reports the target's feedback to it.
class CFeedbackDropSource : public wxDropSource {
public:
    CFeedbackDropSource(wxDataObject& data, wxWindow* origin, CDragDropOperation& operation)
        : wxDropSource(data, origin), m_operation(operation) {}

    bool GiveFeedback(wxDragResult effect) override {
        m_operation.giveFeedback(effectOfDragResult(effect));
        return false;
    }

private:
    CDragDropOperation& m_operation;
};

// Marks the drag of this process while it runs.
class COwnDragScope {
public:
    COwnDragScope(const wxDataObject& data, std::int32_t allowed) { g_ownDrag = {&data, allowed}; }
    ~COwnDragScope() { g_ownDrag = {}; }
    COwnDragScope(const COwnDragScope&) = delete;
    COwnDragScope& operator=(const COwnDragScope&) = delete;
};

wxWindow* dragOrigin(wxWindow* origin) {
    if (origin) {
        return origin;
    }
    if (wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition())) {
        return under;
    }
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

}  // namespace

std::int32_t effectOfDragResult(wxDragResult result) {
    switch (result) {
        case wxDragCopy:
            return kDropCopy;
        case wxDragMove:
            return kDropMove;
        case wxDragLink:
            return kDropLink;
        default:
            return kDropNone;
    }
}

wxDragResult dragResultOfEffect(std::int32_t effect) {
    switch (effect) {
        case kDropCopy:
            return wxDragCopy;
        case kDropMove:
            return wxDragMove;
        case kDropLink:
            return wxDragLink;
        default:
            return wxDragNone;
    }
}

SOwnDrag currentOwnDrag() {
    return g_ownDrag;
}

CDragDropOperation::CDragDropOperation(IMultiFormatData* data, std::int32_t button,
                                       std::int32_t allowedEffects, wxWindow* origin)
    : m_allowedEffects(allowedEffects),
      m_button(button),
      m_data(data),
      m_origin(origin),
      m_listeners(newObject<TFrailArray<IDragDropListener>>()),
      m_lock(createMutex()) {}

CDragDropOperation::~CDragDropOperation() = default;

bool CDragDropOperation::isFinished() const {
    const CScopedLock lock(m_lock);
    return m_finished;
}

std::int32_t CDragDropOperation::getResultEffect() const {
    const CScopedLock lock(m_lock);
    return m_resultEffect;
}

void CDragDropOperation::addDragDropListener(IDragDropListener* listener) {
    const CScopedLock lock(m_lock);
    m_listeners->add(listener, false);
}

void CDragDropOperation::addDragDropListenerStrong(IDragDropListener* listener) {
    const CScopedLock lock(m_lock);
    m_listeners->add(listener, true);
}

bool CDragDropOperation::removeDragDropListener(IDragDropListener* listener) {
    const CScopedLock lock(m_lock);
    return m_listeners->remove(listener);
}

void CDragDropOperation::giveFeedback(std::int32_t effect) {
    P<TFrailArray<IDragDropListener>> listeners;
    {
        const CScopedLock lock(m_lock);
        m_resultEffect = effectOfDragResult(dragResultOfEffect(effect));
        if (m_listeners->getCount() > 0) {
            listeners = m_listeners;
        }
    }
    if (listeners) {
        listeners->notify([this](IDragDropListener& l) { l.onEffectChanged(*this); });
    }
}

void CDragDropOperation::finish(std::int32_t effect) {
    P<TFrailArray<IDragDropListener>> listeners;
    {
        const CScopedLock lock(m_lock);
        m_resultEffect = effect;
        m_finished = true;
        listeners = m_listeners;
    }
    listeners->notify([this](IDragDropListener& l) { l.onDragFinished(*this); });
}

void CDragDropOperation::start() {
    if (m_started) {
        throw CError(lookupText("vanto.gui.win32.CDragDropOperation.alreadyBegun",
                                "The drag & drop operation has already begun."));
    }
    m_started = true;
    const P<CDragDropOperation> keepAlive(this);
    vanto::win32::CMultiFormatDataToDataObject offered(m_data.get());
    // wx always lets the target copy; move is offered when the source allows it, and
    // preferred when it does not allow copy.
    int flags = wxDrag_CopyOnly;
    if ((m_allowedEffects & kDropMove) != 0) {
        flags = (m_allowedEffects & kDropCopy) != 0 ? wxDrag_AllowMove : wxDrag_DefaultMove;
    }
    wxDragResult result = wxDragError;
    if (wxWindow* origin = dragOrigin(m_origin)) {
        const COwnDragScope scope(offered, m_allowedEffects);
        CFeedbackDropSource source(offered, origin, *this);
        result = source.DoDragDrop(flags);
    }
    finish(effectOfDragResult(result));
}

}  // namespace vanto::gui::win32
