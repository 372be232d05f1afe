#pragma once

#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/ObjectDestructListener.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

// A ring of windows, such as the select fields of one select group.
class IWindowSequence : public virtual IBase {
public:
    virtual P<IWindow> getFirst() const = 0;
    // The window after the first occurrence of the given one (after the last the first);
    // empty when the window is not in the sequence.
    virtual P<IWindow> getNext(IWindow* window) const = 0;
    // The window before it (before the first the last); empty when absent.
    virtual P<IWindow> getPrevious(IWindow* window) const = 0;
    virtual bool contains(IWindow* window) const = 0;
};

// The ring refers to its windows without holding them; each window holds the ring as a
// destruct listener and leaves it when it is destroyed. Objects that are not windows raise
// CCastError. GUI thread only.
class CCycleWindowSequence : public CObject,
                             public virtual IWindowSequence,
                             public virtual IObjectDestructListener {
public:
    // Appends each window of the enumeration and registers with it.
    void addWindows(IEnum& windows);

    P<IWindow> getFirst() const override;
    P<IWindow> getNext(IWindow* window) const override;
    P<IWindow> getPrevious(IWindow* window) const override;
    bool contains(IWindow* window) const override;
    void onObjectDestruct(IBase* object) override;

private:
    std::vector<IWindow*> m_windows;
};

}  // namespace vanto::gui
