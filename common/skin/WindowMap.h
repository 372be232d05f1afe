#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinMessage.h"
#include "common/skin/SkinMessageOverride.h"
#include "vanto/core/Ptr.h"

namespace common::skin {

// The hooks through which a skinned window's messages arrive (GTK signal handlers on its
// widget and its parts, or a wx event handler pushed on a window that wx draws). Removing
// them gives the window back its own handling.
class IWindowHooks {
public:
    virtual ~IWindowHooks() = default;
    // Disconnects every hook; the widget still lives.
    virtual void remove() = 0;
};

// The record of one skinned window: the procedure it had before (GTK's or wx's own handling),
// the override and provider its messages go to, its kind, and the hooks that deliver them.
// Made with std::make_shared; it keeps override and provider alive after the traverser that
// made it has gone. GUI thread only.
class CProcMapping {
public:
    CProcMapping(WindowProc previous, std::shared_ptr<ISkinMessageOverride> override,
                 vanto::P<vanto::gui::IBaseSkinProvider> provider, EPainterKind kind);

    WindowProc m_previous;
    std::shared_ptr<ISkinMessageOverride> m_override;
    vanto::P<vanto::gui::IBaseSkinProvider> m_provider;
    EPainterKind m_kind;
    std::unique_ptr<IWindowHooks> m_hooks;
};

// The process-wide map from a skinned window's widget to its record. An entry goes when the
// widget is finalised (so a later widget at the same address is never taken as skinned) or
// when the window is unskinned. GUI thread only, no lock.
class CWindowMap {
public:
    static CWindowMap& instance();

    std::shared_ptr<CProcMapping> find(WindowHandle window) const;
    bool contains(WindowHandle window) const { return m_entries.count(window) != 0; }
    // Enters the record, replacing an earlier one of the window (whose hooks are removed).
    void set(WindowHandle window, std::shared_ptr<CProcMapping> mapping);
    // Removes the window's hooks and its entry; false when it had none.
    bool erase(WindowHandle window);
    std::size_t size() const { return m_entries.size(); }

private:
    CWindowMap() = default;
    static void onWidgetFinalized(void* data, void* widget);

    std::map<WindowHandle, std::shared_ptr<CProcMapping>> m_entries;
};

// The outcome of one message through a skinned window's procedure.
struct SDispatchResult {
    MessageResult result = 0;
    bool handled = false;  // the painter answered; the window's own procedure did not run
};

// The procedure of a skinned window: looks the window up in the map and runs the message
// through its override (set the previous procedure, on-message, the previous procedure unless
// handled, after-message). Raises std::out_of_range for a window that is not in the map,
// except for up-down controls, which answer 0. Override and provider are held for the whole
// call, so a record that is replaced or erased meanwhile stays valid.
SDispatchResult dispatchSkinMessage(WindowHandle window, SSkinMessage& message, EPainterKind kind);
// The same for the window's own kind as the map records it.
SDispatchResult dispatchSkinMessage(WindowHandle window, SSkinMessage& message);

// The first half of the procedure, for messages whose own handling runs outside it (GTK's
// drawing of a widget runs after the hook has returned): previous procedure and on-message;
// the after-message too when the painter handled the message. When it did not, the caller
// lets the control handle the message and then calls finishSkinMessage.
SDispatchResult beginSkinMessage(WindowHandle window, SSkinMessage& message);
// The after-message of a message that beginSkinMessage left unhandled; nothing for a window
// that is no longer in the map.
void finishSkinMessage(WindowHandle window, SSkinMessage& message);

}  // namespace common::skin
