#pragma once

#include <cstdint>

#include "vanto/gui/TextDisplay.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The base of every portable control whose content is its window text (button, check box,
// select field, drop list, text and edit fields). It adds no state: text, colours, font and
// tool tip are the window's own. Abstract: each subclass makes its own peer. GUI thread only.
class CTextDisplay : public CWindow, public virtual ITextDisplay {
public:
    // The window's arguments, passed on unchanged; no peer is made.
    CTextDisplay(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem)
        : CWindow(properties, noProperties, flags, windowSystem) {}
    ~CTextDisplay() override { dispose(); }
};

}  // namespace vanto::gui
