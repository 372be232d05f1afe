#pragma once

#include <cstdint>

#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable window whose whole content a painter draws, directly or through an off-screen
// buffer of the window system's pool. It keeps the painter (held or frail) and the
// double-buffering flag itself and hands each change to its peer first; nothing repaints on
// its own, so a caller that swaps the painter of a visible window invalidates it. A frail
// painter must outlive the window or be replaced before it goes. Mouse, keys, focus, colours
// and layout are CWindow's. A missing factory raises the window system's error, one of
// another kind CCastError, out of realize. GUI thread only.
class CCanvasWindow : public CWindow, public virtual ICanvasWindow {
public:
    CCanvasWindow(IValueList* properties, bool noProperties, std::int32_t flags,
                  IWindowSystem* windowSystem);
    // The same, then added to the parent window (in the group) with the parameters.
    CCanvasWindow(IValueList* properties, bool noProperties, std::int32_t flags,
                  IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                  const P<ILayoutParams>& params);
    ~CCanvasWindow() override;

    void setDoubleBuffered(bool on) override;
    bool isDoubleBuffered() const override { return m_doubleBuffered; }
    void setPainter(ICanvasWindowPainter* painter) override;
    void setPainterFrail(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() const override { return m_painter; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreCanvasWindow> m_peer;
    // Empty and held: a painter set later is held unless set frail.
    PFrail<ICanvasWindowPainter> m_painter{nullptr, true};
    bool m_doubleBuffered = false;
};

}  // namespace vanto::gui
