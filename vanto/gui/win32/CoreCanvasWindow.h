#pragma once

#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/VirtualWindowParent.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxDC;

namespace vanto::gui::win32 {

// The peer of a portable canvas window: a plain wx window whose content the painter draws,
// with the window's windowless children (a CVirtualWindowParent, handed out as the window's
// IVirtualWindowParent extension) painted over it and given the window's first key presses.
// Double buffered, it paints through a back buffer of the window system's pool. Without a
// painter and children it fills itself with its own background colour, or leaves the
// toolkit's background. The owner is not held: it owns the peer. GUI thread only;
// CCastError when the owner's parent has no core window of this back end.
class CCoreCanvasWindow : public CCoreWindow, public virtual ICoreCanvasWindow {
public:
    static P<CCoreCanvasWindow> create(ICanvasWindow* owner, IWin32WindowSystem* windowSystem);

    CCoreCanvasWindow(ICanvasWindow* owner, IWin32WindowSystem* windowSystem, wxWindow* window);
    ~CCoreCanvasWindow() override;

    void setDoubleBuffered(bool on) override { m_doubleBuffered = on; }
    void setPainter(ICanvasWindowPainter* painter) override;
    void setPainterFrail(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() override { return m_painter; }
    P<IBase> getExtension(const std::type_info& type) override;

    bool isDoubleBuffered() const { return m_doubleBuffered; }
    bool hasExtendedPainter() const { return static_cast<bool>(m_painterEx); }
    // Paints the canvas onto the device context of a paint event.
    void paint(wxDC& dc);

protected:
    bool dispatchMessage(wxEvent& event) override;
    bool onEraseBackground(wxDC& dc) override;
    bool onKey(std::int32_t virtualKey, bool down, std::int32_t repeatCount,
               bool shiftDown) override;

private:
    void usePainter(ICanvasWindowPainter* painter, bool held);

    ICanvasWindow* m_owner;
    PFrail<ICanvasWindowPainter> m_painter;
    PFrail<ICanvasWindowPainterEx> m_painterEx;
    P<CVirtualWindowParent> m_children;
    bool m_doubleBuffered;
};

}  // namespace vanto::gui::win32
