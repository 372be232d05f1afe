#pragma once
// The display-free rules of the small controls: how a caption-fitting button places itself
// around its reference rectangle, and when a transparent static text counts as changed and
// where its text goes.

#include <cstdint>
#include <string>

// A rectangle by its edges, in parent client coordinates.
struct SEdges {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const SEdges&) const = default;
};

// Anchors of a caption-fitting button.
inline constexpr std::int32_t kAnchorRight = 1;
inline constexpr std::int32_t kAnchorLeft = 2;

// The button's place for a caption of textWidth: width text + 2 x edge + 6, at least the
// reference's; the right edge kept (anchor 1), the left edge (2) or the centre (others); top
// and height of the reference.
SEdges fitButtonToCaption(const SEdges& reference, std::int32_t anchor, std::int32_t textWidth,
                          std::int32_t edge);
// The reference moved, size kept, so that its anchor point lies where the window is now:
// left and top edges (2), right and top edges (1), else the centres (integer halves).
SEdges syncReferenceToWindow(const SEdges& reference, const SEdges& window, std::int32_t anchor);

// Vertical alignment bits of a static text.
inline constexpr std::int32_t kAlignCentre = 4;
inline constexpr std::int32_t kAlignBottom = 8;

// What the last paint of a static text drew: a paint with another text or another colour is a
// change.
class CStaticTextChange {
public:
    // True when the text or the colour differs from the last call's; both are remembered.
    bool Update(const std::u16string& text, std::uint32_t colour);

private:
    std::u16string m_text;
    std::uint32_t m_colour = 0;
};

// The top of a text of textHeight in a box: the box's top, or with bit 8 the bottom-aligned
// top, with bit 4 the centred one, when the text is lower than the box.
std::int32_t alignedTextTop(const SEdges& box, std::int32_t textHeight, std::int32_t alignment);
