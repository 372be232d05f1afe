#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/TextDisplay.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class IDropList;

// One entry of a drop list: a text and two user objects that the list and its peer never look
// at. An entry belongs to at most one list, which holds it; the entry points back to the list
// without a reference. GUI thread only.
class IDropListItem : public virtual IBase {
public:
    // Stores the text; an entry in a list tells the list (itemChanged).
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    virtual void setData(IBase* data) = 0;
    virtual P<IBase> getData() const = 0;
    virtual void setUserData(IBase* data) = 0;
    virtual P<IBase> getUserData() const = 0;
    virtual P<IDropList> getList() const = 0;
    // Called by the list only: an entry already in a list leaves it first.
    virtual void attachToList(IDropList* list) = 0;
    // Forgets the list when it is the given one.
    virtual IDropList* detachFromList(IDropList* list) = 0;
};

// Told after the selected index of a drop list changed, whoever changed it.
class IDropListSelectionListener : public virtual IBase {
public:
    virtual void selectionChanged(IDropList& list) = 0;
};

// Told when the user edits the text of an editable drop list.
class IDropListTextChangeListener : public virtual IBase {
public:
    virtual void textChanged(IDropList& list) = 0;
};

// The drop list's styles: an editable field with a list, or a list whose text cannot be edited.
enum EDropListStyle : std::int32_t { kDropListEditable = 0, kDropListSelectOnly = 1 };

// The peer of a drop list: it mirrors the entries' texts in the native list, in the list's
// order, and reports the user's choice back through the owner's setSelectedIndex. The list
// calls it around every change of its entries, before (the "-ing" notices) and after.
class ICoreDropList : public virtual ICoreTextDisplay {
public:
    virtual void itemInserting(std::int32_t index, IDropListItem* item) = 0;
    virtual void itemInserted(std::int32_t index, IDropListItem* item) = 0;
    virtual void itemRemoving(IDropListItem* item, std::int32_t index) = 0;
    virtual void itemRemoved(IDropListItem* item, std::int32_t index) = 0;
    virtual void itemsClearing() = 0;
    virtual void itemsCleared() = 0;
    // The entry's index, as its owner answers it; -1 when it is not in the list.
    virtual std::int32_t indexOf(IDropListItem* item) = 0;
    // Selects the native entry (none for -1 or an index out of range) and gives the owner's
    // setSelectedIndex the native selection read back.
    virtual void setSelectedIndex(std::int32_t index) = 0;
    // The entry's text changed: the native entry shows the new text and keeps the selection.
    // Answers the number of native entries, or -1 for an entry that is not in the list.
    virtual std::int32_t itemChanged(IDropListItem* item) = 0;
    virtual void addTextChangeListenerFrail(IDropListTextChangeListener* listener) = 0;
    virtual void addTextChangeListener(IDropListTextChangeListener* listener) = 0;
    virtual void removeTextChangeListener(IDropListTextChangeListener* listener) = 0;
};

// The portable drop-down list: an ordered list of entries with at most one selected, by
// index (-1 for none). Its operations on entries say "entry" where the window's own layout
// operations say "item". GUI thread only.
class IDropList : public virtual ITextDisplay {
public:
    // A new entry in no list.
    virtual P<IDropListItem> createEntry(const String& text) = 0;
    virtual void addEntry(IDropListItem* item) = 0;
    // Index 0 to the number of entries; an entry in a list leaves that list first.
    virtual void insertEntry(std::int32_t index, IDropListItem* item) = 0;
    virtual void removeEntryAt(std::int32_t index) = 0;
    virtual void removeEntry(IDropListItem* item) = 0;
    virtual void removeAllEntries() = 0;
    virtual std::int32_t getEntryCount() const = 0;
    virtual P<IDropListItem> getEntry(std::int32_t index) const = 0;
    virtual P<IEnum> getEntries() const = 0;
    // -1 when the entry is not in the list.
    virtual std::int32_t indexOf(IDropListItem* item) const = 0;
    virtual void setSelectedEntry(IDropListItem* item) = 0;
    // Nothing when equal to the stored index; otherwise stores it, tells the peer and then the
    // selection listeners.
    virtual void setSelectedIndex(std::int32_t index) = 0;
    virtual P<IDropListItem> getSelectedEntry() const = 0;
    virtual std::int32_t getSelectedIndex() const = 0;
    // Called by an entry whose text changed.
    virtual void itemChanged(IDropListItem* item) = 0;
    virtual void addSelectionListener(IDropListSelectionListener* listener) = 0;
    virtual void addSelectionListenerFrail(IDropListSelectionListener* listener) = 0;
    virtual bool removeSelectionListener(IDropListSelectionListener* listener) = 0;
    virtual P<IFrailEnum> getSelectionListeners() = 0;
    // The text-change listeners live in the list and, while it has one, in its peer.
    virtual void addTextChangeListener(IDropListTextChangeListener* listener) = 0;
    virtual void addTextChangeListenerFrail(IDropListTextChangeListener* listener) = 0;
    virtual bool removeTextChangeListener(IDropListTextChangeListener* listener) = 0;
    virtual P<IFrailEnum> getTextChangeListeners() = 0;
    // EDropListStyle; read by the peer when it is made.
    virtual std::int32_t getStyle() const = 0;
};

// Registered as "vanto.gui.CoreDropListFactory".
class ICoreDropListFactory : public virtual IBase {
public:
    virtual P<ICoreDropList> createCoreDropList(IDropList* owner, IValueList* properties,
                                                bool noProperties) = 0;
};

}  // namespace vanto::gui
