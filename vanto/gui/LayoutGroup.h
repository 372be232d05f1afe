#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// The plain node of the layout tree: an item with an ordered list of children and,
// optionally, a layout that places them. Without a layout the group passes every layout step
// to its children and leaves them where they are. The group holds its children, its layout
// and its parameters; the parent pointer and the layout's client pointer hold no reference
// and are cleared by removeItem, removeAllItems, setLayout and destruction. CWindow derives
// from it. GUI thread only; getItem outside 0 .. count - 1 raises CInvalidArgError.
class CLayoutGroup : public CObject, public virtual ILayoutGroup, public virtual ILayoutClient {
public:
    CLayoutGroup(ILayoutGroup* parent, const P<ILayout>& layout, const P<ILayoutParams>& params);
    ~CLayoutGroup() override;
    CLayoutGroup(const CLayoutGroup&) = delete;
    CLayoutGroup& operator=(const CLayoutGroup&) = delete;

    void setId(const String& id) override { m_id = id; }
    String getId() const override { return m_id; }
    void setPosition(CPoint position) override;
    CPoint getPosition() override;
    void setSize(CSize size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    void prepareLayout() override;
    bool layout(bool force) override;
    void resetLayout() override;
    void place(CPoint point) override;
    void setAssignedSize(const SLayoutSize& size) override;
    SLayoutSize getAssignedSize() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override;
    void adjustSize(CSize& size) override;
    void relayout() override;
    void bringToFront() override;
    void setLayoutParams(const P<ILayoutParams>& params) override;
    P<ILayoutParams> getLayoutParams() const override;
    P<ILayoutGroup> getParent() const override;
    void removeFromParent() override;
    void setParent(ILayoutGroup* parent) override;
    void clearParent(ILayoutGroup* parent) override;

    void setLayout(const P<ILayout>& layout) override;
    P<ILayout> getLayout() const override;
    P<ILayoutGroup> createGroup(const P<ILayout>& layout, const P<ILayoutParams>& params,
                                ILayoutItem* before) override;
    bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) override;
    void insertItem(const P<ILayoutItem>& item, ILayoutItem* before) override;
    bool removeItem(ILayoutItem* item) override;
    void removeAllItems() override;
    std::int32_t getItemCount() const override;
    P<ILayoutItem> getItem(std::int32_t index) const override;
    P<ILayoutItem> findItem(const String& id, bool recursive) const override;

protected:
    // Hooks between the item's outer geometry and the geometry its layout works in; a window
    // accounts for its native frame here.
    virtual SLayoutSize toLayoutSize(const SLayoutSize& size);
    virtual SLayoutSize fromLayoutSize(const SLayoutSize& size);
    virtual CPoint toLayoutPosition(CPoint point);
    // removeAllItems the first time only.
    virtual void removeAllItemsOnce();

    CRect& rect() { return m_rect; }

private:
    String m_id;
    CRect m_rect;
    SLayoutSize m_assigned;
    ILayoutGroup* m_parent;
    P<ILayout> m_layout;
    P<ILayoutParams> m_params;
    std::vector<P<ILayoutItem>> m_children;
    bool m_childrenRemoved = false;
};

P<ILayoutGroup> newLayoutGroup(ILayoutGroup* parent, const P<ILayout>& layout,
                               const P<ILayoutParams>& params);

}  // namespace vanto::gui
