#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// A link from one item of a grow layout to another: the item reports at least the linked
// item's size in the linked dimensions for the linked size types.
class IGrowLayoutSizeLink : public virtual IBase {
public:
    // Bit 0 minimum sizes, bit 1 preferred sizes; maximum sizes are never linked.
    virtual std::int32_t getSizeTypes() const = 0;
    // Bit 0 width, bit 1 height.
    virtual std::int32_t getDimensions() const = 0;
    virtual P<ILayoutItem> getItem() const = 0;
};

// Layout parameters of the grow layout: alignments, grow factors (non-negative weights, 0
// never grows) and size links.
class IGrowLayoutParams : public virtual ILayoutParams {
public:
    virtual void setHorzGrow(double grow) = 0;
    virtual double getHorzGrow() const = 0;
    virtual void setVertGrow(double grow) = 0;
    virtual double getVertGrow() const = 0;
    virtual void setGrow(double horizontal, double vertical) = 0;
    // Appends a link.
    virtual void addSizeLink(const P<IGrowLayoutSizeLink>& link) = 0;
    // False when the link is not there.
    virtual bool removeSizeLink(IGrowLayoutSizeLink* link) = 0;
    // Removes every link whose item is the given item.
    virtual void removeSizeLinksTo(ILayoutItem* item) = 0;
    virtual void removeAllSizeLinks() = 0;
    virtual std::int32_t getSizeLinkCount() const = 0;
    // The link at an index in 0 .. count - 1; CInvalidArgError otherwise.
    virtual P<IGrowLayoutSizeLink> getSizeLink(std::int32_t index) const = 0;
};

// The grow layout's parameters. GUI thread only.
class CGrowLayoutParams : public CObject, public virtual IGrowLayoutParams {
public:
    CGrowLayoutParams(double horzGrow, double vertGrow, double horzAlign, double vertAlign);
    // The alignments of the given parameters, grow factors 0, no links.
    explicit CGrowLayoutParams(const ILayoutParams& from);

    void setHorzAlign(double align) override { m_horzAlign = align; }
    double getHorzAlign() const override { return m_horzAlign; }
    void setVertAlign(double align) override { m_vertAlign = align; }
    double getVertAlign() const override { return m_vertAlign; }
    void setAlign(double horizontal, double vertical) override;
    void setHorzGrow(double grow) override { m_horzGrow = grow; }
    double getHorzGrow() const override { return m_horzGrow; }
    void setVertGrow(double grow) override { m_vertGrow = grow; }
    double getVertGrow() const override { return m_vertGrow; }
    void setGrow(double horizontal, double vertical) override;
    void addSizeLink(const P<IGrowLayoutSizeLink>& link) override;
    bool removeSizeLink(IGrowLayoutSizeLink* link) override;
    void removeSizeLinksTo(ILayoutItem* item) override;
    void removeAllSizeLinks() override;
    std::int32_t getSizeLinkCount() const override;
    P<IGrowLayoutSizeLink> getSizeLink(std::int32_t index) const override;

private:
    double m_horzAlign;
    double m_vertAlign;
    double m_horzGrow;
    double m_vertGrow;
    std::vector<P<IGrowLayoutSizeLink>> m_links;
};

P<IGrowLayoutParams> newGrowLayoutParams();
P<IGrowLayoutParams> newGrowLayoutParamsFrom(const ILayoutParams& from);

// A size link to an item. With holdsReference the link keeps the item alive; otherwise it
// only points to it (two items linked to each other must not keep each other alive).
// Immutable.
class CGrowLayoutSizeLink : public CObject, public virtual IGrowLayoutSizeLink {
public:
    CGrowLayoutSizeLink(ILayoutItem* item, std::int32_t dimensions, std::int32_t sizeTypes,
                        bool holdsReference);
    ~CGrowLayoutSizeLink() override;
    CGrowLayoutSizeLink(const CGrowLayoutSizeLink&) = delete;
    CGrowLayoutSizeLink& operator=(const CGrowLayoutSizeLink&) = delete;

    std::int32_t getSizeTypes() const override { return m_sizeTypes; }
    std::int32_t getDimensions() const override { return m_dimensions; }
    P<ILayoutItem> getItem() const override { return P<ILayoutItem>(m_item); }

private:
    ILayoutItem* m_item;
    bool m_holdsReference;
    std::int32_t m_dimensions;
    std::int32_t m_sizeTypes;
};

// A link that holds no reference to the item.
P<IGrowLayoutSizeLink> newGrowLayoutSizeLink(ILayoutItem* item, std::int32_t dimensions,
                                             std::int32_t sizeTypes);

// Links the items in a ring (each to the next, the last to the first) with the dimensions and
// size types; items without grow parameters get them first. Fewer than two items: nothing.
void linkItemSizes(const std::vector<P<ILayoutItem>>& items, std::int32_t dimensions,
                   std::int32_t sizeTypes);

}  // namespace vanto::gui
