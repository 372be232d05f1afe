#pragma once

#include "vanto/core/FrailArray.h"
#include "vanto/gui/TextDisplay.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class ICheckBox;

// Told of every change of a check box's state, whoever made it; the new state is already
// stored when it is called.
class ICheckBoxStateListener : public virtual IBase {
public:
    virtual void checkBoxStateChanged(ICheckBox& checkBox) = 0;
};

// The peer of a check box: it shows the state the program sets and reports the user's clicks
// to its owner's setChecked. The check box tells its listeners itself, so the peer's listener
// notices are called before the check box changes its own list and may ignore them.
class ICoreCheckBox : public virtual ICoreTextDisplay {
public:
    virtual void setChecked(bool checked) = 0;
    // The native state.
    virtual bool isChecked() = 0;
    virtual void addCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
    virtual void addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) = 0;
    virtual void removeCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
};

// The portable two-state check box. GUI thread only.
class ICheckBox : public virtual ITextDisplay {
public:
    // Nothing when equal to the stored state; otherwise tells the peer, stores the state and
    // tells the listeners, last added first.
    virtual void setChecked(bool checked) = 0;
    // The stored state, never the peer's.
    virtual bool isChecked() const = 0;
    virtual void addCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
    virtual void addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) = 0;
    virtual bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
    virtual P<IFrailEnum> getCheckBoxStateListeners() = 0;
};

// Registered as "vanto.gui.CoreCheckBoxFactory".
class ICoreCheckBoxFactory : public virtual IBase {
public:
    virtual P<ICoreCheckBox> createCoreCheckBox(ICheckBox* owner, IValueList* properties,
                                                bool noProperties) = 0;
};

}  // namespace vanto::gui
