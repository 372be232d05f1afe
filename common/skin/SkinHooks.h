#pragma once

#include <memory>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinMessage.h"
#include "common/skin/SkinMessageOverride.h"
#include "vanto/core/Ptr.h"

class wxWindow;

namespace common::skin {

// Skins a window by hooks on its GTK widget: the draw signal is the paint (the painter draws
// into a wx DC over the widget's cairo context; a paint it does not handle is GTK's own),
// crossing, button, motion, scroll, focus, size and state-flag signals are the messages that
// change hot, pressed, enabled and focus state. parts are widgets inside the control whose
// input and state changes count as the control's own (the button of a combo box). The record
// goes into the window map (replacing an earlier one); owner, when given, is the wx window
// whose handle the widget is. Every hook catches what a painter raises, logs it and lets GTK
// draw the control itself. GUI thread only.
void installGtkSkinHooks(WindowHandle window, EPainterKind kind,
                         std::shared_ptr<ISkinMessageOverride> override,
                         vanto::P<vanto::gui::IBaseSkinProvider> provider,
                         wxWindow* owner = nullptr);

// Skins a window that wx draws itself (wx's generic list and tree controls, their headers, the
// status bar) by a wx event handler pushed on it: paint, erase, mouse, focus and size events
// become the messages; what the painter does not handle goes on to the window's own handlers.
// The handler is popped when the window is unskinned or destroyed.
void installWxSkinHooks(wxWindow& drawn, EPainterKind kind,
                        std::shared_ptr<ISkinMessageOverride> override,
                        vanto::P<vanto::gui::IBaseSkinProvider> provider);

// Draws a menu item through the painter of owner (a window skinned as a menu owner) from
// now on, as long as owner stays skinned; data is the wx menu item (or null).
void hookMenuItem(WindowHandle owner, GtkWidget* item, void* data);

// GTK's own handling of a message: draws the widget for a paint, nothing else (the signal then
// goes on to GTK). The previous procedure of every GTK-hooked window.
MessageResult gtkOwnWindowProc(WindowHandle window, SSkinMessage& message);
// wx's own handling: the event goes on to the window's own handlers.
MessageResult wxOwnWindowProc(WindowHandle window, SSkinMessage& message);

// Logs an error that a hook caught.
void logHookError(const char* where, const char* what);

}  // namespace common::skin
