#pragma once
// The display-free half of the bread-crumb bar: where its segments and gaps lie in a given
// width, what lies under a point, and which skin element each part is drawn with.

#include <cstdint>
#include <vector>

namespace breadcrumb {

// The skin elements of the bar, in the order of the skin's "breadcrumb" node.
enum EElement : int {
    kBackgroundNormal,
    kBackgroundHover,
    kFolderNormal,
    kFolderHover,
    kFolderHoverNeighbor,
    kFolderSelected,
    kGapNormal,
    kGapHover,
    kGapHoverNeighbor,
    kGapSelected,
    kBackGapNormal,
    kBackGapHover,
    kBackGapHoverNeighbor,
    kBackGapSelected,
    kFirstFolderNormal,
    kLastFolderNormal,
    kElementCount
};

// The skin names of the elements, by EElement.
extern const char* const kElementNames[kElementCount];

// What a segment needs for the layout: its drawn width and whether a gap follows it.
struct SSegmentSize {
    std::int32_t width = 0;
    bool hasGap = true;
};

// Where a segment lies: left edge and width, both -1 when it is hidden; its gap's left edge
// (-1 without gap or hidden).
struct SSegmentPlace {
    std::int32_t left = -1;
    std::int32_t width = -1;
    std::int32_t gapLeft = -1;
};

struct SLayout {
    // By segment index: 0 the current folder, the last the top.
    std::vector<SSegmentPlace> places;
    // The left edge of the leftmost visible segment; -1 when none is visible.
    std::int32_t firstVisibleLeft = -1;
    // Segments are hidden at the left: the back gap is drawn at the left edge.
    bool backGap = false;
    std::int32_t backGapLeft = -1;
    // The hidden segment the back gap stands for (the first hidden one), -1 without.
    std::int32_t backGapSegment = -1;
};

// Lays the segments out from the top (left) to the current folder (right). When they do not
// all fit into width starting at left, leading segments (nearest the top) are hidden and a
// back gap of backGapWidth stands at the left edge; the current folder always shows.
SLayout layoutSegments(const std::vector<SSegmentSize>& sizes, std::int32_t gapWidth,
                       std::int32_t backGapWidth, std::int32_t left, std::int32_t width);

// What lies under x: the segment index and the index of the segment whose gap it is (the back
// gap counts as the gap of backGapSegment); -1 for none.
struct SHit {
    std::int32_t folder = -1;
    std::int32_t gap = -1;
};
SHit hitTest(const SLayout& layout, std::int32_t gapWidth, std::int32_t backGapWidth,
             std::int32_t x);

// The state the elements are chosen by.
struct SPaintState {
    std::int32_t hoverFolder = -1;
    std::int32_t hoverGap = -1;
    bool pressed = false;
    bool mouseInside = false;
};

EElement backgroundElement(const SPaintState& state);
// The element of segment index among count segments; hasSubfolders is the segment's own.
EElement folderElement(const SPaintState& state, std::int32_t index, std::int32_t count,
                       bool hasSubfolders);
// The element of the gap after segment index; back selects the back-gap variants.
EElement gapElement(const SPaintState& state, std::int32_t index, bool back);

}  // namespace breadcrumb
