#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/CheckBoxInterfaces.h"
#include "vanto/gui/DropListInterfaces.h"
#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/SelectFieldInterfaces.h"
#include "vanto/gui/TextFieldInterfaces.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

// Recording peers of the text controls: each logs the calls its control makes, keeps what it
// was told the way the native control would show it, and acts as the user (press, toggle,
// choose, type) by calling its owner exactly as the wx peers do.
namespace vanto::gui::test {

class CRecordingButtonPeer : public CRecordingCoreWindow, public virtual ICoreButton {
public:
    explicit CRecordingButtonPeer(IButton* owner, const P<CCallLog>& log);

    void addButtonListenerStrong(IButtonListener* listener) override;
    void addButtonListener(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;

    // The user clicks: the peer's listeners (last first), then the button's callbacks.
    void press();

    IButton* button;
    TFrailArray<IButtonListener> listeners;
};

class CRecordingCheckBoxPeer : public CRecordingCoreWindow, public virtual ICoreCheckBox {
public:
    explicit CRecordingCheckBoxPeer(ICheckBox* owner, const P<CCallLog>& log);

    void setChecked(bool checked) override;
    bool isChecked() override { return checked; }
    void addCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    void addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) override;
    void removeCheckBoxStateListener(ICheckBoxStateListener* listener) override;

    // The user clicks: the mark flips and the owner hears the native state.
    void toggle();

    ICheckBox* checkBox;
    bool checked;
};

class CRecordingSelectFieldPeer : public CRecordingCoreWindow, public virtual ICoreSelectField {
public:
    explicit CRecordingSelectFieldPeer(ISelectField* owner, const P<CCallLog>& log);

    void setSelected(bool selected) override;
    bool isSelected() override { return marked; }

    // The user clicks: the field marks itself and the owner hears the native state.
    void click();

    ISelectField* field;
    bool marked;
};

class CRecordingDropListPeer : public CRecordingCoreWindow, public virtual ICoreDropList {
public:
    explicit CRecordingDropListPeer(IDropList* owner, const P<CCallLog>& log);

    void itemInserting(std::int32_t index, IDropListItem* item) override;
    void itemInserted(std::int32_t index, IDropListItem* item) override;
    void itemRemoving(IDropListItem* item, std::int32_t index) override;
    void itemRemoved(IDropListItem* item, std::int32_t index) override;
    void itemsClearing() override;
    void itemsCleared() override;
    std::int32_t indexOf(IDropListItem* item) override { return list->indexOf(item); }
    void setSelectedIndex(std::int32_t index) override;
    std::int32_t itemChanged(IDropListItem* item) override;
    void addTextChangeListenerFrail(IDropListTextChangeListener* listener) override;
    void addTextChangeListener(IDropListTextChangeListener* listener) override;
    void removeTextChangeListener(IDropListTextChangeListener* listener) override;

    // The user picks the native entry at index.
    void choose(std::int32_t index);
    // The user edits the text: the peer's text-change listeners, last first.
    void editText(const String& newText);

    IDropList* list;
    std::int32_t style;
    std::vector<std::string> entries;
    std::int32_t selection = -1;
    TFrailArray<IDropListTextChangeListener> textListeners;
};

// The peer of a text field and of a text area (wrapped is true for the area).
class CRecordingTextFieldPeer : public CRecordingCoreWindow, public virtual ICoreTextArea {
public:
    CRecordingTextFieldPeer(ITextField* owner, bool wrapped, const P<CCallLog>& log);

    void setAlignment(std::int32_t align) override;
    std::int32_t getAlignment() override { return alignment; }

    bool wrapped;
    // What the native label shows: 0 left, 1 centre, 2 right.
    std::int32_t alignment;
};

// The peer of an edit field and of an edit area (multiLine true for the area).
class CRecordingEditFieldPeer : public CRecordingCoreWindow, public virtual ICoreEditArea {
public:
    CRecordingEditFieldPeer(IEditField* owner, bool multiLine, const P<CCallLog>& log);

    void setReadOnly(bool readOnly) override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void paste() override;
    void setPasswordChar(char16_t mask) override;

    // The user types text at the end: refused while read-only; otherwise the peer's
    // listeners hear the change, last first. False when refused.
    bool type(const String& typed);

    IEditField* field;
    bool multiLine;
    bool masked;
    bool readOnly;
    char16_t maskChar = 0;
    TFrailArray<IEditFieldTextChangeListener> listeners;
};

// Registers the factories of the text controls' recording peers in the window system.
void registerRecordingTextControls(CRecordingWindowSystem& system);

}  // namespace vanto::gui::test
