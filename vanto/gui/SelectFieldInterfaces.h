#pragma once

#include "vanto/core/CallbackList.h"
#include "vanto/gui/TextDisplay.h"
#include "vanto/gui/WindowSequence.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// The peer of a select field: a radio button that never marks itself. A click marks it and
// tells the owner's setSelected; the program's changes are shown and never reported.
class ICoreSelectField : public virtual ICoreTextDisplay {
public:
    // Changes the mark only when it differs from the last one the peer knows.
    virtual void setSelected(bool selected) = 0;
    // The native mark.
    virtual bool isSelected() = 0;
};

// The portable radio button: one of a group (a window sequence) in which at most one field
// is selected. Its callbacks fire on every change of the selected state. GUI thread only.
class ISelectField : public virtual ITextDisplay {
public:
    using Callbacks = TCallbackList<ISelectField&>;
    // Holds the group; a selected field clears the others of its new group.
    virtual void setGroup(IWindowSequence* group) = 0;
    virtual P<IWindowSequence> getGroup() const = 0;
    // Nothing when equal to the stored state; selecting clears the others of the group first.
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() const = 0;
    virtual Callbacks& getCallbacks() = 0;
};

// Registered as "vanto.gui.CoreSelectFieldFactory".
class ICoreSelectFieldFactory : public virtual IBase {
public:
    virtual P<ICoreSelectField> createCoreSelectField(ISelectField* owner, IValueList* properties,
                                                      bool noProperties) = 0;
};

}  // namespace vanto::gui
