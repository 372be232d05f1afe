/*
 * The list owns the order of its entries and the selected index, while each item knows its list
 * through a plain pointer and reports text changes to it. An item joins a list through insertEntry
 * and leaves it through removeEntryAt or removeAllEntries, which call its attachToList and
 * detachFromList. The slider is a set of values with a peer beside it, and only its position is
 * read back from that peer.
 */
#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/DropListInterfaces.h"
#include "vanto/gui/SliderBarInterfaces.h"
#include "vanto/gui/WindowImpl.h"

// Small portable owners of the drop list and slider peers for
// the peers' tests: they keep their state as the portable controls do, make their peer through
// the factory of their type and count the calls their peer makes.
namespace vanto::gui::win32::testing {

class CTestDropListItem : public CObject, public virtual IDropListItem {
public:
    // A new item belongs to no list until one attaches it.
    explicit CTestDropListItem(const String& text) : m_text(text) {}

    void setText(const String& text) override;
    String getText() const override { return m_text; }
    void setData(IBase* data) override { m_data = data; }
    P<IBase> getData() const override { return m_data; }
    void setUserData(IBase* data) override { m_userData = data; }
    P<IBase> getUserData() const override { return m_userData; }
    P<IDropList> getList() const override { return P<IDropList>(m_list); }
    // Called by the list during insertEntry. Calling it alone sets the pointer but does not add
    // the item to the list's entries.
    void attachToList(IDropList* list) override;
    IDropList* detachFromList(IDropList* list) override;

private:
    String m_text;
    P<IBase> m_data;
    P<IBase> m_userData;
    // A plain pointer, so an item does not keep its list alive. It is null while the item is in no
    // list, and setText then tells nobody.
    IDropList* m_list = nullptr;
};

class CTestDropList : public CWindow, public virtual IDropList {
public:
    explicit CTestDropList(std::int32_t style);

    P<IDropListItem> createEntry(const String& text) override;
    // Inserting at the entry count appends.
    void addEntry(IDropListItem* item) override { insertEntry(getEntryCount(), item); }
    void insertEntry(std::int32_t index, IDropListItem* item) override;
    void removeEntryAt(std::int32_t index) override;
    void removeEntry(IDropListItem* item) override;
    void removeAllEntries() override;
    std::int32_t getEntryCount() const override { return m_items->getCount(); }
    P<IDropListItem> getEntry(std::int32_t index) const override;
    P<IEnum> getEntries() const override { return m_items->createEnum(); }
    std::int32_t indexOf(IDropListItem* item) const override { return m_items->indexOf(item); }
    // An item that is not in the list has index -1, which clears the selection.
    void setSelectedEntry(IDropListItem* item) override { setSelectedIndex(indexOf(item)); }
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

    // Calls of setSelectedIndex, from the program or the peer.
    std::int32_t setSelectedIndexCalls = 0;
    // The answer of the peer's last itemChanged.
    std::int32_t lastItemChangedAnswer = 0;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    void tellSelectionListeners();

    // Null while the control has no native window; each use is guarded by a check for that.
    P<ICoreDropList> m_peer;
    P<IArray> m_items;
    // Either -1 for no selection or an index into m_items. Insertions and removals must adjust it
    // so that it stays on the same entry.
    std::int32_t m_selected = -1;
    std::int32_t m_style;
    TFrailArray<IDropListSelectionListener> m_selectionListeners;
    TFrailArray<IDropListTextChangeListener> m_textListeners;
};

class CTestSliderBar : public CWindow, public virtual ISliderBar {
public:
    // The three arguments have the same type, so a swapped pair still compiles; the order is
    // maximum, step, tick mark distance.
    CTestSliderBar(double maximum, double stepSize, double tickMarkDelta);

    void setOrientation(std::int32_t orientation) override;
    std::int32_t getOrientation() const override { return m_orientation; }
    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override { return m_factor; }
    void setPos(double position) override;
    // The peer's position wins while there is one, since the user may have moved the slider
    // without a setPos. The other getters answer from the fields.
    double getPos() override { return m_peer ? m_peer->getPos() : m_position; }
    void setMaxPos(double maximum) override;
    double getMaxPos() const override { return m_maximum; }
    void setStepSize(double step) override;
    double getStepSize() const override { return m_stepSize; }
    void setTickMarkDelta(double delta) override;
    double getTickMarkDelta() const override { return m_tickMarkDelta; }
    // The slider only hands the callbacks out; its own setPos does not run them.
    Callbacks& getCallbacks() override { return m_callbacks; }

    // Calls of setPos, from the program or the peer.
    std::int32_t setPosCalls = 0;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreSliderBar> m_peer;
    std::int32_t m_orientation = kSliderHorizontal;
    double m_position = 0.0;
    double m_maximum;
    // The factor and the position have defaults, while the maximum, the step and the tick mark
    // distance must come from the constructor.
    double m_factor = 1.0;
    double m_stepSize;
    double m_tickMarkDelta;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui::win32::testing
