#include "vanto/gui/LayerLayout.h"

#include <algorithm>

namespace vanto::gui {

P<ILayout> newLayerLayout() {
    return newObject<CLayerLayout>();
}

std::vector<P<ILayoutItem>> CLayerLayout::items() const {
    std::vector<P<ILayoutItem>> result;
    const std::int32_t count = m_client ? m_client->getItemCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        result.push_back(m_client->getItem(i));
    }
    return result;
}

void CLayerLayout::prepare() {
    m_assigned.widthFixed = false;
    m_assigned.heightFixed = false;
    for (const P<ILayoutItem>& item : items()) {
        item->prepareLayout();
    }
}

bool CLayerLayout::doLayout(bool force) {
    bool changed = false;
    for (const P<ILayoutItem>& item : items()) {
        changed = item->layout(force) || changed;
    }
    return changed;
}

void CLayerLayout::reset() {
    m_assigned.widthFixed = false;
    m_assigned.heightFixed = false;
}

void CLayerLayout::setAssignedSize(const SLayoutSize& size) {
    for (const P<ILayoutItem>& item : items()) {
        item->setAssignedSize(size);
    }
    m_assigned = size;
}

SLayoutSize CLayerLayout::getSize(ESizeType type) {
    SLayoutSize result;
    for (const P<ILayoutItem>& item : items()) {
        const SLayoutSize size = item->getSizeOfType(type);
        result.width = std::max(result.width, size.width);
        result.height = std::max(result.height, size.height);
        result.widthFixed = result.widthFixed && size.widthFixed;
        result.heightFixed = result.heightFixed && size.heightFixed;
    }
    return result;
}

bool CLayerLayout::isSizeAdjustable() {
    const std::vector<P<ILayoutItem>> all = items();
    return std::any_of(all.begin(), all.end(),
                       [](const P<ILayoutItem>& item) { return item->isSizeAdjustable(); });
}

void CLayerLayout::adjustSize(CSize& size) {
    const SLayoutSize minimum = getSize(kMinimumSize);
    const std::vector<P<ILayoutItem>> all = items();
    int changes = 0;
    for (std::size_t i = 0; i < all.size();) {
        if (all[i]->isSizeAdjustable()) {
            CSize proposal = size;
            all[i]->adjustSize(proposal);
            if (proposal != size && size.width >= minimum.width && size.height >= minimum.height) {
                size = proposal;
                if (++changes >= kMaxAdjustRounds) {
                    return;
                }
                i = 0;
                continue;
            }
        }
        ++i;
    }
}

void CLayerLayout::place(CPoint origin) {
    for (const P<ILayoutItem>& item : items()) {
        const P<ILayoutParams> params = item->getLayoutParams();
        const double horz = params ? params->getHorzAlign() : 0;
        const double vert = params ? params->getVertAlign() : 0;
        CSize size{m_assigned.width, m_assigned.height};
        if (item->isSizeAdjustable()) {
            item->adjustSize(size);
        }
        const auto x = origin.x + static_cast<std::int32_t>((m_assigned.width - size.width) * horz);
        const auto y =
            origin.y + static_cast<std::int32_t>((m_assigned.height - size.height) * vert);
        item->place(CPoint{x, y});
        item->bringToFront();
    }
}

void CLayerLayout::layoutInRect(const CRect& rect) {
    prepare();
    setAssignedSize(SLayoutSize{rect.width, rect.height, true, true});
    while (doLayout(false)) {
    }
    place(CPoint{rect.x, rect.y});
}

}  // namespace vanto::gui
