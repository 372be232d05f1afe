/*
 * Provides recording peers for buttons, check boxes, select fields, drop lists and text and edit
 * controls, with one factory object for all of them. A peer reads its starting state from the
 * owner when it is made; after that the owner's calls are logged and mostly update the peer's own
 * fields. Methods such as press, toggle, choose and type play the user: they change the peer as a
 * native control would and then tell the owner or the listeners. Peers point to their owners
 * without a reference.
 */
#include "vanto/gui/testsupport/RecordingControls.h"

#include "vanto/core/Cast.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/ControlPattern.h"

namespace vanto::gui::test {

namespace {

std::string utf8(const String& text) {
    // A null string becomes an empty one here, so log entries and stored texts need no null check
    // of their own.
    return text.isNull() ? std::string() : text.toStdString();
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

// Adds the owner's entries to a peer's list, strong and frail as they are.
template <class L>
void copyEntries(const P<IFrailEnum>& entries, TFrailArray<L>& into) {
    while (entries && entries->hasMore()) {
        const PFrail<IBase> entry = entries->next();
        // An entry that does not offer the wanted interface is skipped. Strength is copied with
        // the listener, so the peer does not keep alive what the owner held frailly.
        if (auto* const listener = interfaceCast<L>(entry.get())) {
            into.add(listener, entry.isStrong());
        }
    }
}

// One object implements all eight factory interfaces, so it can be registered under all eight
// keys. Text field and text area share a peer class, as do edit field and edit area; the flag
// passed to the constructor tells them apart. The value list and the last argument of the create
// methods are ignored.
class CTextControlFactories : public CObject,
                              public ICoreButtonFactory,
                              public ICoreCheckBoxFactory,
                              public ICoreSelectFieldFactory,
                              public ICoreDropListFactory,
                              public ICoreTextFieldFactory,
                              public ICoreTextAreaFactory,
                              public ICoreEditFieldFactory,
                              public ICoreEditAreaFactory {
public:
    explicit CTextControlFactories(CRecordingWindowSystem* system) : m_system(system) {}

    P<ICoreButton> createCoreButton(IButton* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingButtonPeer>(owner, m_system->callLog), "button");
    }
    P<ICoreCheckBox> createCoreCheckBox(ICheckBox* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingCheckBoxPeer>(owner, m_system->callLog), "check box");
    }
    P<ICoreSelectField> createCoreSelectField(ISelectField* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingSelectFieldPeer>(owner, m_system->callLog), "select field");
    }
    P<ICoreDropList> createCoreDropList(IDropList* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingDropListPeer>(owner, m_system->callLog), "drop list");
    }
    P<ICoreTextField> createCoreTextField(ITextField* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingTextFieldPeer>(owner, false, m_system->callLog),
                    "text field");
    }
    P<ICoreTextArea> createCoreTextArea(ITextArea* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingTextFieldPeer>(owner, true, m_system->callLog),
                    "text area");
    }
    P<ICoreEditField> createCoreEditField(IEditField* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingEditFieldPeer>(owner, false, m_system->callLog),
                    "edit field");
    }
    P<ICoreEditArea> createCoreEditArea(IEditArea* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingEditFieldPeer>(owner, true, m_system->callLog),
                    "edit area");
    }

private:
    template <class Peer>
    P<Peer> kept(const P<Peer>& peer, const char* kind) {
        // The create methods all pass through here, so no peer is returned that the window system
        // has not been told of. The template keeps the concrete type, which then converts to the
        // interface each method returns.
        m_system->adopt(peer, kind);
        return peer;
    }

    // The window system holds the factories; they point back without a reference.
    CRecordingWindowSystem* m_system;
};

}  // namespace

