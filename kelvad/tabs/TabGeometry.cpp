/*
 * Computes tab, caption and page rectangles and the look of a tab from plain values, without
 * touching a window.
 */
#include "kelvad/tabs/TabGeometry.h"

STabPlacement PlaceTabButton(const STabRect& reference, bool selected) {
    if (selected) {
        return {reference.left, reference.top - 3, reference.right + 1 - reference.left,
                reference.bottom + 6 - reference.top, true};
    }
    // The left edge moves in by 5 while the right edge stays: 0 to 95 becomes x 5, width 90.
    return {reference.left + 5, reference.top, reference.right - reference.left - 5,
            reference.bottom - reference.top, false};
}

// The first match wins, so a selected tab looks selected even when disabled, and a disabled one
// does not turn hot.
ETabLook TabLookOf(const STabItemState& state) {
    if (state.pressed || state.selected) {
        return ETabLook::Selected;
    }
    if (state.disabled) {
        return ETabLook::Disabled;
    }
    if (state.hotlight || state.hot) {
        return ETabLook::Hot;
    }
    if (state.focused) {
        return ETabLook::Focused;
    }
    return ETabLook::Normal;
}

std::uint32_t TabFrameFlagsOf(const STabItemState& state) {
    switch (TabLookOf(state)) {
        case ETabLook::Disabled:
            return kTabFrameInactive;
        case ETabLook::Hot:
            return kTabFrameHot;
        default:
            return kTabFramePlain;
    }
}

STabRect PlaceTabText(const STabRect& content, std::int32_t textHeight) {
    // With the content's bottom at 74 and text 30 high, the block runs from 40 to 70.
    const std::int32_t bottom = content.bottom - 4;
    return {content.left, bottom - textHeight, content.right, bottom};
}

STabRect TabPageArea(const STabRect& frame) {
    return {frame.left + 4, frame.top + 4, frame.right - 6, frame.bottom - 6};
}
