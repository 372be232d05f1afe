#pragma once
// The display-free rules of the vertical tab control: where a tab button goes when it is
// selected or not, which look it has in each state, where its caption sits and where the
// pages go inside the frame. Rectangles are in the parent's client coordinates, right and
// bottom exclusive.

#include <cstdint>

struct STabRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const STabRect&) const = default;
};

// Position and size a tab button takes, from the rectangle it was laid out at: a selected tab
// is 5 pixels wider towards the left, 3 pixels taller at both ends and reaches one pixel into
// the frame; a tab that is not selected is 5 pixels narrower from the left.
struct STabPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Selected tabs go on top of their siblings, the others beneath them.
    bool onTop = false;
    bool operator==(const STabPlacement&) const = default;
};
STabPlacement PlaceTabButton(const STabRect& reference, bool selected);

// The looks of a tab, in the order the states are tried. The themed value is the tab item
// state of a visual style (1 normal, 2 hot, 3 selected, 4 disabled, 5 focused); the classic
// one the flags of a plain push-button frame.
enum class ETabLook : std::int32_t { Normal = 1, Hot = 2, Selected = 3, Disabled = 4, Focused = 5 };
enum ETabFrameFlags : std::uint32_t { kTabFramePlain = 0, kTabFrameInactive = 1, kTabFrameHot = 2 };

struct STabItemState {
    bool pressed = false;   // the mouse button is held on the tab
    bool selected = false;  // this tab is the selected one
    bool disabled = false;
    bool hotlight = false;  // the system marks the item hot
    bool hot = false;       // the pointer is over the tab
    bool focused = false;
};
ETabLook TabLookOf(const STabItemState& state);
std::uint32_t TabFrameFlagsOf(const STabItemState& state);

// Where the caption goes: a text block of textHeight, wrapped to the content's width, is
// moved so that its bottom ends 4 pixels above the content's bottom; its lines are centred
// across the content's width.
STabRect PlaceTabText(const STabRect& content, std::int32_t textHeight);

// The rectangle a page fills inside the frame: inset by 4 pixels at the left and top and by 6
// at the right and bottom.
STabRect TabPageArea(const STabRect& frame);
