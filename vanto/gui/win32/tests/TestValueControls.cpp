/*
 * Both controls keep their own state and pass changes on to a peer while they have one, so they
 * also work before createCoreWindow and after releaseCoreWindow. The drop list brackets each
 * change of its entries with a peer call before and one after, and keeps the item's back pointer,
 * the array and the selected index in step. Selection listeners are told by the list itself, text
 * listeners are also handed to the peer. The slider tells its peer first and then stores the
 * value.
 */
#include "vanto/gui/win32/tests/TestValueControls.h"

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/tests/TestControls.h"

namespace vanto::gui::win32::testing {

void CTestDropListItem::setText(const String& text) {
    m_text = text;
    if (m_list) {
        m_list->itemChanged(this);
    }
}

void CTestDropListItem::attachToList(IDropList* list) {
    // An item belongs to one list at a time. The old list's removeEntry comes back through
    // detachFromList, which clears m_list, so the new list must be stored after it.
    if (m_list) {
        m_list->removeEntry(this);
    }
    m_list = list;
}

IDropList* CTestDropListItem::detachFromList(IDropList* list) {
    // A list that no longer owns the item leaves the pointer alone; the argument is returned
    // either way.
    if (m_list == list) {
        m_list = nullptr;
    }
    return list;
}

CTestDropList::CTestDropList(std::int32_t style)
    : CWindow(nullptr, true, 0, nullptr), m_items(CArray::create(10)), m_style(style) {}

P<IDropListItem> CTestDropList::createEntry(const String& text) {
    return newObject<CTestDropListItem>(text);
}

void CTestDropList::insertEntry(std::int32_t index, IDropListItem* item) {
    // attachToList may take the item out of its former list, so it is held here until it is in
    // m_items.
    const P<IDropListItem> held(item);
    if (m_peer) {
        m_peer->itemInserting(index, item);
    }
    item->attachToList(this);
    m_items->insert(index, item);
    // Keeps the same entry selected as the entries move. With 2 selected, an insertion at 2 makes
    // it 3 and one at 3 leaves it at 2. No listener is told, as the selected entry is the same.
    if (m_selected != -1 && index <= m_selected) {
        ++m_selected;
    }
    if (m_peer) {
        m_peer->itemInserted(index, item);
    }
}

void CTestDropList::removeEntryAt(std::int32_t index) {
    const P<IDropListItem> item = getEntry(index);
    if (m_peer) {
        m_peer->itemRemoving(item.get(), index);
    }
    item->detachFromList(this);
    m_items->removeAt(index);
    if (m_peer) {
        m_peer->itemRemoved(item.get(), index);
    }
    // Removing the selected entry clears the selection and tells the listeners. Removing one
    // before it only shifts the index: with 3 selected, removing 1 leaves 2.
    if (index == m_selected) {
        m_selected = -1;
        tellSelectionListeners();
    } else if (index < m_selected) {
        --m_selected;
    }
}

void CTestDropList::removeEntry(IDropListItem* item) {
    const std::int32_t index = indexOf(item);
    if (index != -1) {
        removeEntryAt(index);
    }
}

void CTestDropList::removeAllEntries() {
    if (m_peer) {
        m_peer->itemsClearing();
    }
    // The items are detached while m_items still holds them, because getEntry reads from it.
    for (std::int32_t index = 0; index < getEntryCount(); ++index) {
        getEntry(index)->detachFromList(this);
    }
    m_items->clear();
    if (m_peer) {
        m_peer->itemsCleared();
    }
    if (m_selected != -1) {
        m_selected = -1;
        tellSelectionListeners();
    }
}

P<IDropListItem> CTestDropList::getEntry(std::int32_t index) const {
    return P<IDropListItem>(interfaceCast<IDropListItem>(m_items->get(index)));
}

void CTestDropList::setSelectedIndex(std::int32_t index) {
    // Counts each call, also those that return below because nothing changes.
    ++setSelectedIndexCalls;
    if (index == m_selected) {
        return;
    }
    // Stored before the peer is told, so a peer that reports the same index back ends at the check
    // above and the listeners are not told twice.
    m_selected = index;
    if (m_peer) {
        m_peer->setSelectedIndex(index);
    }
    tellSelectionListeners();
}

P<IDropListItem> CTestDropList::getSelectedEntry() const {
    return m_selected == -1 ? P<IDropListItem>() : getEntry(m_selected);
}

void CTestDropList::itemChanged(IDropListItem* item) {
    if (m_peer) {
        lastItemChangedAnswer = m_peer->itemChanged(item);
    }
}

void CTestDropList::tellSelectionListeners() {
    // Keeps the list alive through the round, even if a listener drops the last other hold on it.
    const P<IDropList> self(this);
    m_selectionListeners.notify(
        [&self](IDropListSelectionListener& listener) { listener.selectionChanged(*self); });
}

void CTestDropList::addSelectionListener(IDropListSelectionListener* listener) {
    m_selectionListeners.add(listener, true);
}

void CTestDropList::addSelectionListenerFrail(IDropListSelectionListener* listener) {
    m_selectionListeners.add(listener, false);
}

bool CTestDropList::removeSelectionListener(IDropListSelectionListener* listener) {
    return m_selectionListeners.remove(listener);
}

void CTestDropList::addTextChangeListener(IDropListTextChangeListener* listener) {
    m_textListeners.add(listener, true);
    // Without a peer the listener is recorded only in m_textListeners, where
    // getTextChangeListeners finds it.
    if (m_peer) {
        m_peer->addTextChangeListener(listener);
    }
}

void CTestDropList::addTextChangeListenerFrail(IDropListTextChangeListener* listener) {
    m_textListeners.add(listener, false);
    if (m_peer) {
        m_peer->addTextChangeListenerFrail(listener);
    }
}

bool CTestDropList::removeTextChangeListener(IDropListTextChangeListener* listener) {
    // The answer comes from the list's own record; what the peer says is not used.
    const bool removed = m_textListeners.remove(listener);
    if (m_peer) {
        m_peer->removeTextChangeListener(listener);
    }
    return removed;
}

void CTestDropList::createCoreWindow() {
    m_peer = factoryOf<ICoreDropListFactory>(*this, u"vanto.gui.CoreDropListFactory")
                 ->createCoreDropList(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestDropList::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CTestSliderBar::CTestSliderBar(double maximum, double stepSize, double tickMarkDelta)
    : CWindow(nullptr, true, 0, nullptr),
      m_maximum(maximum),
      m_stepSize(stepSize),
      m_tickMarkDelta(tickMarkDelta) {}

void CTestSliderBar::setOrientation(std::int32_t orientation) {
    if (m_peer) {
        m_peer->setOrientation(orientation);
    }
    m_orientation = orientation;
}

void CTestSliderBar::setBarHeightFactor(double factor) {
    if (m_peer) {
        m_peer->setBarHeightFactor(factor);
    }
    m_factor = factor;
}

void CTestSliderBar::setPos(double position) {
    ++setPosCalls;
    if (m_peer) {
        m_peer->setPos(position);
    }
    m_position = position;
}

void CTestSliderBar::setMaxPos(double maximum) {
    if (m_peer) {
        m_peer->setMaxPos(maximum);
    }
    m_maximum = maximum;
}

void CTestSliderBar::setStepSize(double step) {
    if (m_peer) {
        m_peer->setStepSize(step);
    }
    m_stepSize = step;
}

void CTestSliderBar::setTickMarkDelta(double delta) {
    if (m_peer) {
        m_peer->setTickMarkDelta(delta);
    }
    m_tickMarkDelta = delta;
}

void CTestSliderBar::createCoreWindow() {
    m_peer = factoryOf<ICoreSliderBarFactory>(*this, u"vanto.gui.CoreSliderBarFactory")
                 ->createCoreSliderBar(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestSliderBar::releaseCoreWindow() {
    // The base class releases first, while m_peer is still set. Afterwards getPos falls back to
    // m_position, the value of the last setPos.
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui::win32::testing
