/*
 * Plain integer arithmetic and one small memory of the last paint, with no window calls.
 */
#include "kelvad/controls/SmallControlsModel.h"

#include <algorithm>

SEdges fitButtonToCaption(const SEdges& reference, std::int32_t anchor, std::int32_t textWidth,
                          std::int32_t edge) {
    // With a reference from 10 to 70, a text of 80 and an edge of 4 the width is 94: anchor 1
    // gives -24 to 70, anchor 2 gives 10 to 104.
    const std::int32_t width = std::max(textWidth + 2 * edge + 6, reference.width());
    std::int32_t left = 0;
    if (anchor == kAnchorRight) {
        left = reference.right - width;
    } else if (anchor == kAnchorLeft) {
        left = reference.left;
    } else {
        left = (reference.left + reference.right) / 2 - width / 2;
    }
    return {left, reference.top, left + width, reference.top + reference.height()};
}

SEdges syncReferenceToWindow(const SEdges& reference, const SEdges& window, std::int32_t anchor) {
    std::int32_t dx = 0;
    std::int32_t dy = window.top - reference.top;
    if (anchor == kAnchorLeft) {
        dx = window.left - reference.left;
    } else if (anchor == kAnchorRight) {
        dx = window.right - reference.right;
    } else {
        // Both centres are halved like the one in fitButtonToCaption, so at non-negative
        // coordinates a centred button that has not moved since it was fitted gives dx 0.
        dx = (window.left + window.right) / 2 - (reference.left + reference.right) / 2;
        dy = (window.top + window.bottom) / 2 - (reference.top + reference.bottom) / 2;
    }
    return {reference.left + dx, reference.top + dy, reference.right + dx, reference.bottom + dy};
}

bool CStaticTextChange::Update(const std::u16string& text, std::uint32_t colour) {
    bool changed = false;
    if (text != m_text) {
        m_text = text;
        changed = true;
    }
    // Tested separately, not as an alternative to the text, so that both values are remembered
    // when both change.
    if (colour != m_colour) {
        m_colour = colour;
        changed = true;
    }
    return changed;
}

std::int32_t alignedTextTop(const SEdges& box, std::int32_t textHeight, std::int32_t alignment) {
    if ((alignment & (kAlignBottom | kAlignCentre)) == 0 || textHeight >= box.height()) {
        return box.top;
    }
    // Bit 8 is tested first and wins when both bits are set.
    if ((alignment & kAlignBottom) != 0) {
        return box.bottom - textHeight;
    }
    return box.top + (box.height() - textHeight) / 2;
}
