#pragma once
// The report list's vocabulary as its users name it: column formats, item states, the flags
// of the item search and of the hit test, the rectangle kinds, the extended styles and what a
// display request of a virtual list asks for.

#include <cstdint>

// Column format (the low bits are the alignment of the column's cells).
inline constexpr std::int32_t LVCFMT_LEFT = 0;
inline constexpr std::int32_t LVCFMT_RIGHT = 1;
inline constexpr std::int32_t LVCFMT_CENTER = 2;
inline constexpr std::int32_t LVCFMT_JUSTIFYMASK = 3;

// Item state bits.
inline constexpr std::uint32_t LVIS_FOCUSED = 0x0001;
inline constexpr std::uint32_t LVIS_SELECTED = 0x0002;
inline constexpr std::uint32_t LVIS_ALL = LVIS_FOCUSED | LVIS_SELECTED;
// The state image of an item: its index in the state image list, plus one, in bits 12-15
// (0: none).
inline constexpr std::uint32_t LVIS_STATEIMAGEMASK = 0xF000;
constexpr std::uint32_t indexToStateImageMask(std::uint32_t index) {
    return (index << 12) & LVIS_STATEIMAGEMASK;
}
constexpr std::uint32_t stateImageIndexOf(std::uint32_t state) {
    return (state & LVIS_STATEIMAGEMASK) >> 12;
}

// What a display request of a virtual list asks for.
inline constexpr std::uint32_t LVIF_TEXT = 0x0001;
inline constexpr std::uint32_t LVIF_IMAGE = 0x0002;
inline constexpr std::uint32_t LVIF_STATE = 0x0008;

// Search flags of GetNextItem.
inline constexpr std::uint32_t LVNI_ALL = 0x0000;
inline constexpr std::uint32_t LVNI_FOCUSED = 0x0001;
inline constexpr std::uint32_t LVNI_SELECTED = 0x0002;
inline constexpr std::uint32_t LVNI_ABOVE = 0x0100;
inline constexpr std::uint32_t LVNI_BELOW = 0x0200;

// Hit test results.
inline constexpr std::uint32_t LVHT_NOWHERE = 0x0001;
inline constexpr std::uint32_t LVHT_ONITEMICON = 0x0002;
inline constexpr std::uint32_t LVHT_ONITEMLABEL = 0x0004;
inline constexpr std::uint32_t LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL;
inline constexpr std::uint32_t LVHT_ABOVE = 0x0008;
inline constexpr std::uint32_t LVHT_BELOW = 0x0010;
inline constexpr std::uint32_t LVHT_TORIGHT = 0x0020;
inline constexpr std::uint32_t LVHT_TOLEFT = 0x0040;

// Rectangle kinds of GetSubItemRect.
inline constexpr std::int32_t LVIR_BOUNDS = 0;
inline constexpr std::int32_t LVIR_ICON = 1;
inline constexpr std::int32_t LVIR_LABEL = 2;

// Extended styles the list honours.
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr std::uint32_t LVS_EX_BORDERSELECT = 0x8000;
inline constexpr std::uint32_t LVS_EX_DOUBLEBUFFER = 0x00010000;

// Image list kinds.
inline constexpr std::int32_t LVSIL_NORMAL = 0;
inline constexpr std::int32_t LVSIL_SMALL = 1;
inline constexpr std::int32_t LVSIL_STATE = 2;