CRecordingButtonPeer::CRecordingButtonPeer(IButton* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), button(owner) {
    // Minimum and preferred size: the text on one line; no maximum.
    const CSize extent = measureText(text, nullptr);
    sizes = {SLayoutSize{extent.width, extent.height, true, true},
             SLayoutSize{extent.width, extent.height, true, true}, SLayoutSize{-1, -1, true, true}};
    // Listeners added before the peer existed are known to the owner alone, and press goes through
    // the peer's list, so they have to be copied.
    copyEntries(owner->getButtonListeners(), listeners);
}

void CRecordingButtonPeer::addButtonListenerStrong(IButtonListener* listener) {
    log("addButtonListenerStrong");
    listeners.add(listener, true);
}

void CRecordingButtonPeer::addButtonListener(IButtonListener* listener) {
    log("addButtonListener");
    listeners.add(listener, false);
}

bool CRecordingButtonPeer::removeButtonListener(IButtonListener* listener) {
    log("removeButtonListener");
    return listeners.remove(listener);
}

void CRecordingButtonPeer::press() {
    // Listeners come from the peer's own list and are told first; the callbacks are read from the
    // button afterwards.
    tellListeners<IButton>(*button, listeners, [](IButtonListener& listener, IButton& b) {
        listener.buttonPressed(b);
    });
    fireCallbacks(button->getCallbacks(), *button);
}

CRecordingCheckBoxPeer::CRecordingCheckBoxPeer(ICheckBox* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), checkBox(owner), checked(owner->isChecked()) {}

void CRecordingCheckBoxPeer::setChecked(bool value) {
    log("setChecked", flag(value));
    // Stores the value without calling the owner, so a change that toggle sends to the owner can
    // come back here without going round in a loop.
    checked = value;
}

void CRecordingCheckBoxPeer::addCheckBoxStateListener(ICheckBoxStateListener*) {
    // State listeners are logged but not kept: toggle hands the new state to the owner and calls
    // no listener itself.
    log("addCheckBoxStateListener");
}

void CRecordingCheckBoxPeer::addCheckBoxStateListenerFrail(ICheckBoxStateListener*) {
    log("addCheckBoxStateListenerFrail");
}

void CRecordingCheckBoxPeer::removeCheckBoxStateListener(ICheckBoxStateListener*) {
    log("removeCheckBoxStateListener");
}

void CRecordingCheckBoxPeer::toggle() {
    // The peer changes first and the owner hears of it afterwards, as when a user clicks a native
    // control.
    checked = !checked;
    // The peer has just a plain pointer, so this reference keeps the check box alive if something
    // called from setChecked drops the last other one.
    const P<ICheckBox> held(checkBox);
    checkBox->setChecked(checked);
}

CRecordingSelectFieldPeer::CRecordingSelectFieldPeer(ISelectField* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), field(owner), marked(owner->isSelected()) {}

void CRecordingSelectFieldPeer::setSelected(bool selected) {
    log("setSelected", flag(selected));
    marked = selected;
}

void CRecordingSelectFieldPeer::click() {
    // Unlike toggle, a click can only mark the field: a second click leaves it marked and sends
    // true again.
    marked = true;
    const P<ISelectField> held(field);
    field->setSelected(marked);
}

CRecordingDropListPeer::CRecordingDropListPeer(IDropList* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), list(owner), style(owner->getStyle()) {
    for (std::int32_t i = 0; i < owner->getEntryCount(); ++i) {
        entries.push_back(utf8(owner->getEntry(i)->getText()));
    }
    const std::int32_t wanted = owner->getSelectedIndex();
    // With three entries a wanted index of 2 stays, while 3 or -5 becomes -1, no selection. The
    // result goes back to the owner so that both start with the same index.
    selection = wanted >= 0 && wanted < static_cast<std::int32_t>(entries.size()) ? wanted : -1;
    owner->setSelectedIndex(selection);
    copyEntries(owner->getTextChangeListeners(), textListeners);
}

