#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// Puts every item of the client on the same area, each aligned inside it, the later ones
// above the earlier ones. Its size of a type is the largest width and height of its items.
// adjustSize lets adjustable items adjust the proposal in turn; when they keep changing each
// other's proposal the scan stops after kMaxAdjustRounds changes and keeps the last one.
// GUI thread only; nothing is thrown.
class CLayerLayout : public CObject, public virtual ILayout {
public:
    // Enough for any real stack of adjustable items to agree; more means they never will.
    static constexpr int kMaxAdjustRounds = 100;

    void setClient(ILayoutClient* client) override { m_client = client; }
    ILayoutClient* getClient() const override { return m_client; }
    void prepare() override;
    bool doLayout(bool force) override;
    void reset() override;
    void place(CPoint origin) override;
    void setAssignedSize(const SLayoutSize& size) override;
    SLayoutSize getAssignedSize() override { return m_assigned; }
    SLayoutSize getSize(ESizeType type) override;
    bool isSizeAdjustable() override;
    void adjustSize(CSize& size) override;
    void layoutInRect(const CRect& rect) override;

private:
    std::vector<P<ILayoutItem>> items() const;

    ILayoutClient* m_client = nullptr;
    SLayoutSize m_assigned;
};

P<ILayout> newLayerLayout();

}  // namespace vanto::gui
