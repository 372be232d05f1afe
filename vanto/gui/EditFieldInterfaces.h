#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/gui/TextDisplay.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class IEditField;

// Told of every change of an edit field's text, by the user or by a paste.
class IEditFieldTextChangeListener : public virtual IBase {
public:
    virtual void textChanged(IEditField& field) = 0;
};

// The peer of an edit field: a native single-line edit, masked when the window's "password"
// property is true; it mirrors the field's text-change listeners.
class ICoreEditField : public virtual ICoreTextDisplay {
public:
    virtual void setReadOnly(bool readOnly) = 0;
    // The peer's list only points to the listener.
    virtual void addTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    // The peer's list holds a reference of the listener.
    virtual void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) = 0;
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void paste() = 0;
    // The mask character (a UTF-16 unit, 0: the toolkit's own).
    virtual void setPasswordChar(char16_t mask) = 0;
};
// The peer of an edit area: several lines separated by "\n".
class ICoreEditArea : public virtual ICoreEditField {};

// The portable edit field. Its own listener list is the master copy that a new peer copies.
class IEditField : public virtual ITextDisplay {
public:
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;
    virtual void paste() = 0;
    virtual void addTextChangeListenerFrail(IEditFieldTextChangeListener* listener) = 0;
    // Strong entry.
    virtual void addTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    // The entries registered so far, each with its strong or frail flag.
    virtual P<IFrailEnum> getTextChangeListeners() = 0;
    virtual char16_t getPasswordChar() const = 0;
    virtual void setPasswordChar(char16_t mask) = 0;
};
class IEditArea : public virtual IEditField {};

// Registered as "vanto.gui.CoreEditFieldFactory" and "vanto.gui.CoreEditAreaFactory".
class ICoreEditFieldFactory : public virtual IBase {
public:
    virtual P<ICoreEditField> createCoreEditField(IEditField* owner, IValueList* properties,
                                                  bool noProperties) = 0;
};
class ICoreEditAreaFactory : public virtual IBase {
public:
    virtual P<ICoreEditArea> createCoreEditArea(IEditArea* owner, IValueList* properties,
                                                bool noProperties) = 0;
};

}  // namespace vanto::gui