void CRecordingDropListPeer::itemInserting(std::int32_t index, IDropListItem* item) {
    // Announces the insertion and changes nothing; the entry is added in itemInserted. Removing
    // and clearing are split in two in the same way.
    log("itemInserting", std::to_string(index) + " " + utf8(item->getText()));
}

void CRecordingDropListPeer::itemInserted(std::int32_t index, IDropListItem* item) {
    log("itemInserted", std::to_string(index) + " " + utf8(item->getText()));
    // The index may equal the number of entries, which appends; beyond that the iterator would be
    // invalid.
    entries.insert(entries.begin() + index, utf8(item->getText()));
    // Keeps the same entry selected: with entries a and b and b selected at 1, inserting at 1
    // moves b and the selection to 2. No selection, -1, is below any valid index and stays.
    if (selection >= index) {
        ++selection;
    }
}

void CRecordingDropListPeer::itemRemoving(IDropListItem* item, std::int32_t index) {
    log("itemRemoving", utf8(item->getText()) + " " + std::to_string(index));
}

void CRecordingDropListPeer::itemRemoved(IDropListItem* item, std::int32_t index) {
    log("itemRemoved", utf8(item->getText()) + " " + std::to_string(index));
    // The index must name an existing entry, as erase does not accept the end.
    entries.erase(entries.begin() + index);
    // Removing the selected entry leaves no selection. Removing an earlier one shifts it: with 2
    // selected, removing 0 gives 1, and the same entry stays selected.
    if (selection == index) {
        selection = -1;
    } else if (selection > index) {
        --selection;
    }
}

void CRecordingDropListPeer::itemsClearing() {
    log("itemsClearing");
}

void CRecordingDropListPeer::itemsCleared() {
    log("itemsCleared");
    entries.clear();
    selection = -1;
}

void CRecordingDropListPeer::setSelectedIndex(std::int32_t index) {
    // The log shows the index as asked for, before the range check: with two entries, 5 is logged
    // as 5 but stored and sent to the owner as -1.
    log("setSelectedIndex", std::to_string(index));
    selection = index >= 0 && index < static_cast<std::int32_t>(entries.size()) ? index : -1;
    list->setSelectedIndex(selection);
}

std::int32_t CRecordingDropListPeer::itemChanged(IDropListItem* item) {
    log("itemChanged", utf8(item->getText()));
    const std::int32_t index = list->indexOf(item);
    // The position comes from the owner's list and the text goes into the peer's copy, so an item
    // unknown to the owner, or placed past the end of the copy, gives -1.
    if (index < 0 || index >= static_cast<std::int32_t>(entries.size())) {
        return -1;
    }
    entries[static_cast<std::size_t>(index)] = utf8(item->getText());
    // On success the result is the number of entries, not the index of the changed one.
    return static_cast<std::int32_t>(entries.size());
}

void CRecordingDropListPeer::addTextChangeListenerFrail(IDropListTextChangeListener* listener) {
    log("addTextChangeListenerFrail");
    textListeners.add(listener, false);
}

void CRecordingDropListPeer::addTextChangeListener(IDropListTextChangeListener* listener) {
    log("addTextChangeListener");
    // Here the plain name adds a strong listener and the Frail one a weak one. The edit field peer
    // does the reverse: its plain name is frail and the other is called Strong.
    textListeners.add(listener, true);
}

void CRecordingDropListPeer::removeTextChangeListener(IDropListTextChangeListener* listener) {
    log("removeTextChangeListener");
    textListeners.remove(listener);
}

void CRecordingDropListPeer::choose(std::int32_t index) {
    // The user's choice is taken as given, with no log entry and no range check, so the caller
    // must pass an existing row or -1.
    selection = index;
    const P<IDropList> held(list);
    list->setSelectedIndex(selection);
}

void CRecordingDropListPeer::editText(const String& newText) {
    // Stored before the listeners are told, so one that reads the text back finds the new one.
    text = newText;
    tellListeners<IDropList>(
        *list, textListeners,
        [](IDropListTextChangeListener& listener, IDropList& l) { listener.textChanged(l); });
}

