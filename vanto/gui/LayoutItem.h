#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/LayoutTypes.h"

namespace vanto::gui {

class ILayoutGroup;
class ILayoutClient;

// Per-item placement data of a layout. An alignment is the fraction of the free space that
// lies before the item on its axis: 0 left or top, 0.5 centred, 1 right or bottom.
class ILayoutParams : public virtual IBase {
public:
    virtual void setHorzAlign(double align) = 0;
    virtual double getHorzAlign() const = 0;
    virtual void setVertAlign(double align) = 0;
    virtual double getVertAlign() const = 0;
    virtual void setAlign(double horizontal, double vertical) = 0;
};

// A node of the layout tree: what a layout places. Positions are relative to the parent's
// layout origin. A layout pass runs prepareLayout, setAssignedSize, layout until it answers
// false, then place. GUI thread only.
class ILayoutItem : public virtual IBase {
public:
    virtual void setId(const String& id) = 0;
    // The id; empty when none.
    virtual String getId() const = 0;
    virtual void setPosition(CPoint position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(CSize size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    // First step of a layout pass.
    virtual void prepareLayout() = 0;
    // One layout step; true when an assigned size changed.
    virtual bool layout(bool force) = 0;
    // Drops the working data of layouts.
    virtual void resetLayout() = 0;
    // Moves the item to the point with its assigned size and places its content.
    virtual void place(CPoint point) = 0;
    // The size the parent's layout gives the item.
    virtual void setAssignedSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getAssignedSize() = 0;
    // Minimum, preferred or maximum size.
    virtual SLayoutSize getSizeOfType(ESizeType type) = 0;
    // Whether the item adjusts proposed sizes (adjustSize).
    virtual bool isSizeAdjustable() = 0;
    // Adjusts a proposed width and height in place.
    virtual void adjustSize(CSize& size) = 0;
    // A full layout pass inside the item's current rectangle.
    virtual void relayout() = 0;
    // Raises the item to the top of the stacking order.
    virtual void bringToFront() = 0;
    virtual void setLayoutParams(const P<ILayoutParams>& params) = 0;
    virtual P<ILayoutParams> getLayoutParams() const = 0;
    virtual P<ILayoutGroup> getParent() const = 0;
    // Asks the parent to remove this item.
    virtual void removeFromParent() = 0;
    // The parent group; no reference is held.
    virtual void setParent(ILayoutGroup* parent) = 0;
    // Clears the parent only when it is the given group.
    virtual void clearParent(ILayoutGroup* parent) = 0;
};

// What a layout reads its items from.
class ILayoutClient : public virtual IBase {
public:
    virtual std::int32_t getItemCount() const = 0;
    // The item at an index in 0 .. count - 1; CInvalidArgError otherwise.
    virtual P<ILayoutItem> getItem(std::int32_t index) const = 0;
};

// Places the items of one client. Behaviour per layout: CGrowLayout, CLayerLayout.
class ILayout : public virtual IBase {
public:
    // The client; no reference is held.
    virtual void setClient(ILayoutClient* client) = 0;
    virtual ILayoutClient* getClient() const = 0;
    virtual void prepare() = 0;
    virtual bool doLayout(bool force) = 0;
    virtual void reset() = 0;
    virtual void place(CPoint origin) = 0;
    virtual void setAssignedSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getAssignedSize() = 0;
    virtual SLayoutSize getSize(ESizeType type) = 0;
    virtual bool isSizeAdjustable() = 0;
    virtual void adjustSize(CSize& size) = 0;
    // A whole layout pass of the client's items inside the rectangle.
    virtual void layoutInRect(const CRect& rect) = 0;
};

// An item that holds an ordered list of child items and, optionally, a layout.
class ILayoutGroup : public virtual ILayoutItem {
public:
    virtual void setLayout(const P<ILayout>& layout) = 0;
    virtual P<ILayout> getLayout() const = 0;
    // A new plain group with this group as parent, inserted before the given item.
    virtual P<ILayoutGroup> createGroup(const P<ILayout>& layout, const P<ILayoutParams>& params,
                                        ILayoutItem* before) = 0;
    // Removes the group and moves its children to the target (this group when null).
    virtual bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) = 0;
    // Inserts before the given child, at the end when before is null or no child.
    virtual void insertItem(const P<ILayoutItem>& item, ILayoutItem* before) = 0;
    virtual bool removeItem(ILayoutItem* item) = 0;
    virtual void removeAllItems() = 0;
    virtual std::int32_t getItemCount() const = 0;
    // The child at an index in 0 .. count - 1; CInvalidArgError otherwise.
    virtual P<ILayoutItem> getItem(std::int32_t index) const = 0;
    // The first child with the id, then (recursive) the first hit below each child group.
    virtual P<ILayoutItem> findItem(const String& id, bool recursive) const = 0;
};

}  // namespace vanto::gui
