/*
 * Keeps the fields of a ring of windows down to one selected. A change enters through setSelected,
 * which clears the rest of the group, then updates the peer, the stored state and last the
 * callbacks. Other fields are cleared through their own setSelected with false, a call that starts
 * no walk of the ring itself.
 */
#include "vanto/gui/SelectField.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CSelectField::CSelectField(IValueList* properties, bool noProperties, std::int32_t flags,
                           IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {}

CSelectField::~CSelectField() {
    dispose();
    m_callbacks.clear();
    m_group = nullptr;
}

void CSelectField::setGroup(IWindowSequence* group) {
    m_group = group;
    // A field already selected wins over the one selected in the ring it joins; with a null group
    // there is nothing to clear.
    if (m_selected) {
        deselectOthers();
    }
}

void CSelectField::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    if (selected) {
        // With A selected, selecting B runs A's callbacks while B still reads as unselected; B's
        // callbacks come last and find A cleared.
        deselectOthers();
    }
    if (m_peer) {
        m_peer->setSelected(selected);
    }
    m_selected = selected;
    ISelectField* const self = strictCast<ISelectField>(static_cast<IWindow*>(this));
    // Keeps the field alive should a callback drop the last other reference to it.
    const P<ISelectField> held(self);
    fireCallbacks(m_callbacks, *self);
}

void CSelectField::deselectOthers() {
    // A reference of its own, so a callback that calls setGroup during the walk cannot free the
    // ring.
    const P<IWindowSequence> group = m_group;
    if (!group) {
        return;
    }
    ISelectField* const self = strictCast<ISelectField>(static_cast<IWindow*>(this));
    const P<ISelectField> held(self);
    // The walk ends when it comes back to the window it started from, so a ring that holds no
    // select field at all ends too; a window that left the ring ends it as well.
    const P<IWindow> first = group->getFirst();
    for (P<IWindow> window = first; window;) {
        if (auto* const field = interfaceCast<ISelectField>(window.get());
            field && field != self && field->isSelected()) {
            const P<ISelectField> other(field);
            other->setSelected(false);
        }
        window = group->getNext(window.get());
        if (window == first) {
            break;
        }
    }
}

void CSelectField::createCoreWindow() {
    m_peer = makeControlPeer<ICoreSelectFieldFactory>(
        *this, corefactory::kSelectField,
        [this](ICoreSelectFieldFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreSelectField(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CSelectField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
