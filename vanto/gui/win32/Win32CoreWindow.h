#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

class wxWindow;

namespace vanto::gui::win32 {

class IWin32MessageHandler;

// The back end's side of a core window: its wx window, the ids of its child controls, the
// pointer-inside state the window system corrects, and the handlers that see every event of
// the window before the core window does.
class IWin32CoreWindow : public virtual IBase {
public:
    // The wx window; null once it was destroyed.
    virtual wxWindow* getHWND() = 0;
    // Ids for child controls: 1001, 1002, ...
    virtual std::int32_t allocateControlId() = 0;
    // Tells the mouse-cross listeners when the state changes.
    virtual void setMouseInside(bool inside) = 0;
    // Handlers are offered every event, the last added first; the first that handles it ends
    // the offer. The plain add keeps a weak entry, the Strong one holds the handler.
    virtual void addMessageHandler(IWin32MessageHandler* handler) = 0;
    virtual void addMessageHandlerStrong(IWin32MessageHandler* handler) = 0;
    virtual bool removeMessageHandler(IWin32MessageHandler* handler) = 0;
    // With deferral, the rect listeners hear of a user's move or resize once, when it ends.
    virtual void setDeferRectNotifications(bool defer) = 0;
    virtual bool getDeferRectNotifications() = 0;
};

}  // namespace vanto::gui::win32
