/*
 * Computes where windows belong when their parent's client area changes, and moves them there. A
 * layout compares the client rectangle with the parent's design rectangle, and applyAnchors turns
 * the difference and an item's flags into its new place, one axis at a time. OnSize starts from
 * the stored design rectangles, not from the last result, so rounding does not add up over many
 * resizes. Attach comes first, since it sets the parent and empties the list. The table of design
 * rectangles is shared by all layouts.
 */
#include "kelvad/controls/AnchorLayout.h"

#include <algorithm>
#include <unordered_map>

namespace {

struct SDesignEntry {
    wxWeakRef<wxWindow> window;
    SEdges rect;
};

// Keyed by the window object; an entry whose window is gone counts as absent, so that a new
// window at the address of a destroyed one starts without a design rectangle.
std::unordered_map<const wxWindow*, SDesignEntry>& designRects() {
    static std::unordered_map<const wxWindow*, SDesignEntry> table;
    return table;
}

SEdges clientRect(const wxWindow& window) {
    const wxSize size = window.GetClientSize();
    return {0, 0, size.x, size.y};
}

// Overwrites an earlier entry for the same window.
void recordDesignRect(wxWindow& window) {
    designRects()[&window] = {&window, clientRect(window)};
}

// One axis of applyAnchors: low and high edge, the rules of that axis and its deltas.
void applyAxis(std::int32_t& low, std::int32_t& high, std::int32_t flags, std::int32_t lowBit,
               std::int32_t highBit, std::int32_t centreBit, std::int32_t proportionalLow,
               std::int32_t proportionalHigh, std::int32_t delta, std::int32_t centre,
               std::int32_t size, std::int32_t designSize) {
    // The first matching rule wins, so centring overrides the edge flags. With a design width of
    // 400, a client width of 500 and an item at 100..200, centring gives 150..250, both edges
    // 100..300 and the right edge alone 200..300. The low bit alone has no branch: without
    // proportional flags the item stays where it is.
    if ((flags & centreBit) != 0) {
        low += centre;
        high += centre;
    } else if ((flags & lowBit) != 0 && (flags & highBit) != 0) {
        high += delta;
    } else if ((flags & highBit) != 0) {
        low += delta;
        // Guards the division in scaled; with a design size of 0 the item keeps its place.
        high += delta;
    } else if (designSize != 0) {
        const auto scaled = [&](std::int32_t value) {
            // Divides as double and cuts off the fraction at the end: 33 in a design width of 400
            // becomes 41 at a client width of 500, from 41.25.
            return static_cast<std::int32_t>(static_cast<double>(value) / designSize * size);
        };
        const std::int32_t u = scaled(low);
        const std::int32_t v = scaled(high);
        // Taken before low or high changes. For 100..200, scaled from 400 to 500, the low flag
        // gives 125..225, the high flag 150..250 and both together 125..250.
        const std::int32_t length = high - low;
        if ((flags & proportionalLow) != 0 && (flags & proportionalHigh) != 0) {
            low = u;
            high = v;
        } else if ((flags & proportionalLow) != 0) {
            low = u;
            high = u + length;
        } else if ((flags & proportionalHigh) != 0) {
            high = v;
            low = v - length;
        }
    }
}

}  // namespace

SAnchorDeltas anchorDeltas(const SEdges& client, const SEdges& design) {
    SAnchorDeltas deltas;
    deltas.dx = client.width() - design.width();
    deltas.dy = client.height() - design.height();
    // Each centre is halved on its own before subtracting, so widths of 403 and 400 give 201 - 200
    // = 1, while dx is 3.
    deltas.cx = (client.left + client.right) / 2 - (design.right + design.left) / 2;
    deltas.cy = (client.top + client.bottom) / 2 - (design.bottom + design.top) / 2;
    deltas.width = client.width();
    deltas.height = client.height();
    deltas.designWidth = design.width();
    deltas.designHeight = design.height();
    return deltas;
}

SEdges applyAnchors(const SEdges& r, std::int32_t flags, const SAnchorDeltas& deltas) {
    SEdges placed = r;
    // Both calls get the whole flag word; each axis tests just the bits handed to it.
    applyAxis(placed.left, placed.right, flags, anchor::kLeft, anchor::kRight, anchor::kCentreX,
              anchor::kProportionalLeft, anchor::kProportionalRight, deltas.dx, deltas.cx,
              deltas.width, deltas.designWidth);
    applyAxis(placed.top, placed.bottom, flags, anchor::kTop, anchor::kBottom, anchor::kCentreY,
              anchor::kProportionalTop, anchor::kProportionalBottom, deltas.dy, deltas.cy,
              deltas.height, deltas.designHeight);
    return placed;
}

void clearAnchorDesignRects() {
    designRects().clear();
}

bool findAnchorDesignRect(const wxWindow* window, SEdges& rect) {
    const auto found = designRects().find(window);
    if (window == nullptr || found == designRects().end() ||
        found->second.window.get() == nullptr) {
        return false;
    }
    // Written only on success, so after a false result the caller still has its old value.
    rect = found->second.rect;
    return true;
}

// The old state is dropped before the null check, so attaching to null leaves an empty layout
// without a parent.
void CAnchorLayout::Attach(wxWindow* parent) {
    m_parent = parent;
    m_items.clear();
    m_nextId = 0;
    m_design = {};
    if (parent == nullptr) {
        return;
    }
    // A recorded rectangle takes precedence over the current size. If 400 was recorded and the
    // parent is now 500 wide, items are placed with dx = 100 from the start.
    if (!findAnchorDesignRect(parent, m_design)) {
        recordDesignRect(*parent);
        m_design = clientRect(*parent);
    }
}

