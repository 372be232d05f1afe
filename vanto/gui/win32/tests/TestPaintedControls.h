#pragma once

#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/WindowImpl.h"

// Small portable owners of the canvas window peers for the peers' tests:
// they keep their state as the portable windows do and make their peer through the factory
// of their type.
namespace vanto::gui::win32::testing {

class CTestCanvasWindow : public CWindow, public virtual ICanvasWindow {
public:
    CTestCanvasWindow(ICanvasWindowPainter* painter, bool doubleBuffered);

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
    PFrail<ICanvasWindowPainter> m_painter;
    bool m_doubleBuffered;
};

// A painter that fills the canvas with one colour.
P<ICanvasWindowPainter> newFillPainter(CColor colour);

}  // namespace vanto::gui::win32::testing
