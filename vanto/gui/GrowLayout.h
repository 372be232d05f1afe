#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// Stacks the client's items in one direction (orientation 0 top to bottom, 1 left to right),
// gives each at least its minimum size (size links included) and shares the remaining length
// of the stacking axis among the items by their grow factors, the largest factor first; on the
// other axis an item keeps its own size, is stretched to the layout's when it grows on that
// axis, and is aligned by its alignment. Sizes by type are cached between passes. The layout
// holds its items only between prepare and place. GUI thread only; nothing is thrown.
class CGrowLayout : public CObject, public virtual ILayout {
public:
    explicit CGrowLayout(std::int32_t orientation) : m_orientation(orientation) {}

    void setClient(ILayoutClient* client) override { m_client = client; }
    ILayoutClient* getClient() const override { return m_client; }
    void prepare() override;
    bool doLayout(bool force) override;
    void reset() override;
    void place(CPoint origin) override;
    void setAssignedSize(const SLayoutSize& size) override { m_assigned = size; }
    SLayoutSize getAssignedSize() override { return m_assigned; }
    SLayoutSize getSize(ESizeType type) override;
    bool isSizeAdjustable() override { return false; }
    void adjustSize(CSize&) override {}
    void layoutInRect(const CRect& rect) override;

    // The item's size of a type with its size links: the largest of the linked items' sizes
    // in the linked dimensions (minimum and preferred only); visited stops rings.
    static SLayoutSize computeItemSize(ILayoutItem& item, ESizeType type,
                                       std::vector<const ILayoutItem*>& visited);

private:
    struct SLayoutData {
        P<ILayoutItem> item;
        SLayoutSize assigned;
        SLayoutSize minimum;
        bool adjustable = false;
        std::int32_t work = 0;
        double horzGrow = 0;
        double vertGrow = 0;
        double mainGrow = 0;
        double crossGrow = 0;
        double crossAlign = 0;
        bool widthFinal = false;
        bool heightFinal = false;
    };

    bool vertical() const { return m_orientation == 0; }
    void invalidateCaches() { m_cacheValid.fill(false); }
    void initialiseEntries();
    // One pass over the entries (settling minimum sizes and the cross axis); true on change.
    bool settleEntry(SLayoutData& entry, bool& allWidths, bool& allHeights);
    // Shares the free length of the main axis; true when a final flag was set.
    bool distribute();
    // Lets adjustable final items adjust their size; true on change.
    bool adjustItems();

    std::int32_t m_orientation;
    ILayoutClient* m_client = nullptr;
    std::vector<SLayoutData> m_entries;
    bool m_valid = false;
    bool m_forceChildren = false;
    SLayoutSize m_assigned;
    bool m_entriesInitialised = false;
    std::array<SLayoutSize, 3> m_cache{};
    std::array<bool, 3> m_cacheValid{};
};

P<ILayout> newGrowLayout(std::int32_t orientation);

}  // namespace vanto::gui