CRecordingTextFieldPeer::CRecordingTextFieldPeer(ITextField* owner, bool wrap,
                                                 const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), wrapped(wrap), alignment(0) {
    const std::int32_t align = owner->getTextAlign();
    // Alignments 1 and 2 are kept and all others become 0; a value of 3, for example, ends as 0.
    // The setter does the same but logs the value it was given.
    alignment = align == 1 || align == 2 ? align : 0;
}

void CRecordingTextFieldPeer::setAlignment(std::int32_t align) {
    log("setAlignment", std::to_string(align));
    alignment = align == 1 || align == 2 ? align : 0;
}

CRecordingEditFieldPeer::CRecordingEditFieldPeer(IEditField* owner, bool lines,
                                                 const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log),
      field(owner),
      multiLine(lines),
      masked(false),
      readOnly(owner->isReadOnly()) {
    auto* const window = interfaceCast<CWindow>(owner);
    // The creation properties are read only after the window has said that it has some. Masking
    // depends on the presence of the "password" entry, whatever its value, and never applies to a
    // field with several lines.
    if (!lines && window && !window->hasNoCreationProperties()) {
        masked = window->getCreationProperties()->contains(String(u"password"));
    }
    // A character of 0 means none was chosen and leaves maskChar at the value it already has.
    if (masked && owner->getPasswordChar() != 0) {
        maskChar = owner->getPasswordChar();
    }
    copyEntries(owner->getTextChangeListeners(), listeners);
}

void CRecordingEditFieldPeer::setReadOnly(bool value) {
    log("setReadOnly", flag(value));
    readOnly = value;
}

void CRecordingEditFieldPeer::addTextChangeListener(IEditFieldTextChangeListener* listener) {
    log("addTextChangeListener");
    listeners.add(listener, false);
}

void CRecordingEditFieldPeer::addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) {
    log("addTextChangeListenerStrong");
    listeners.add(listener, true);
}

bool CRecordingEditFieldPeer::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    log("removeTextChangeListener");
    return listeners.remove(listener);
}

void CRecordingEditFieldPeer::paste() {
    // Only records the call: the text stays the same and no listener is told.
    log("paste");
}

void CRecordingEditFieldPeer::setPasswordChar(char16_t mask) {
    // Logged as its number, so '*' appears as 42. A call on an unmasked field, or one with 0, is
    // logged too but leaves maskChar alone.
    log("setPasswordChar", std::to_string(static_cast<int>(mask)));
    if (masked && mask != 0) {
        maskChar = mask;
    }
}

bool CRecordingEditFieldPeer::type(const String& typed) {
    // A read-only field refuses typing before anything changes, so the text stays and the
    // listeners hear nothing.
    if (readOnly) {
        return false;
    }
    // Typing appends at the end. Going through UTF-8 lets a null text count as empty: null
    // followed by "ab" gives "ab". The text is stored before the listeners are told.
    text = String::fromUTF8Bytes(utf8(text) + utf8(typed));
    tellListeners<IEditField>(
        *field, listeners,
        [](IEditFieldTextChangeListener& listener, IEditField& f) { listener.textChanged(f); });
    return true;
}

void registerRecordingTextControls(CRecordingWindowSystem& system) {
    // The factories keep a plain pointer to the window system, so it must outlive any use of them.
    const P<CTextControlFactories> factories = newObject<CTextControlFactories>(&system);
    for (const char16_t* key :
         {corefactory::kButton, corefactory::kCheckBox, corefactory::kSelectField,
          corefactory::kDropList, corefactory::kTextField, corefactory::kTextArea,
          corefactory::kEditField, corefactory::kEditArea}) {
        system.addCoreWindowFactory(String(key), factories.get());
    }
}

}  // namespace vanto::gui::test
