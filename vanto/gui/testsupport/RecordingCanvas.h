#pragma once

#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

// The recording peer of the canvas window: it reads the owner's flag and painter when it is
// made, logs every later change, and paints by calling the painter as the wx peer does.
namespace vanto::gui::test {

class CRecordingCanvasPeer : public CRecordingCoreWindow, public virtual ICoreCanvasWindow {
public:
    CRecordingCanvasPeer(ICanvasWindow* owner, const P<CCallLog>& log);

    void setDoubleBuffered(bool on) override;
    void setPainter(ICanvasWindowPainter* value) override;
    void setPainterFrail(ICanvasWindowPainter* value) override;
    PFrail<ICanvasWindowPainter> getPainter() override { return painter; }

    // A paint message: the painter draws on the surface (nothing without one).
    void paint(IDraw& draw);

    ICanvasWindow* canvas;
    bool doubleBuffered;
    PFrail<ICanvasWindowPainter> painter;
};

// Registers the canvas peer's factory in the window system.
void registerRecordingCanvas(CRecordingWindowSystem& system);

}  // namespace vanto::gui::test
