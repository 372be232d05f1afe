#include "vanto/gui/GrowLayout.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/GrowLayoutParams.h"

namespace vanto::gui {

namespace {

IGrowLayoutParams* growParamsOf(ILayoutItem& item) {
    const P<ILayoutParams> params = item.getLayoutParams();
    return interfaceCast<IGrowLayoutParams>(params.get());
}

}  // namespace

P<ILayout> newGrowLayout(std::int32_t orientation) {
    return newObject<CGrowLayout>(orientation);
}

SLayoutSize CGrowLayout::computeItemSize(ILayoutItem& item, ESizeType type,
                                         std::vector<const ILayoutItem*>& visited) {
    SLayoutSize result = item.getSizeOfType(type);
    const std::int32_t mask = type == kMinimumSize ? 1 : type == kPreferredSize ? 2 : 0;
    const P<IGrowLayoutParams> params(growParamsOf(item));
    if (!params || std::find(visited.begin(), visited.end(), &item) != visited.end()) {
        return result;
    }
    visited.push_back(&item);
    const std::int32_t count = params->getSizeLinkCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const P<IGrowLayoutSizeLink> link = params->getSizeLink(i);
        const P<ILayoutItem> linked = link->getItem();
        if (!(link->getSizeTypes() & mask) || !linked) {
            continue;
        }
        const SLayoutSize other = computeItemSize(*linked, type, visited);
        if (link->getDimensions() & 1) {
            result.width = std::max(result.width, other.width);
            result.widthFixed = result.widthFixed && other.widthFixed;
        }
        if (link->getDimensions() & 2) {
            result.height = std::max(result.height, other.height);
            result.heightFixed = result.heightFixed && other.heightFixed;
        }
    }
    visited.pop_back();
    return result;
}

void CGrowLayout::prepare() {
    invalidateCaches();
    m_entries.clear();
    const std::int32_t count = m_client ? m_client->getItemCount() : 0;
    if (count <= 0) {
        m_valid = false;
        m_forceChildren = true;
        return;
    }
    m_entries.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        m_entries[static_cast<std::size_t>(i)].item = m_client->getItem(i);
    }
    for (SLayoutData& entry : m_entries) {
        entry.item->prepareLayout();
    }
    for (SLayoutData& entry : m_entries) {
        const P<ILayoutParams> params = entry.item->getLayoutParams();
        const auto* grow = interfaceCast<IGrowLayoutParams>(params.get());
        entry.adjustable = entry.item->isSizeAdjustable();
        entry.widthFinal = entry.heightFinal = false;
        entry.crossAlign = entry.horzGrow = entry.vertGrow = 0;
        if (grow) {
            entry.horzGrow = grow->getHorzGrow();
            entry.vertGrow = grow->getVertGrow();
        }
        if (vertical()) {
            entry.crossAlign = params ? params->getHorzAlign() : 0;
            entry.mainGrow = entry.vertGrow;
            entry.crossGrow = entry.horzGrow;
        } else {
            entry.crossAlign = params ? params->getVertAlign() : 0;
            entry.mainGrow = entry.horzGrow;
            entry.crossGrow = entry.vertGrow;
        }
    }
    m_entriesInitialised = false;
    m_valid = false;
    m_forceChildren = true;
}

void CGrowLayout::initialiseEntries() {
    for (SLayoutData& entry : m_entries) {
        std::vector<const ILayoutItem*> visited;
        const SLayoutSize minimum = computeItemSize(*entry.item, kMinimumSize, visited);
        entry.minimum = minimum;
        entry.assigned = SLayoutSize{minimum.width, minimum.height, false, false};
        entry.item->setAssignedSize(entry.assigned);
    }
    m_entriesInitialised = true;
}

bool CGrowLayout::settleEntry(SLayoutData& entry, bool& allWidths, bool& allHeights) {
    bool changed = false;
    SLayoutSize& assigned = entry.assigned;
    SLayoutSize minimum = entry.minimum;
    if (!(minimum.widthFixed && minimum.heightFixed)) {
        std::vector<const ILayoutItem*> visited;
        minimum = computeItemSize(*entry.item, kMinimumSize, visited);
    }
    if (assigned.widthFixed && !minimum.widthFixed) {
        minimum.widthFixed = true;
        changed = true;
    }
    if (assigned.heightFixed && !minimum.heightFixed) {
        minimum.heightFixed = true;
        changed = true;
    }
    entry.minimum = minimum;
    if (!assigned.widthFixed) {
        assigned.width = minimum.width;
    }
    if (!assigned.heightFixed) {
        assigned.height = minimum.height;
    }
    const auto setFinal = [&changed](bool& flag) {
        changed = changed || !flag;
        flag = true;
    };
    if (minimum.widthFixed && entry.horzGrow == 0) {
        setFinal(entry.widthFinal);
    }
    if (minimum.heightFixed && entry.vertGrow == 0) {
        setFinal(entry.heightFinal);
    }
    if (vertical() && minimum.widthFixed) {
        if (entry.horzGrow != 0) {
            assigned.width = std::max(assigned.width, m_assigned.width);
        }
        if (m_assigned.widthFixed) {
            setFinal(entry.widthFinal);
        }
    } else if (!vertical() && minimum.heightFixed) {
        if (entry.vertGrow != 0) {
            assigned.height = std::max(assigned.height, m_assigned.height);
        }
        if (m_assigned.heightFixed) {
            setFinal(entry.heightFinal);
        }
    }
    if (!entry.adjustable || (entry.widthFinal && entry.heightFinal)) {
        if (entry.widthFinal && !assigned.widthFixed) {
            assigned.widthFixed = true;
            changed = true;
        }
        if (entry.heightFinal && !assigned.heightFixed) {
            assigned.heightFixed = true;
            changed = true;
        }
        if (entry.adjustable) {
            CSize size{assigned.width, assigned.height};
            entry.item->adjustSize(size);
            assigned = SLayoutSize{size.width, size.height, true, true};
        }
    }
    allWidths = allWidths && minimum.widthFixed;
    allHeights = allHeights && minimum.heightFixed;
    return changed;
}

