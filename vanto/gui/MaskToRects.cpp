#include "vanto/gui/MaskToRects.h"

#include <algorithm>

#include "vanto/core/Exception.h"

namespace vanto::gui {
namespace {

enum class LineKind { Empty, Full, Mixed };

// The two passes over a mask. A line is a column (column pass) or a row (row pass) of an
// area; lines of one run are all empty or all full; a mixed line and the lines alike to it go
// to the other pass, which then only meets empty and full lines.
class CMaskScanner {
public:
    CMaskScanner(const std::uint8_t* bytes, std::int32_t width, std::vector<CRect>& out)
        : m_bytes(bytes), m_width(width), m_out(out) {}

    void columnPass(const CRect& area) { pass(area, true); }

private:
    bool isSet(std::int32_t x, std::int32_t y) const {
        return m_bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(x)] != 0;
    }

    // Line i of the area: column area.x + i across the area's rows, or row area.y + i across
    // its columns; its cells are indexed along the line.
    bool cell(const CRect& area, bool columns, std::int32_t line, std::int32_t k) const {
        return columns ? isSet(area.x + line, area.y + k) : isSet(area.x + k, area.y + line);
    }

    LineKind kindOf(const CRect& area, bool columns, std::int32_t line) const {
        const std::int32_t cells = columns ? area.height : area.width;
        std::int32_t set = 0;
        for (std::int32_t k = 0; k < cells; ++k) {
            set += cell(area, columns, line, k) ? 1 : 0;
        }
        return set == 0 ? LineKind::Empty : (set == cells ? LineKind::Full : LineKind::Mixed);
    }

    bool alike(const CRect& area, bool columns, std::int32_t a, std::int32_t b) const {
        const std::int32_t cells = columns ? area.height : area.width;
        for (std::int32_t k = 0; k < cells; ++k) {
            if (cell(area, columns, a, k) != cell(area, columns, b, k)) {
                return false;
            }
        }
        return true;
    }

    // The strip of lines [from, to) of the area as a rectangle.
    static CRect strip(const CRect& area, bool columns, std::int32_t from, std::int32_t to) {
        return columns ? CRect{area.x + from, area.y, to - from, area.height}
                       : CRect{area.x, area.y + from, area.width, to - from};
    }

    void pass(const CRect& area, bool columns) {
        const std::int32_t lines = columns ? area.width : area.height;
        std::int32_t start = 0;
        while (start < lines) {
            const LineKind first = kindOf(area, columns, start);
            if (first == LineKind::Mixed) {
                std::int32_t end = start + 1;
                while (end < lines && alike(area, columns, start, end)) {
                    ++end;
                }
                pass(strip(area, columns, start, end), !columns);
                start = end;
                continue;
            }
            std::int32_t end = start + 1;
            while (end < lines && kindOf(area, columns, end) == first) {
                ++end;
            }
            if (first == LineKind::Full) {
                m_out.push_back(strip(area, columns, start, end));
            }
            start = end;
        }
    }

    const std::uint8_t* m_bytes;
    std::int32_t m_width;
    std::vector<CRect>& m_out;
};

}  // namespace

void CMaskToRects::compute(const IWindowShapeMask& mask) {
    m_rects.clear();
    const CSize size = mask.getMaskSize();
    const std::uint8_t* bytes = mask.getMask();
    if (size.width <= 0 || size.height <= 0 || !bytes) {
        return;
    }
    CMaskScanner(bytes, size.width, m_rects).columnPass({0, 0, size.width, size.height});
    std::sort(m_rects.begin(), m_rects.end(),
              [](const CRect& a, const CRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

CRect CMaskToRects::getRect(std::int32_t index) const {
    if (index < 0 || index >= getCount()) {
        throw CInvalidArgError(String("index"), String("CMaskToRects::getRect"), this);
    }
    return m_rects[static_cast<std::size_t>(index)];
}

}  // namespace vanto::gui
