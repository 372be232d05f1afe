#pragma once

#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/ImageDisplayInterfaces.h"
#include "vanto/gui/WindowImpl.h"

// Small portable owners of the canvas window and image display peers for the peers' tests:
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

class CTestImageDisplay : public CWindow, public virtual IImageDisplay {
public:
    CTestImageDisplay(IImage* image, bool scaleToFit, bool resizable);

    void setImage(IImage* image) override;
    P<IImage> getImage() const override { return m_image; }
    void setScaleToFit(bool scale) override;
    bool isScaleToFit() const override { return m_scale; }
    void setResizable(bool resizable) override;
    bool isResizable() const override { return m_resizable; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreImageDisplay> m_peer;
    P<IImage> m_image;
    bool m_scale;
    bool m_resizable;
};

// A painter that fills the canvas with one colour.
P<ICanvasWindowPainter> newFillPainter(CColor colour);

}  // namespace vanto::gui::win32::testing
