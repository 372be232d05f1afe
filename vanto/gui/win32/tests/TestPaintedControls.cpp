/*
 * Canvas windows whose content comes from a given painter, and a painter that covers all of a
 * canvas with a single colour.
 */
#include "vanto/gui/win32/tests/TestPaintedControls.h"

#include "vanto/gui/Draw.h"

namespace vanto::gui::win32::testing {

P<CCanvasWindow> newTestCanvas(ICanvasWindowPainter* painter, bool doubleBuffered) {
    const P<CCanvasWindow> canvas = newObject<CCanvasWindow>(nullptr, true, 0, nullptr);
    canvas->setPainter(painter);
    canvas->setDoubleBuffered(doubleBuffered);
    return canvas;
}

namespace {

class CFillPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    explicit CFillPainter(CColor colour) : m_colour(colour) {}
    void paint(ICanvasWindow& window, IDraw& draw) override {
        // Asked for at each paint, so a resized canvas is filled to its new edges.
        const CSize size = window.getSize();
        // fillRect is given no colour of its own and uses this one.
        draw.setTextColor(m_colour);
        draw.fillRect(CRect{0, 0, size.width, size.height});
    }
    // Nothing to do, since paint covers the whole area.
    void paintBackground(ICanvasWindow&, IDraw&) override {}

private:
    CColor m_colour;
};

}  // namespace

P<ICanvasWindowPainter> newFillPainter(CColor colour) {
    return newObject<CFillPainter>(colour);
}

}  // namespace vanto::gui::win32::testing
