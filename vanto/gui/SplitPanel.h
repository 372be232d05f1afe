#pragma once

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/SplitPanelInterfaces.h"
#include "vanto/gui/WindowListeners.h"

namespace vanto::gui {

// The portable split panel: a canvas window holding the first pane, the second pane and the
// bar between them (all three canvas windows made with it, in this order, positioned in the
// panel's coordinates). The panes are plain canvas windows for the program to fill; the bar
// paints itself and follows mouse drags. Its own peer is the canvas window's. The pane
// minimums are read once per layout invalidation (again for a pane whose minimum was not
// settled). In proportional mode the position is the first pane's share of the room beside
// the bar, so that a dragged bar stays under the pointer; with no room left the stored share
// is kept. GUI thread only.
class CSplitPanel : public CCanvasWindow, public virtual ISplitPanel {
public:
    CSplitPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                IWindowSystem* windowSystem);
    // The same, then added to the parent window (in the group) with the parameters.
    CSplitPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                const P<ILayoutParams>& params);
    ~CSplitPanel() override;

    void setOrientation(std::int32_t orientation) override;
    std::int32_t getOrientation() const override { return m_orientation; }
    void setPositionMode(std::int32_t mode) override { m_positionMode = mode; }
    std::int32_t getPositionMode() const override { return m_positionMode; }
    void setSplitPosition(double position) override {
        m_splitPosition = position;
        m_requestedPosition = position;
    }
    double getSplitPosition() const override { return m_splitPosition; }
    void setBarSize(std::int32_t size) override { m_barSize = size; }
    std::int32_t getBarSize() const override { return m_barSize; }
    void setBackImage(IImage* image) override { m_backImage = image; }
    P<IImage> getBackImage() const override { return m_backImage; }
    void setBackImageMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom) override;
    void getBackImageMargins(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                             std::int32_t& bottom) const override;
    void setCenterImage(IImage* image) override { m_centerImage = image; }
    P<IImage> getCenterImage() const override { return m_centerImage; }
    P<IWindow> getFirstPane() const override { return m_firstPane; }
    P<IWindow> getSecondPane() const override { return m_secondPane; }
    Callbacks& getCallbacks() override { return m_callbacks; }

    // Puts the bar's leading edge at the point (panel coordinates) along the split axis, as
    // far as the panel allows; when that changes the split position: stores it, fires the
    // callbacks, lays the panel out again and repaints it at once.
    void moveBarTo(CPoint point);

    void resetLayout() override;
    bool layout(bool force) override;
    void place(CPoint point) override;
    SLayoutSize getSizeOfType(ESizeType type) override;

    class CSplitBar;

private:
    void makeChildren();
    // The pane minimums: read when not valid; with reread, again for a pane whose stored
    // minimum is not settled.
    void readMinimums(bool reread);
    // The length along the split axis.
    std::int32_t along(const SLayoutSize& size) const;

    std::int32_t m_orientation = 0;
    std::int32_t m_positionMode = proportional;
    // The position as last laid out (pane minimums applied), and the one the caller or a drag
    // asked for: every layout starts from the asked one, so a layout at a passing small size
    // does not move the bar for good.
    double m_splitPosition = 0.5;
    double m_requestedPosition = 0.5;
    std::int32_t m_barSize = 10;
    P<IWindow> m_firstPane;
    P<IWindow> m_secondPane;
    P<CSplitBar> m_bar;
    P<IImage> m_backImage;
    CRect m_backImageMargins;
    P<IImage> m_centerImage;
    bool m_minimumsValid = false;
    SLayoutSize m_firstMinimum;
    SLayoutSize m_secondMinimum;
    Callbacks m_callbacks;
};

// The bar of a split panel: paints a flat face with a light and a dark edge and a small grip
// (or the panel's images) and moves the split when dragged. It paints itself (a frail painter
// of its own window) through a double buffer, listens to its own drags without a reference
// and shows the resize cursor of the panel's orientation. It points to its panel without a
// reference: the panel holds the bar.
class CSplitPanel::CSplitBar : public CCanvasWindow,
                               public virtual IMouseDragListener,
                               public virtual ICanvasWindowPainter {
public:
    explicit CSplitBar(CSplitPanel* panel);
    ~CSplitBar() override;

    // Sets the cursor of the panel's orientation from the window system in effect (its own,
    // else the default one).
    void updateCursor();

    void handleDragStart(IMouseDragEvent& event) override { follow(event); }
    void handleDrag(IMouseDragEvent& event) override { follow(event); }
    void handleDragEnd(IMouseDragEvent&, bool) override {}

    void paint(ICanvasWindow& window, IDraw& draw) override;
    void paintBackground(ICanvasWindow&, IDraw&) override {}

protected:
    // The window system in effect may have a cursor where the one at construction had none.
    void coreWindowCreated() override;

private:
    // The bar keeps the point where the pointer took it under the pointer.
    void follow(IMouseDragEvent& event);
    void paintFace(IDraw& draw, const CRect& r, std::int32_t orientation);
    void paintGrip(IDraw& draw, const CRect& r, std::int32_t orientation);

    CSplitPanel* m_panel;
};

}  // namespace vanto::gui
