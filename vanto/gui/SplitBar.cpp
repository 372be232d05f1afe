/*
 * Draws the bar between the panes of a split panel and turns mouse drags on it into moves. The bar
 * keeps neither orientation nor images itself: paint and updateCursor ask the panel each time, and
 * follow hands the wished place to the panel's moveBarTo, which decides how far the bar goes.
 * Orientation 1 means a horizontal bar between an upper and a lower pane, any other value a
 * vertical one.
 */
#include <algorithm>

#include "vanto/gui/Draw.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/InputEvents.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/WindowSystemRegistry.h"

namespace vanto::gui {

namespace {

constexpr CColor kFace = CColor::fromRGB(192, 192, 192);
constexpr CColor kLight = CColor::fromRGB(255, 255, 255);
constexpr CColor kDark = CColor::fromRGB(128, 128, 128);
// The grip's length at most, in pixels.
constexpr std::int32_t kGripLength = 10;
// The window system's cursors for resizing along either axis.
constexpr std::int32_t kWestEastCursor = 4;
constexpr std::int32_t kNorthSouthCursor = 5;

}  // namespace

CSplitPanel::CSplitBar::CSplitBar(CSplitPanel* panel)
    : CCanvasWindow(nullptr, true, 0, nullptr, panel, nullptr, nullptr), m_panel(panel) {
    setDoubleBuffered(true);
    setPainterFrail(this);
    addMouseDragListener(this);
    // Reads the orientation back from the panel, so the panel's own members must be initialised
    // before it creates its bar.
    updateCursor();
}

CSplitPanel::CSplitBar::~CSplitBar() {
    dispose();
}

// Looks for a window system in the bar, then in the panel, then in the registry under "default";
// when none is found the cursor stays as it was.
void CSplitPanel::CSplitBar::updateCursor() {
    P<IWindowSystem> system = getEffectiveWindowSystem();
    if (!system) {
        system = m_panel->getEffectiveWindowSystem();
    }
    if (!system) {
        system = getWindowSystemRegistry()->get(String(u"default"));
    }
    if (system) {
        const std::int32_t kind =
            m_panel->getOrientation() == 1 ? kNorthSouthCursor : kWestEastCursor;
        setMouseCursor(system->getMouseCursor(kind).get());
    }
}

void CSplitPanel::CSplitBar::coreWindowCreated() {
    // Chosen again because the window system found now may be another than the one at
    // construction, or the first one found at all.
    updateCursor();
    CCanvasWindow::coreWindowCreated();
}

void CSplitPanel::CSplitBar::follow(IMouseDragEvent& event) {
    const CPoint start = event.getStartPosition();
    const CPoint now = event.getPosition();
    const CPoint at = getPosition();
    // The pointer's way since the drag began is added to the bar's present place: a bar at 100,
    // grabbed at 3 with the pointer now at 10, asks for 107. Both coordinates are passed, and
    // moveBarTo uses the one along the split.
    m_panel->moveBarTo(CPoint{at.x + now.x - start.x, at.y + now.y - start.y});
}

void CSplitPanel::CSplitBar::paint(ICanvasWindow&, IDraw& draw) {
    const std::int32_t orientation = m_panel->getOrientation();
    const P<IImage> back = m_panel->getBackImage();
    const P<IImage> centre = m_panel->getCenterImage();
    const CRect r = getClientRect();
    // The two images are independent: a back image replaces only the drawn face, a centre image
    // only the grip.
    if (back) {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        m_panel->getBackImageMargins(left, top, right, bottom);
        CImagePainter().drawNinePatchForDpi(draw, r, *back, CRect{left, top, right, bottom});
    } else {
        paintFace(draw, r, orientation);
    }
    if (centre) {
        const CSize size = centre->getSize();
        // An image larger than the bar gets a negative origin and so stays centred: 10 wide on a
        // bar of 6 starts at -2.
        draw.drawImage(CPoint{(r.width - size.width) / 2, (r.height - size.height) / 2}, *centre,
                       nullptr, false);
    } else {
        paintGrip(draw, r, orientation);
    }
}

void CSplitPanel::CSplitBar::paintFace(IDraw& draw, const CRect& r, std::int32_t orientation) {
    CColor own;
    draw.setTextColor(getBackgroundColor(own) ? own : kFace);
    draw.fillRect(r);
    draw.setTextColor(kLight);
    if (orientation == 1) {
        draw.drawLine(CPoint{r.x, r.y}, CPoint{r.x + r.width - 1, r.y});
    } else {
        draw.drawLine(CPoint{r.x, r.y}, CPoint{r.x, r.y + r.height - 1});
    }
    draw.setTextColor(kDark);
    if (orientation == 1) {
        // The dark edge takes the last row inside the rectangle, hence the -1: a height of 6 from
        // 0 puts it on row 5.
        draw.drawLine(CPoint{r.x, r.y + r.height - 1},
                      CPoint{r.x + r.width - 1, r.y + r.height - 1});
    } else {
        draw.drawLine(CPoint{r.x + r.width - 1, r.y},
                      CPoint{r.x + r.width - 1, r.y + r.height - 1});
    }
}

void CSplitPanel::CSplitBar::paintGrip(IDraw& draw, const CRect& r, std::int32_t orientation) {
    if (orientation == 1) {
        // The grip takes half the bar's length but no more than kGripLength: a width of 100 gives
        // n = 10 and s = 45, a width of 12 gives n = 6 and s = 3. The dark line runs one pixel
        // beside the light one.
        const std::int32_t n = std::min(r.width / 2, kGripLength);
        const std::int32_t s = (r.width - n) / 2;
        const std::int32_t y = r.y + r.height / 2;
        draw.setTextColor(kLight);
        draw.drawLine(CPoint{s, y}, CPoint{s + n, y});
        draw.setTextColor(kDark);
        draw.drawLine(CPoint{s, y + 1}, CPoint{s + n, y + 1});
    } else {
        const std::int32_t n = std::min(r.height / 2, kGripLength);
        const std::int32_t s = (r.height - n) / 2;
        const std::int32_t x = r.x + r.width / 2;
        draw.setTextColor(kLight);
        draw.drawLine(CPoint{x, s}, CPoint{x, s + n});
        draw.setTextColor(kDark);
        draw.drawLine(CPoint{x + 1, s}, CPoint{x + 1, s + n});
    }
}

}  // namespace vanto::gui
