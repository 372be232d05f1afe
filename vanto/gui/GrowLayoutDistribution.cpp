#include <algorithm>
#include <cmath>

#include "vanto/gui/GrowLayout.h"

namespace vanto::gui {

bool CGrowLayout::distribute() {
    std::vector<SLayoutData*> growing;
    std::int64_t fixedSum = 0;
    for (SLayoutData& entry : m_entries) {
        const bool final = vertical() ? entry.heightFinal : entry.widthFinal;
        if (final) {
            entry.work = vertical() ? entry.assigned.height : entry.assigned.width;
        } else {
            entry.work = vertical() ? entry.minimum.height : entry.minimum.width;
            if (entry.mainGrow > 0) {
                // Largest factor first; equal factors keep their order.
                const auto at = std::find_if(
                    growing.begin(), growing.end(),
                    [&entry](const SLayoutData* e) { return e->mainGrow < entry.mainGrow; });
                growing.insert(at, &entry);
            }
        }
        fixedSum += entry.work;
    }
    double total = 0;
    for (const SLayoutData* entry : growing) {
        total += entry->mainGrow;
    }
    const std::int64_t free = (vertical() ? m_assigned.height : m_assigned.width) - fixedSum;
    if (total > 0 && free > 0) {
        std::int64_t shared = 0;
        for (SLayoutData* entry : growing) {
            const auto share =
                static_cast<std::int64_t>(std::trunc(entry->mainGrow / total * free));
            entry->work += static_cast<std::int32_t>(share);
            shared += share;
        }
        for (std::int64_t rest = free - shared; rest > 0;) {
            for (SLayoutData* entry : growing) {
                if (rest == 0) {
                    break;
                }
                ++entry->work;
                --rest;
            }
        }
    }
    bool changed = false;
    const bool mainFixed = vertical() ? m_assigned.heightFixed : m_assigned.widthFixed;
    for (SLayoutData* entry : growing) {
        (vertical() ? entry->assigned.height : entry->assigned.width) = entry->work;
        if (mainFixed) {
            bool& final = vertical() ? entry->heightFinal : entry->widthFinal;
            changed = changed || !final;
            final = true;
        }
    }
    return changed;
}

bool CGrowLayout::adjustItems() {
    bool changed = false;
    for (SLayoutData& entry : m_entries) {
        if (!entry.adjustable || !entry.widthFinal || !entry.heightFinal) {
            continue;
        }
        const CSize assigned{entry.assigned.width, entry.assigned.height};
        CSize size = assigned;
        entry.item->adjustSize(size);
        if (size != assigned) {
            // The adjustment may only shrink; the cross axis keeps its value where the layout's
            // size is fixed on it.
            size.width = std::min(size.width, assigned.width);
            size.height = std::min(size.height, assigned.height);
            if (vertical() && m_assigned.widthFixed) {
                size.width = assigned.width;
            } else if (!vertical() && m_assigned.heightFixed) {
                size.height = assigned.height;
            }
            changed = changed || size != assigned;
        }
        entry.assigned = SLayoutSize{size.width, size.height, true, true};
    }
    return changed;
}

}  // namespace vanto::gui
