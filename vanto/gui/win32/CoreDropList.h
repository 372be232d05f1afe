#pragma once

#include "vanto/core/FrailArray.h"
#include "vanto/gui/DropListInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxChoice;

namespace vanto::gui::win32 {

// The peer of a portable drop list: a wxChoice for a list whose text cannot be edited, a
// wxComboBox for an editable one (any other style too). Entry i of the control is the text of
// the owner's entry i. The program's changes go through calls that send no event; the user's
// choice goes to the owner's setSelectedIndex, the user's typing to the text-change listeners
// (last added first), never a choice from the list. The owner is not held: it owns the peer.
// GUI thread only. Raises CCastError when the owner's parent has no core window of this back
// end.
class CCoreDropList : public CCoreWindow, public virtual ICoreDropList {
public:
    static P<CCoreDropList> create(IDropList* owner, IWin32WindowSystem* windowSystem);

    CCoreDropList(IDropList* owner, IWin32WindowSystem* windowSystem, wxWindow* window);

    void itemInserting(std::int32_t, IDropListItem*) override {}
    void itemInserted(std::int32_t index, IDropListItem* item) override;
    void itemRemoving(IDropListItem*, std::int32_t) override {}
    void itemRemoved(IDropListItem* item, std::int32_t index) override;
    void itemsClearing() override {}
    void itemsCleared() override;
    std::int32_t indexOf(IDropListItem* item) override;
    void setSelectedIndex(std::int32_t index) override;
    std::int32_t itemChanged(IDropListItem* item) override;
    void addTextChangeListenerFrail(IDropListTextChangeListener* listener) override;
    void addTextChangeListener(IDropListTextChangeListener* listener) override;
    void removeTextChangeListener(IDropListTextChangeListener* listener) override;

    // The text of the editable field, or of the selected entry of a list without one.
    void setText(const String& text) override;
    String getText() override;

    // The native entries and selection.
    std::int32_t getNativeCount() const;
    String getNativeText(std::int32_t index) const;
    std::int32_t getNativeSelection() const;
    bool isEditable() const;

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    wxChoice* control() const;
    void showSelectedText();
    void reportSelection();
    void notifyTextChange();

    TFrailArray<IDropListTextChangeListener> m_listeners;
    IDropList* m_owner;
    // Set while the peer changes the control itself: what the toolkit reports then is no
    // user's change.
    bool m_changing = false;
};

}  // namespace vanto::gui::win32
