#pragma once

#include <memory>

#include "kelvad/startmenu/WindowPort.h"

namespace diraredezu4 {

// A menu window on wx: a child wxWindow of the parent, hidden until shown, that paints only
// through its menu (no background erase; the menu draws every pixel off-screen and copies it
// once) and reports pointer moves, left button presses and releases, cursor questions and its
// window timers. It does not report the pointer leaving: the menus notice that themselves.
// When the parent destroys the wx window first, the port notices and later calls do nothing.
std::unique_ptr<IWindowPort> createWxWindowPort(const SWindowParams& params,
                                                IWindowMessageSink& sink);

}  // namespace diraredezu4
