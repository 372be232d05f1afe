/*
 * Turns segment widths into positions on the bread-crumb bar, finds what lies under an x position
 * and picks the skin element for each part. The SLayout from layoutSegments goes to hitTest, which
 * needs the same gap widths again because the layout stores only the left edges of gaps. Hits and
 * SPaintState number the segments alike, so folderElement and gapElement can compare their index
 * with the hover fields directly. Nothing is kept between calls.
 */
#include "kelvad/datadisc/BreadCrumbLayout.h"

namespace breadcrumb {

// Matched to EElement by position alone: a name left out would shift the later ones and leave a
// null pointer at the end.
const char* const kElementNames[kElementCount] = {
    "backgroundnormal",     "backgroundhover", "foldernormal",      "folderhover",
    "folderhoverneighbor",  "folderselected",  "gapnormal",         "gaphover",
    "gaphoverneighbor",     "gapselected",     "backgapnormal",     "backgaphover",
    "backgaphoverneighbor", "backgapselected", "firstfoldernormal", "lastfoldernormal"};

namespace {

std::int32_t spanOf(const SSegmentSize& size, std::int32_t gapWidth) {
    return size.width + (size.hasGap ? gapWidth : 0);
}

}  // namespace

SLayout layoutSegments(const std::vector<SSegmentSize>& sizes, std::int32_t gapWidth,
                       std::int32_t backGapWidth, std::int32_t left, std::int32_t width) {
    SLayout layout;
    layout.places.resize(sizes.size());
    const auto count = static_cast<std::int32_t>(sizes.size());
    if (count == 0) {
        return layout;
    }
    std::int32_t total = 0;
    for (const SSegmentSize& size : sizes) {
        total += spanOf(size, gapWidth);
    }
    // How many segments show, counted from the current folder up.
    std::int32_t shown = count;
    // The back gap takes room too, so it is charged before the segments. With widths 50, 60 and
    // 70, gaps of 10, a back gap of 15 and a width of 150, total is 210; used goes from 75 to 145,
    // and 225 would be too much, so two segments show and segment 2 becomes backGapSegment.
    if (total > width) {
        layout.backGap = true;
        std::int32_t used = backGapWidth + spanOf(sizes[0], gapWidth);
        shown = 1;
        while (shown < count &&
               used + spanOf(sizes[static_cast<std::size_t>(shown)], gapWidth) <= width) {
            used += spanOf(sizes[static_cast<std::size_t>(shown)], gapWidth);
            ++shown;
        }
        layout.backGapLeft = left;
        layout.backGapSegment = shown;
    }
    std::int32_t x = left + (layout.backGap ? backGapWidth : 0);
    // Indices run from the current folder up but x runs left to right, so the walk goes downwards.
    // Hidden segments are not visited and keep their -1 edges.
    for (std::int32_t index = shown - 1; index >= 0; --index) {
        SSegmentPlace& place = layout.places[static_cast<std::size_t>(index)];
        const SSegmentSize& size = sizes[static_cast<std::size_t>(index)];
        place.left = x;
        place.width = size.width;
        x += size.width;
        if (size.hasGap) {
            place.gapLeft = x;
            x += gapWidth;
        }
    }
    layout.firstVisibleLeft = layout.places[static_cast<std::size_t>(shown - 1)].left;
    return layout;
}

SHit hitTest(const SLayout& layout, std::int32_t gapWidth, std::int32_t backGapWidth,
             std::int32_t x) {
    SHit hit;
    if (layout.backGap && x >= layout.backGapLeft && x < layout.backGapLeft + backGapWidth) {
        hit.gap = layout.backGapSegment;
        return hit;
    }
    for (std::size_t index = 0; index < layout.places.size(); ++index) {
        const SSegmentPlace& place = layout.places[index];
        if (place.left < 0) {
            continue;
        }
        // The right edge is exclusive, so a point where a segment meets its gap belongs to the gap
        // alone.
        if (x >= place.left && x < place.left + place.width) {
            hit.folder = static_cast<std::int32_t>(index);
            return hit;
        }
        if (place.gapLeft >= 0 && x >= place.gapLeft && x < place.gapLeft + gapWidth) {
            hit.gap = static_cast<std::int32_t>(index);
            return hit;
        }
    }
    return hit;
}

EElement backgroundElement(const SPaintState& state) {
    return state.mouseInside ? kBackgroundHover : kBackgroundNormal;
}

EElement folderElement(const SPaintState& state, std::int32_t index, std::int32_t count,
                       bool hasSubfolders) {
    // Tested before the last-folder case, so a lone segment is drawn as the first folder. Both end
    // cases ignore hovering and pressing.
    if (index == count - 1) {
        return kFirstFolderNormal;
    }
    if (index == 0 && !hasSubfolders) {
        return kLastFolderNormal;
    }
    if (state.pressed && (state.hoverFolder == index || state.hoverGap == index)) {
        return kFolderSelected;
    }
    if (state.hoverFolder == index) {
        return kFolderHover;
    }
    if (state.hoverGap == index) {
        return kFolderHoverNeighbor;
    }
    return kFolderNormal;
}

EElement gapElement(const SPaintState& state, std::int32_t index, bool back) {
    EElement element = kGapNormal;
    if (state.pressed && (state.hoverFolder == index || state.hoverGap == index)) {
        element = kGapSelected;
    } else if (state.hoverGap == index) {
        element = kGapHover;
    } else if (state.hoverFolder == index) {
        element = kGapHoverNeighbor;
    }
    // Works only while the four back-gap elements follow the order of the four gap elements:
    // kGapHover is 7, the offset is 4, and 11 is kBackGapHover.
    return back ? static_cast<EElement>(element + (kBackGapNormal - kGapNormal)) : element;
}

}  // namespace breadcrumb
