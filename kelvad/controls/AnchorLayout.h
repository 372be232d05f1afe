#pragma once
// Keeps the child windows of a dialog in place when the dialog is resized. Every item remembers
// the rectangle it had in the dialog's design size and its anchor flags; after a size change the
// layout computes each item's rectangle for the new client size and moves its window there.
// Items may also be bare rectangles without a window, whose computed places the owner reads
// back (the places of the main window's wizard buttons).
//
// The design size of a parent is the client rectangle recorded for it in a process-wide table
// the first time a layout attaches to it, or whenever it is registered as an item itself; the
// application clears the table when its GUI ends (clearAnchorDesignRects). GUI thread only.

#include <cstdint>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

#include "kelvad/controls/SmallControlsModel.h"

// Anchor flags: which edges of the parent an item follows.
namespace anchor {
inline constexpr std::int32_t kLeft = 0x01;     // left edge fixed (the default)
inline constexpr std::int32_t kRight = 0x02;    // follows the right edge
inline constexpr std::int32_t kTop = 0x04;      // top edge fixed (the default)
inline constexpr std::int32_t kBottom = 0x08;   // follows the bottom edge
inline constexpr std::int32_t kCentreX = 0x10;  // keeps its offset from the horizontal centre
inline constexpr std::int32_t kCentreY = 0x20;  // keeps its offset from the vertical centre
// The rectangle given at registration is in current coordinates.
inline constexpr std::int32_t kCurrentCoordinates = 0x40;
inline constexpr std::int32_t kProportionalTop = 0x80;      // height kept
inline constexpr std::int32_t kProportionalBottom = 0x100;  // height kept
inline constexpr std::int32_t kProportionalLeft = 0x200;    // width kept
inline constexpr std::int32_t kProportionalRight = 0x400;   // width kept
}  // namespace anchor

// How a client rectangle differs from the design rectangle: width and height change, shift of
// the centre (integer halves truncated toward zero), the client size and the design size.
struct SAnchorDeltas {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t designWidth = 0;
    std::int32_t designHeight = 0;
};

SAnchorDeltas anchorDeltas(const SEdges& client, const SEdges& design);
// The rectangle r (design coordinates) placed for the deltas by the flags.
SEdges applyAnchors(const SEdges& r, std::int32_t flags, const SAnchorDeltas& deltas);

// Forgets every recorded design rectangle.
void clearAnchorDesignRects();
// The design rectangle recorded for the window; false when it has none (or it is destroyed).
bool findAnchorDesignRect(const wxWindow* window, SEdges& rect);

class CAnchorLayout {
public:
    CAnchorLayout() = default;

    // Lays out the client area of parent from now on; its design rectangle is its table entry,
    // recorded now from its client rectangle when it has none. Empties the item list.
    void Attach(wxWindow* parent);
    // Registers window (null: a bare rectangle) with the rectangle in parent client
    // coordinates; id -1 takes the window's existing id or the next free one. An item of the
    // same id is replaced. The window is moved to its place. Returns the id.
    int AddItem(wxWindow* window, int id, const SEdges& rect, std::int32_t flags);
    // The child of the parent with that window id at its current place; -1 (nothing added)
    // when the parent has no such child.
    int AddDlgItem(int controlId, std::int32_t flags);
    // The window at its current place in the parent's client coordinates; -1 for null.
    int AddWindow(wxWindow* window, std::int32_t flags);
    int AddRect(const SEdges& rect, std::int32_t flags);

    // The id of the window's item, -1 when it has none or the window is null.
    int FindId(const wxWindow* window) const;
    // The rectangle last computed for the item; rect is left as it was (and false returned)
    // when no item has the id.
    bool GetItemRect(int id, SEdges& rect) const;
    void RemoveItem(int id);
    void RemoveWindow(const wxWindow* window);
    // Recomputes every item for the parent's current client size and moves the windows that
    // still exist.
    void OnSize();

    wxWindow* GetParent() const { return m_parent.get(); }
    const SEdges& GetDesignRect() const { return m_design; }

private:
    struct SItem {
        wxWeakRef<wxWindow> window;  // null once the window is destroyed
        int id = 0;
        SEdges design;
        SEdges current;
        std::int32_t flags = 0;
    };

    SAnchorDeltas CurrentDeltas() const;
    SEdges RectInParent(wxWindow& window) const;
    static void Place(wxWindow& window, const SEdges& rect);

    int m_nextId = 0;
    std::vector<SItem> m_items;
    SEdges m_design;
    wxWeakRef<wxWindow> m_parent;
};
