#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class ICanvasWindow;
class IDraw;

// Draws the whole content of a canvas window, in the window's client coordinates.
class ICanvasWindowPainter : public virtual IBase {
public:
    virtual void paint(ICanvasWindow& window, IDraw& draw) = 0;
    // Called on a background erase of a window that is not double buffered.
    virtual void paintBackground(ICanvasWindow& window, IDraw& draw) = 0;
};

// What a painter may add: passes around the window's windowless children (1 before and 2
// after them; 0 when there are none).
class ICanvasWindowPainterEx : public virtual IBase {
public:
    virtual void paintPass(ICanvasWindow& window, IDraw& draw, std::int32_t pass) = 0;
};

// The peer of a canvas window: a plain window that the painter draws, with the windowless
// children of the window drawn over it.
class ICoreCanvasWindow : public virtual ICoreWindow {
public:
    virtual void setDoubleBuffered(bool on) = 0;
    // The peer holds the painter (may be empty).
    virtual void setPainter(ICanvasWindowPainter* painter) = 0;
    // The caller keeps the painter alive while it is set.
    virtual void setPainterFrail(ICanvasWindowPainter* painter) = 0;
    virtual PFrail<ICanvasWindowPainter> getPainter() = 0;
};

// The portable window whose content program code draws through a painter. The setters tell
// the peer first, then store; none repaints. GUI thread only.
class ICanvasWindow : public virtual IWindow {
public:
    virtual void setDoubleBuffered(bool on) = 0;
    virtual bool isDoubleBuffered() const = 0;
    virtual void setPainter(ICanvasWindowPainter* painter) = 0;
    virtual void setPainterFrail(ICanvasWindowPainter* painter) = 0;
    virtual PFrail<ICanvasWindowPainter> getPainter() const = 0;
};

// Registered as "vanto.gui.CoreCanvasWindowFactory".
class ICoreCanvasWindowFactory : public virtual IBase {
public:
    virtual P<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* owner,
                                                        IValueList* properties,
                                                        bool noProperties) = 0;
};

}  // namespace vanto::gui
