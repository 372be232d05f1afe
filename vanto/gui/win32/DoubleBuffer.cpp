/*
 * Lends its pixels for one paint at a time: begin, painting, then flushTo. The clip, origin and
 * drawing state set by begin are not undone one by one; reset restores the state saved at
 * construction.
 */
#include "vanto/gui/win32/DoubleBuffer.h"

#include <algorithm>

namespace vanto::gui::win32 {

CDoubleBuffer::CDoubleBuffer(CSize size)
    : CDIBDraw(size),
      m_bufferWidth(size.width),
      m_bufferHeight(size.height),
      m_initialState(saveState()) {
    getRGBAImage()->setOpaque(true);
}

void CDoubleBuffer::begin(IDraw& target, CSize fallbackSize) {
    reset();
    CRect area = target.getClipRect();
    if (area.width < 1 || area.height < 1) {
        area = CRect{0, 0, fallbackSize.width, fallbackSize.height};
    }
    area.width = std::min(area.width, m_bufferWidth);
    area.height = std::min(area.height, m_bufferHeight);
    m_area = area;
    // Pushed before the origin moves, so that (0, 0) still means the buffer's corner.
    pushClipRect(CRect{0, 0, area.width, area.height});
    // With an area at (30, 40) the origin becomes (-30, -40), and logical point (30, 40) lands on
    // pixel (0, 0).
    translateOrigin(CPoint{-area.x, -area.y});
    setFont(target.getFont().get());
    setTextColor(target.getTextColor());
    setOpacity(target.getOpacity());
}

void CDoubleBuffer::flushTo(IDraw& target) {
    flush();
    const CRect source{0, 0, m_area.width, m_area.height};
    const P<IImage> image = getImage();
    target.drawImage(CPoint{m_area.x, m_area.y}, *image, &source, false);
}

void CDoubleBuffer::reset() {
    restoreState(m_initialState.get());
    m_area = CRect{0, 0, 0, 0};
    const P<IRGBAImage> image = getRGBAImage();
    image->fill(CColor(0), 1.0);
    image->setOpaque(true);
}

}  // namespace vanto::gui::win32
