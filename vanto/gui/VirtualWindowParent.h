#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Timer.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/WindowListeners.h"

namespace vanto::gui {

class IDraw;
class IMouseCursor;

// What a virtual child wants of its host, as flag bits.
enum EVirtualChildFlags : std::int32_t {
    kWantsMouseMoves = 0x01,
    kWantsMouseButtons = 0x02,
    kWantsMouseCrossing = 0x04,
    kWantsMouseDrags = 0x08,
    kWantsFileDrops = 0x10,
    kWantsFocus = 0x20
};

// The handler of a virtual child: paints it and receives its input, in the child's
// coordinates; it is the child's key in its parent.
class IVirtualWindowHandler : public virtual IBase {
public:
    // The surface is clipped to the child, its origin at the child's position.
    virtual void paintVirtualChild(IDraw& draw) = 0;
    // Whether the child takes the point (host coordinates).
    virtual bool hitTest(CPoint point) = 0;
    virtual void handleKey(IKeyEvent& event) = 0;
    virtual void handleMouseMove(IMouseMoveEvent& event) = 0;
    virtual void handleMouseButton(IMouseButtonEvent& event) = 0;
    virtual void handleMouseCross(IMouseCrossEvent& event) = 0;
    virtual void handleDragStart(IMouseDragEvent& event) = 0;
    virtual void handleDrag(IMouseDragEvent& event) = 0;
    virtual void handleDragEnd(IMouseDragEvent& event, bool cancelled) = 0;
    virtual void handleFileDrop(IFileDropEvent& event) = 0;
    virtual void handleFocus(bool gained) = 0;
};

// Hosts lightweight children inside one window: they have no core window of their own, are
// painted by the host and get their input through it.
class IVirtualWindowParent : public virtual IBase {
public:
    virtual void addVirtualChild(IWindow* window, IVirtualWindowHandler* handler,
                                 std::int32_t flags) = 0;
    virtual void removeVirtualChild(IVirtualWindowHandler* handler) = 0;
    virtual void setVirtualChildFlags(IVirtualWindowHandler* handler, std::int32_t flags) = 0;
    virtual void setFocusedVirtualChild(IVirtualWindowHandler* handler) = 0;
    virtual void setVirtualMouseCursor(IVirtualWindowHandler* handler, IMouseCursor* cursor) = 0;
    virtual void setVirtualToolTipText(IVirtualWindowHandler* handler, const String& text) = 0;
    // False for a handler without a record.
    virtual bool repaintVirtualChildNow(IVirtualWindowHandler* handler, const CRect* rect,
                                        bool erase) = 0;
    virtual bool repaintVirtualChild(IVirtualWindowHandler* handler, const CRect* rect,
                                     bool erase) = 0;
    virtual void updateVirtualChildNow(IVirtualWindowHandler* handler) = 0;
    virtual void bringVirtualChildToFront(IVirtualWindowHandler* handler) = 0;
    virtual void repaintHostRects(IVirtualWindowHandler* handler, const CRect& first,
                                  const CRect& second) = 0;
    virtual CSize measureVirtualText(const String& text, IFont* font) = 0;
};

// The virtual children of one host window, bottom-most first. It registers itself with the
// host as a frail listener for exactly the kinds of input its children want, hit-tests each
// pointer event from the top-most visible child down, translates the point into the child's
// coordinates and hands the event on; keys go to the child whose window has the focus. While
// a child that wants crossings is hovered, a 500 ms timer of the system layer keeps the hover
// right when children move under a still pointer. The host is not held (it owns the core
// window that owns this parent); the children's windows and handlers are not held either.
// A host that is not a window raises CCastError. GUI thread only.
class CVirtualWindowParent : public CObject,
                             public virtual IVirtualWindowParent,
                             public virtual IMouseMoveListener,
                             public virtual IMouseButtonListener,
                             public virtual IMouseCrossListener,
                             public virtual IFileDropListener,
                             public virtual IWindowFocusListener,
                             public virtual IMouseDragListener {
public:
    static constexpr std::int32_t kHoverInterval = 500;

    explicit CVirtualWindowParent(IBase* host);
    ~CVirtualWindowParent() override;

    void addVirtualChild(IWindow* window, IVirtualWindowHandler* handler,
                         std::int32_t flags) override;
    void removeVirtualChild(IVirtualWindowHandler* handler) override;
    void setVirtualChildFlags(IVirtualWindowHandler* handler, std::int32_t flags) override;
    void setFocusedVirtualChild(IVirtualWindowHandler* handler) override;
    void setVirtualMouseCursor(IVirtualWindowHandler* handler, IMouseCursor* cursor) override;
    void setVirtualToolTipText(IVirtualWindowHandler* handler, const String& text) override;
    bool repaintVirtualChildNow(IVirtualWindowHandler* handler, const CRect* rect,
                                bool erase) override;
    bool repaintVirtualChild(IVirtualWindowHandler* handler, const CRect* rect,
                             bool erase) override;
    void updateVirtualChildNow(IVirtualWindowHandler* handler) override;
    void bringVirtualChildToFront(IVirtualWindowHandler* handler) override;
    void repaintHostRects(IVirtualWindowHandler* handler, const CRect& first,
                          const CRect& second) override;
    CSize measureVirtualText(const String& text, IFont* font) override;

    void handleMouseMove(IMouseMoveEvent& event) override;
    void handleMouseButton(IMouseButtonEvent& event) override;
    void handleMouseCross(IMouseCrossEvent& event) override;
    void handleFileDrop(IFileDropEvent& event) override;
    void focusChanged(IWindow& window) override;
    void handleDragStart(IMouseDragEvent& event) override;
    void handleDrag(IMouseDragEvent& event) override;
    void handleDragEnd(IMouseDragEvent& event, bool cancelled) override;

    // For the host's core window.
    bool hasVirtualChildren() const { return !m_children.empty(); }
    // Gives a first key press to the top-most child whose window has the focus; true when
    // one took it.
    bool dispatchKeyToVirtualChild(IKeyEvent& event);
    void paintVirtualChildren(IDraw& draw);
    // Forgets the hovered, focused and drag child and the counters without unregistering.
    virtual void reset();
    // The running hover timer, empty when none.
    P<ITimer> getHoverTimer() const { return m_hoverTimer; }

private:
    struct SChild {
        IWindow* window = nullptr;
        IVirtualWindowHandler* handler = nullptr;
        std::int32_t flags = 0;
    };
    enum ECounter { kCrossing, kMove, kButton, kDrag, kFileDrop, kFocus, kCounterCount };

    SChild* find(IVirtualWindowHandler* handler) const;
    std::size_t indexOf(const SChild* child) const;
    void setFlags(SChild& child, std::int32_t flags);
    void countUp(ECounter counter);
    void countDown(ECounter counter);
    // The top-most visible child that takes the point.
    SChild* target(CPoint point) const;
    static CPoint toChild(const SChild& child, CPoint point);
    void hoverAt(CPoint point);
    void crossing(SChild* child, std::int32_t crossing);
    void startHoverTimer();
    void dropHoverTimer();
    void onHoverTick();

    IWindow* m_host;
    std::vector<std::unique_ptr<SChild>> m_children;
    SChild* m_hovered = nullptr;
    SChild* m_focused = nullptr;
    std::int32_t m_counters[kCounterCount] = {};
    bool m_savedAcceptsFileDrops = false;
    SChild* m_dragChild = nullptr;
    P<ITimer> m_hoverTimer;
};

}  // namespace vanto::gui