bool CGrowLayout::doLayout(bool force) {
    if (!m_entriesInitialised) {
        initialiseEntries();
    }
    if (m_valid) {
        return false;
    }
    bool result = false;
    for (;;) {
        bool changed = false;
        for (SLayoutData& entry : m_entries) {
            changed = entry.item->layout(m_forceChildren || force) || changed;
        }
        bool allWidths = true;
        bool allHeights = true;
        for (SLayoutData& entry : m_entries) {
            if (entry.assigned.widthFixed && entry.assigned.heightFixed) {
                continue;
            }
            changed = settleEntry(entry, allWidths, allHeights) || changed;
        }
        if ((!vertical() && allWidths) || (vertical() && allHeights)) {
            // Adjustable items may keep shrinking each other's proposals; the rounds are
            // bounded and the last proposal stays.
            constexpr int kMaxAdjustRounds = 64;
            int round = 0;
            do {
                changed = distribute() || changed;
            } while (adjustItems() && ++round < kMaxAdjustRounds);
            for (SLayoutData& entry : m_entries) {
                const bool final = vertical() ? entry.heightFinal : entry.widthFinal;
                bool& fixed = vertical() ? entry.assigned.heightFixed : entry.assigned.widthFixed;
                if (final && !fixed) {
                    fixed = true;
                    changed = true;
                }
            }
        }
        m_valid = true;
        for (SLayoutData& entry : m_entries) {
            entry.item->setAssignedSize(entry.assigned);
            if (!(entry.assigned.widthFixed && entry.assigned.heightFixed)) {
                m_valid = false;
            }
        }
        if (changed) {
            result = true;
            m_forceChildren = true;
            continue;
        }
        if (!force && !m_valid && !result && m_forceChildren) {
            m_forceChildren = false;
            continue;
        }
        invalidateCaches();
        return result;
    }
}

void CGrowLayout::reset() {
    for (SLayoutData& entry : m_entries) {
        entry.item->resetLayout();
    }
    m_entries.clear();
    invalidateCaches();
}

void CGrowLayout::layoutInRect(const CRect& rect) {
    prepare();
    setAssignedSize(SLayoutSize{rect.width, rect.height, true, true});
    while (doLayout(false)) {
    }
    place(CPoint{rect.x, rect.y});
}

void CGrowLayout::place(CPoint origin) {
    std::int32_t x = origin.x;
    std::int32_t y = origin.y;
    for (SLayoutData& entry : m_entries) {
        if (vertical()) {
            const auto offset = static_cast<std::int32_t>(
                (m_assigned.width - entry.assigned.width) * entry.crossAlign);
            entry.item->place(CPoint{origin.x + offset, y});
            y += entry.assigned.height;
        } else {
            const auto offset = static_cast<std::int32_t>(
                (m_assigned.height - entry.assigned.height) * entry.crossAlign);
            entry.item->place(CPoint{x, origin.y + offset});
            x += entry.assigned.width;
        }
    }
    m_entries.clear();
    invalidateCaches();
}

SLayoutSize CGrowLayout::getSize(ESizeType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index < m_cache.size() && m_cacheValid[index]) {
        return m_cache[index];
    }
    SLayoutSize result;
    for (SLayoutData& entry : m_entries) {
        std::vector<const ILayoutItem*> visited;
        const SLayoutSize size = computeItemSize(*entry.item, type, visited);
        if (vertical()) {
            result.height += size.height;
            result.width = std::max(result.width, size.width);
        } else {
            result.width += size.width;
            result.height = std::max(result.height, size.height);
        }
        result.widthFixed = result.widthFixed && size.widthFixed;
        result.heightFixed = result.heightFixed && size.heightFixed;
    }
    if (index < m_cache.size() && !m_entries.empty()) {
        m_cache[index] = result;
        m_cacheValid[index] = true;
    }
    return result;
}

}  // namespace vanto::gui
