#include "vanto/gui/win32/tests/TestPaintedControls.h"

#include "vanto/gui/Draw.h"

#include "vanto/gui/win32/tests/TestControls.h"

namespace vanto::gui::win32::testing {

CTestCanvasWindow::CTestCanvasWindow(ICanvasWindowPainter* painter, bool doubleBuffered)
    : CWindow(nullptr, true, 0, nullptr),
      m_painter(painter, true),
      m_doubleBuffered(doubleBuffered) {}

void CTestCanvasWindow::setDoubleBuffered(bool on) {
    if (on == m_doubleBuffered) {
        return;
    }
    if (m_peer) {
        m_peer->setDoubleBuffered(on);
    }
    m_doubleBuffered = on;
}

void CTestCanvasWindow::setPainter(ICanvasWindowPainter* painter) {
    if (m_peer) {
        m_peer->setPainter(painter);
    }
    m_painter = PFrail<ICanvasWindowPainter>(painter, true);
}

void CTestCanvasWindow::setPainterFrail(ICanvasWindowPainter* painter) {
    if (m_peer) {
        m_peer->setPainterFrail(painter);
    }
    m_painter = PFrail<ICanvasWindowPainter>(painter, false);
}

void CTestCanvasWindow::createCoreWindow() {
    m_peer = factoryOf<ICoreCanvasWindowFactory>(*this, u"vanto.gui.CoreCanvasWindowFactory")
                 ->createCoreCanvasWindow(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestCanvasWindow::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

namespace {

class CFillPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    explicit CFillPainter(CColor colour) : m_colour(colour) {}
    void paint(ICanvasWindow& window, IDraw& draw) override {
        const CSize size = window.getSize();
        draw.setTextColor(m_colour);
        draw.fillRect(CRect{0, 0, size.width, size.height});
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}

private:
    CColor m_colour;
};

}  // namespace

P<ICanvasWindowPainter> newFillPainter(CColor colour) {
    return newObject<CFillPainter>(colour);
}

}  // namespace vanto::gui::win32::testing
