#include "vanto/gui/DropList.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

namespace {

// The entries array's room when a list is made.
constexpr std::int32_t kEntriesGrowth = 10;

[[noreturn]] void raiseIndex(const char* method) {
    throw CInvalidArgError(String("index"), String(method));
}

}  // namespace

void CDropListItem::setText(const String& text) {
    m_text = text;
    if (m_list) {
        const P<IDropList> list(m_list);
        list->itemChanged(strictCast<IDropListItem>(static_cast<IBase*>(this)));
    }
}

void CDropListItem::attachToList(IDropList* list) {
    if (m_list) {
        const P<IDropList> previous(m_list);
        previous->removeEntry(strictCast<IDropListItem>(static_cast<IBase*>(this)));
    }
    m_list = list;
}

IDropList* CDropListItem::detachFromList(IDropList* list) {
    if (m_list == list) {
        m_list = nullptr;
    }
    return list;
}

CDropList::CDropList(IValueList* properties, bool noProperties, std::int32_t flags,
                     IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem),
      m_entries(CArray::create(kEntriesGrowth)) {}

CDropList::~CDropList() {
    dispose();
    // Entries that outlive the list must not reach it any more.
    for (std::int32_t i = 0; i < m_entries->getCount(); ++i) {
        if (auto* const item = interfaceCast<IDropListItem>(m_entries->get(i))) {
            item->detachFromList(this);
        }
    }
    m_entries->clear();
}

P<IDropListItem> CDropList::createEntry(const String& text) {
    return newObject<CDropListItem>(text);
}

void CDropList::addEntry(IDropListItem* item) {
    // An entry of this list leaves it first, so the end is counted after that.
    if (item && item->getList().get() == static_cast<IDropList*>(this)) {
        const P<IDropListItem> held(item);
        removeEntry(item);
    }
    insertEntry(getEntryCount(), item);
}

void CDropList::insertEntry(std::int32_t index, IDropListItem* item) {
    if (!item) {
        throw CInvalidArgError(String("item"), String("CDropList::insertEntry"));
    }
    const P<IDropListItem> held(item);
    // Leaving a list first shortens this one when the entry is already here.
    const std::int32_t count =
        getEntryCount() - (item->getList().get() == static_cast<IDropList*>(this) ? 1 : 0);
    if (index < 0 || index > count) {
        raiseIndex("CDropList::insertEntry");
    }
    if (m_peer) {
        m_peer->itemInserting(index, item);
    }
    item->attachToList(this);
    m_entries->insert(index, item);
    if (m_selected != -1 && index <= m_selected) {
        ++m_selected;
    }
    if (m_peer) {
        m_peer->itemInserted(index, item);
    }
}

IDropListItem* CDropList::entryAt(std::int32_t index, const char* method) const {
    if (index < 0 || index >= m_entries->getCount()) {
        raiseIndex(method);
    }
    return interfaceCast<IDropListItem>(m_entries->get(index));
}

void CDropList::removeEntryAt(std::int32_t index) {
    const P<IDropListItem> item(entryAt(index, "CDropList::removeEntryAt"));
    removeFound(item.get(), index);
}

void CDropList::removeEntry(IDropListItem* item) {
    const std::int32_t index = indexOf(item);
    if (index == -1) {
        return;
    }
    const P<IDropListItem> held(item);
    removeFound(item, index);
}

void CDropList::removeFound(IDropListItem* item, std::int32_t index) {
    if (m_peer) {
        m_peer->itemRemoving(item, index);
    }
    item->detachFromList(this);
    m_entries->removeAt(index);
    if (m_peer) {
        m_peer->itemRemoved(item, index);
    }
    if (index == m_selected) {
        m_selected = -1;
        tellSelectionListeners();
    } else if (index < m_selected) {
        --m_selected;
    }
}

void CDropList::removeAllEntries() {
    if (m_peer) {
        m_peer->itemsClearing();
    }
    for (std::int32_t i = 0; i < m_entries->getCount(); ++i) {
        if (auto* const item = interfaceCast<IDropListItem>(m_entries->get(i))) {
            item->detachFromList(this);
        }
    }
    m_entries->clear();
    if (m_peer) {
        m_peer->itemsCleared();
    }
    if (m_selected != -1) {
        m_selected = -1;
        tellSelectionListeners();
    }
}

P<IDropListItem> CDropList::getEntry(std::int32_t index) const {
    return P<IDropListItem>(entryAt(index, "CDropList::getEntry"));
}

P<IEnum> CDropList::getEntries() const {
    return m_entries->createEnum();
}

std::int32_t CDropList::indexOf(IDropListItem* item) const {
    return item ? m_entries->indexOf(item) : -1;
}

void CDropList::setSelectedEntry(IDropListItem* item) {
    setSelectedIndex(indexOf(item));
}

void CDropList::setSelectedIndex(std::int32_t index) {
    if (index == m_selected) {
        return;
    }
    if (index < -1 || index >= m_entries->getCount()) {
        raiseIndex("CDropList::setSelectedIndex");
    }
    m_selected = index;
    if (m_peer) {
        m_peer->setSelectedIndex(index);
    }
    tellSelectionListeners();
}

P<IDropListItem> CDropList::getSelectedEntry() const {
    return m_selected == -1 ? nullptr : getEntry(m_selected);
}

void CDropList::itemChanged(IDropListItem* item) {
    if (m_peer) {
        m_peer->itemChanged(item);
    }
}

void CDropList::addSelectionListener(IDropListSelectionListener* listener) {
    m_selectionListeners.add(listener, true);
}

void CDropList::addSelectionListenerFrail(IDropListSelectionListener* listener) {
    m_selectionListeners.add(listener, false);
}

bool CDropList::removeSelectionListener(IDropListSelectionListener* listener) {
    return m_selectionListeners.remove(listener);
}

void CDropList::addTextChangeListener(IDropListTextChangeListener* listener) {
    m_textListeners.add(listener, true);
    if (m_peer) {
        m_peer->addTextChangeListener(listener);
    }
}

void CDropList::addTextChangeListenerFrail(IDropListTextChangeListener* listener) {
    m_textListeners.add(listener, false);
    if (m_peer) {
        m_peer->addTextChangeListenerFrail(listener);
    }
}

bool CDropList::removeTextChangeListener(IDropListTextChangeListener* listener) {
    const bool removed = m_textListeners.remove(listener);
    if (m_peer) {
        m_peer->removeTextChangeListener(listener);
    }
    return removed;
}

void CDropList::tellSelectionListeners() {
    tellListeners<IDropList>(*this, m_selectionListeners,
                             [](IDropListSelectionListener& listener, IDropList& list) {
                                 listener.selectionChanged(list);
                             });
}

void CDropList::createCoreWindow() {
    m_peer = makeControlPeer<ICoreDropListFactory>(
        *this, corefactory::kDropList,
        [this](ICoreDropListFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreDropList(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CDropList::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
