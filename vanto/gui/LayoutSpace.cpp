#include "vanto/gui/LayoutSpace.h"

#include "vanto/core/Cast.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

CLayoutSpace::CLayoutSpace(std::int32_t width, std::int32_t height, const P<ILayoutParams>& params)
    : m_width(width), m_height(height), m_params(params) {}

CLayoutSpace::CLayoutSpace(const P<IGUISize>& source, const P<ILayoutParams>& params)
    : m_source(source), m_params(params) {}

P<ILayoutItem> newLayoutSpace(std::int32_t width, std::int32_t height) {
    return newObject<CLayoutSpace>(width, height, nullptr);
}

P<ILayoutItem> newLayoutSpaceFromSource(const P<IGUISize>& source) {
    return newObject<CLayoutSpace>(source, nullptr);
}

void CLayoutSpace::setPosition(CPoint position) {
    m_rect.x = position.x;
    m_rect.y = position.y;
}

void CLayoutSpace::setSize(CSize size) {
    m_rect.width = size.width;
    m_rect.height = size.height;
}

void CLayoutSpace::place(CPoint point) {
    m_rect = CRect{point.x, point.y, m_assigned.width, m_assigned.height};
}

SLayoutSize CLayoutSpace::getSizeOfType(ESizeType) {
    if (!m_source) {
        const CSize scaled = scaleSizeToDpi(CSize{m_width, m_height});
        return SLayoutSize{scaled.width, scaled.height, true, true};
    }
    for (P<ILayoutGroup> ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* window = interfaceCast<IWindow>(ancestor.get())) {
            const CSize size = m_source->computeSize(*window);
            return SLayoutSize{size.width, size.height, true, true};
        }
    }
    return SLayoutSize{};
}

P<ILayoutGroup> CLayoutSpace::getParent() const {
    return P<ILayoutGroup>(m_parent);
}

void CLayoutSpace::removeFromParent() {
    if (m_parent) {
        m_parent->removeItem(this);
    }
}

void CLayoutSpace::clearParent(ILayoutGroup* parent) {
    if (m_parent == parent) {
        m_parent = nullptr;
    }
}

}  // namespace vanto::gui
