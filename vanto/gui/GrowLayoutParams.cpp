#include "vanto/gui/GrowLayoutParams.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"

namespace vanto::gui {

CGrowLayoutParams::CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign,
                                     double vertAlign)
    : m_horzAlign(horzAlign), m_vertAlign(vertAlign), m_horzGrow(horzGrow), m_vertGrow(vertGrow) {}

CGrowLayoutParams::CGrowLayoutParams(const ILayoutParams& from)
    : CGrowLayoutParams(0, 0, from.getHorzAlign(), from.getVertAlign()) {}

void CGrowLayoutParams::setAlign(double horizontal, double vertical) {
    m_horzAlign = horizontal;
    m_vertAlign = vertical;
}

void CGrowLayoutParams::setGrow(double horizontal, double vertical) {
    m_horzGrow = horizontal;
    m_vertGrow = vertical;
}

void CGrowLayoutParams::addSizeLink(const P<IGrowLayoutSizeLink>& link) {
    m_links.push_back(link);
}

bool CGrowLayoutParams::removeSizeLink(IGrowLayoutSizeLink* link) {
    const auto found = std::find(m_links.begin(), m_links.end(), link);
    if (found == m_links.end()) {
        return false;
    }
    m_links.erase(found);
    return true;
}

void CGrowLayoutParams::removeSizeLinksTo(ILayoutItem* item) {
    std::erase_if(m_links, [item](const P<IGrowLayoutSizeLink>& link) {
        return link->getItem().get() == item;
    });
}

void CGrowLayoutParams::removeAllSizeLinks() {
    m_links.clear();
}

std::int32_t CGrowLayoutParams::getSizeLinkCount() const {
    return static_cast<std::int32_t>(m_links.size());
}

P<IGrowLayoutSizeLink> CGrowLayoutParams::getSizeLink(std::int32_t index) const {
    if (index < 0 || index >= getSizeLinkCount()) {
        throw CInvalidArgError(String(u"index"), String(u"CGrowLayoutParams::getSizeLink"), this);
    }
    return m_links[static_cast<std::size_t>(index)];
}

P<IGrowLayoutParams> newGrowLayoutParams() {
    return newObject<CGrowLayoutParams>(0, 0, 0, 0);
}

P<IGrowLayoutParams> newGrowLayoutParamsFrom(const ILayoutParams& from) {
    return newObject<CGrowLayoutParams>(from);
}

CGrowLayoutSizeLink::CGrowLayoutSizeLink(ILayoutItem* item, std::int32_t dimensions,
                                         std::int32_t sizeTypes, bool holdsReference)
    : m_item(item),
      m_holdsReference(holdsReference && item),
      m_dimensions(dimensions),
      m_sizeTypes(sizeTypes) {
    if (m_holdsReference) {
        m_item->addRef();
    }
}

CGrowLayoutSizeLink::~CGrowLayoutSizeLink() {
    if (m_holdsReference) {
        m_item->release();
    }
}

P<IGrowLayoutSizeLink> newGrowLayoutSizeLink(ILayoutItem* item, std::int32_t dimensions,
                                             std::int32_t sizeTypes) {
    return newObject<CGrowLayoutSizeLink>(item, dimensions, sizeTypes, false);
}

void linkItemSizes(const std::vector<P<ILayoutItem>>& items, std::int32_t dimensions,
                   std::int32_t sizeTypes) {
    const std::size_t n = items.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const P<ILayoutItem>& item = items[i];
        const P<ILayoutParams> params = item->getLayoutParams();
        P<IGrowLayoutParams> grow(interfaceCast<IGrowLayoutParams>(params.get()));
        if (!grow) {
            grow = params ? newGrowLayoutParamsFrom(*params) : newGrowLayoutParams();
            item->setLayoutParams(grow);
        }
        grow->addSizeLink(newGrowLayoutSizeLink(items[(i + 1) % n].get(), dimensions, sizeTypes));
    }
}

}  // namespace vanto::gui