SAnchorDeltas CAnchorLayout::CurrentDeltas() const {
    const wxWindow* const parent = m_parent.get();
    // Without a parent the design rectangle is compared with itself, so all shifts are 0.
    return anchorDeltas(parent != nullptr ? clientRect(*parent) : m_design, m_design);
}

int CAnchorLayout::AddItem(wxWindow* window, int id, const SEdges& rect, std::int32_t flags) {
    if (id == -1) {
        id = FindId(window);
        if (id == -1) {
            id = m_nextId++;
        }
    }
    const SAnchorDeltas deltas = CurrentDeltas();
    // Removing the old item first keeps ids unique, which the lookups by id rely on because they
    // stop at the first match.
    RemoveItem(id);
    if (window != nullptr) {
        // Done before the window is moved below, so its client size on registration becomes the
        // design size for a layout attached to it later.
        recordDesignRect(*window);
    }
    SEdges design = rect;
    // For edge and centre anchors the negated shifts take the given place back to design
    // coordinates. A right-anchored item at 200..300 with dx = 100 gets the design 100..200, and
    // the forward step below puts it at 200..300 again.
    if ((flags & anchor::kCurrentCoordinates) != 0) {
        SAnchorDeltas back = deltas;
        back.dx = -deltas.dx;
        back.dy = -deltas.dy;
        back.cx = -deltas.cx;
        back.cy = -deltas.cy;
        back.width = deltas.designWidth;
        back.height = deltas.designHeight;
        design = applyAnchors(rect, flags, back);
    }
    const SEdges current = applyAnchors(design, flags, deltas);
    if (window != nullptr) {
        Place(*window, current);
    }
    SItem item;
    item.window = window;
    item.id = id;
    item.design = design;
    item.current = current;
    item.flags = flags;
    m_items.push_back(std::move(item));
    return id;
}

int CAnchorLayout::AddDlgItem(int controlId, std::int32_t flags) {
    wxWindow* const parent = m_parent.get();
    wxWindow* const control = parent != nullptr ? parent->FindWindow(controlId) : nullptr;
    // FindWindow also tests the window it is called on, so the parent itself can come back when it
    // has that id.
    if (control == nullptr || control == parent) {
        return -1;
    }
    return AddItem(control, -1, RectInParent(*control), flags);
}

int CAnchorLayout::AddWindow(wxWindow* window, std::int32_t flags) {
    if (window == nullptr) {
        return -1;
    }
    // The current place is read as design coordinates unless flags contains kCurrentCoordinates.
    // Without that flag, a right-anchored window in a parent 100 wider than its design moves
    // another 100 to the right.
    return AddItem(window, -1, RectInParent(*window), flags);
}

int CAnchorLayout::AddRect(const SEdges& rect, std::int32_t flags) {
    // A null window never matches an existing item, so each call takes a new id.
    return AddItem(nullptr, -1, rect, flags);
}

int CAnchorLayout::FindId(const wxWindow* window) const {
    // Bare rectangles and items of destroyed windows hold a null reference, so a search for null
    // would wrongly match one of them. RemoveWindow returns early for the same reason.
    if (window == nullptr) {
        return -1;
    }
    const auto found = std::find_if(m_items.begin(), m_items.end(), [window](const SItem& item) {
        return item.window.get() == window;
    });
    return found != m_items.end() ? found->id : -1;
}

bool CAnchorLayout::GetItemRect(int id, SEdges& rect) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [id](const SItem& item) { return item.id == id; });
    if (found == m_items.end()) {
        return false;
    }
    rect = found->current;
    return true;
}

void CAnchorLayout::RemoveItem(int id) {
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [id](const SItem& item) { return item.id == id; });
    if (found != m_items.end()) {
        m_items.erase(found);
    }
}

void CAnchorLayout::RemoveWindow(const wxWindow* window) {
    if (window == nullptr) {
        return;
    }
    const auto found = std::find_if(m_items.begin(), m_items.end(), [window](const SItem& item) {
        return item.window.get() == window;
    });
    if (found != m_items.end()) {
        m_items.erase(found);
    }
}

void CAnchorLayout::OnSize() {
    if (m_parent.get() == nullptr) {
        return;
    }
    const SAnchorDeltas deltas = CurrentDeltas();
    for (SItem& item : m_items) {
        // Computed for items without a window too, so GetItemRect stays current for bare
        // rectangles.
        item.current = applyAnchors(item.design, item.flags, deltas);
        if (wxWindow* const window = item.window.get()) {
            Place(*window, item.current);
        }
    }
}

SEdges CAnchorLayout::RectInParent(wxWindow& window) const {
    wxWindow* const parent = m_parent.get();
    wxRect rect = window.GetRect();
    // GetRect is relative to the window's direct parent. For a deeper descendant, which FindWindow
    // can return, the position goes through screen coordinates instead.
    if (parent != nullptr && window.GetParent() != parent) {
        rect.SetPosition(parent->ScreenToClient(window.GetScreenPosition()));
    }
    // The right and bottom edges are exclusive, so left 10 and width 50 give 60. wxRect::GetRight
    // would give 59 and make the width one too small.
    return {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
            rect.GetTop() + rect.GetHeight()};
}

void CAnchorLayout::Place(wxWindow& window, const SEdges& rect) {
    // Without the flag wxWidgets takes -1 as "keep the current value", so an item placed at -1
    // would not move there.
    window.SetSize(rect.left, rect.top, rect.width(), rect.height(), wxSIZE_ALLOW_MINUS_ONE);
    window.Refresh(true);
}
