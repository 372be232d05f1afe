#pragma once

#include "vanto/core/Object.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto::gui {

// The plain layout parameters: the two alignments. GUI thread only.
class CLayoutParams : public CObject, public virtual ILayoutParams {
public:
    CLayoutParams(double horizontal, double vertical) : m_horz(horizontal), m_vert(vertical) {}

    void setHorzAlign(double align) override { m_horz = align; }
    double getHorzAlign() const override { return m_horz; }
    void setVertAlign(double align) override { m_vert = align; }
    double getVertAlign() const override { return m_vert; }
    void setAlign(double horizontal, double vertical) override {
        m_horz = horizontal;
        m_vert = vertical;
    }

private:
    double m_horz;
    double m_vert;
};

P<ILayoutParams> newLayoutParams(double horizontal, double vertical);

}  // namespace vanto::gui
