#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/gui/DropListInterfaces.h"
#include "vanto/gui/TextControl.h"

namespace vanto::gui {

// One entry of a drop list: a text and two user objects. It points back to the list that
// holds it without a reference; the list detaches its entries when it goes, so an entry
// that outlives its list belongs to none. GUI thread only.
class CDropListItem : public CObject, public virtual IDropListItem {
public:
    explicit CDropListItem(const String& text) : m_text(text) {}

    void setText(const String& text) override;
    String getText() const override { return m_text; }
    void setData(IBase* data) override { m_data = data; }
    P<IBase> getData() const override { return m_data; }
    void setUserData(IBase* data) override { m_userData = data; }
    P<IBase> getUserData() const override { return m_userData; }
    P<IDropList> getList() const override { return m_list; }
    void attachToList(IDropList* list) override;
    IDropList* detachFromList(IDropList* list) override;

private:
    String m_text;
    P<IBase> m_data;
    P<IBase> m_userData;
    IDropList* m_list = nullptr;
};

// The portable drop-down list: entries in order and at most one selected, by index (-1 for
// none). The list keeps entries and selection itself and tells its peer around every change;
// insertions and removals before the selected entry move the index with it silently, while
// a change of the selected entry tells the selection listeners (last added first). Indexes
// out of range raise CInvalidArgError and change nothing. The text-change listeners are
// mirrored into the peer, which tells them of the user's edits. GUI thread only.
class CDropList : public CTextDisplay, public virtual IDropList {
public:
    CDropList(IValueList* properties, bool noProperties, std::int32_t flags,
              IWindowSystem* windowSystem);
    ~CDropList() override;

    P<IDropListItem> createEntry(const String& text) override;
    void addEntry(IDropListItem* item) override;
    void insertEntry(std::int32_t index, IDropListItem* item) override;
    void removeEntryAt(std::int32_t index) override;
    void removeEntry(IDropListItem* item) override;
    void removeAllEntries() override;
    std::int32_t getEntryCount() const override { return m_entries->getCount(); }
    P<IDropListItem> getEntry(std::int32_t index) const override;
    P<IEnum> getEntries() const override;
    std::int32_t indexOf(IDropListItem* item) const override;
    void setSelectedEntry(IDropListItem* item) override;
    void setSelectedIndex(std::int32_t index) override;
    P<IDropListItem> getSelectedEntry() const override;
    std::int32_t getSelectedIndex() const override { return m_selected; }
    void itemChanged(IDropListItem* item) override;
    void addSelectionListener(IDropListSelectionListener* listener) override;
    void addSelectionListenerFrail(IDropListSelectionListener* listener) override;
    bool removeSelectionListener(IDropListSelectionListener* listener) override;
    P<IFrailEnum> getSelectionListeners() override { return m_selectionListeners.createEnum(); }
    void addTextChangeListener(IDropListTextChangeListener* listener) override;
    void addTextChangeListenerFrail(IDropListTextChangeListener* listener) override;
    bool removeTextChangeListener(IDropListTextChangeListener* listener) override;
    P<IFrailEnum> getTextChangeListeners() override { return m_textListeners.createEnum(); }
    std::int32_t getStyle() const override { return m_style; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    // The entry at a valid index; CInvalidArgError for any other.
    IDropListItem* entryAt(std::int32_t index, const char* method) const;
    // Steps after the entry at index was found: peer, detach, array, selection.
    void removeFound(IDropListItem* item, std::int32_t index);
    void tellSelectionListeners();

    P<ICoreDropList> m_peer;
    P<IArray> m_entries;
    std::int32_t m_selected = -1;
    TFrailArray<IDropListSelectionListener> m_selectionListeners;
    TFrailArray<IDropListTextChangeListener> m_textListeners;
    std::int32_t m_style = kDropListSelectOnly;
};

}  // namespace vanto::gui
