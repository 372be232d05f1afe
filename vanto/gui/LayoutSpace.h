#pragma once

#include "vanto/core/Object.h"
#include "vanto/gui/GUISize.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// A spacer item: a fixed size given in pixels at 96 DPI and scaled to the screen, or a size
// computed by a size source for the nearest window among its ancestors ((0, 0) when it has
// none). The same size is reported for every size type; it never adjusts sizes and has no
// children. GUI thread only.
class CLayoutSpace : public CObject, public virtual ILayoutItem {
public:
    CLayoutSpace(std::int32_t width, std::int32_t height, const P<ILayoutParams>& params);
    CLayoutSpace(const P<IGUISize>& source, const P<ILayoutParams>& params);

    void setId(const String& id) override { m_id = id; }
    String getId() const override { return m_id; }
    void setPosition(CPoint position) override;
    CPoint getPosition() override { return CPoint{m_rect.x, m_rect.y}; }
    void setSize(CSize size) override;
    CSize getSize() override { return CSize{m_rect.width, m_rect.height}; }
    void setRect(const CRect& rect) override { m_rect = rect; }
    CRect getRect() override { return m_rect; }
    void prepareLayout() override { m_assigned = SLayoutSize{0, 0, false, false}; }
    bool layout(bool) override { return false; }
    void resetLayout() override {}
    void place(CPoint point) override;
    void setAssignedSize(const SLayoutSize& size) override { m_assigned = size; }
    SLayoutSize getAssignedSize() override { return m_assigned; }
    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override { return false; }
    void adjustSize(CSize&) override {}
    void relayout() override {}
    void bringToFront() override {}
    void setLayoutParams(const P<ILayoutParams>& params) override { m_params = params; }
    P<ILayoutParams> getLayoutParams() const override { return m_params; }
    P<ILayoutGroup> getParent() const override;
    void removeFromParent() override;
    void setParent(ILayoutGroup* parent) override { m_parent = parent; }
    void clearParent(ILayoutGroup* parent) override;

private:
    String m_id;
    CRect m_rect;
    P<IGUISize> m_source;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    SLayoutSize m_assigned;
    P<ILayoutParams> m_params;
    ILayoutGroup* m_parent = nullptr;
};

P<ILayoutItem> newLayoutSpace(std::int32_t width, std::int32_t height);
P<ILayoutItem> newLayoutSpaceFromSource(const P<IGUISize>& source);

}  // namespace vanto::gui
