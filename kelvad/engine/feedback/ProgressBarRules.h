#pragma once
// The window-free rules of the animated progress bar: when its marquee is due, how the marquee
// advances, and where the chunks of the classic look lie for a fill or a marquee.

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

namespace progressbar {

// Modes of the bar: no marquee, or a marquee after an idle time without a new position.
inline constexpr int kModeNoMarquee = 0;
inline constexpr int kModeMarquee = 2;

// The classic look: chunks 12 pixels wide with 2 pixels between them.
inline constexpr int kClassicChunkWidth = 12;
inline constexpr int kClassicChunkGap = 2;

// What one animation tick looks at.
struct SIdleState {
    int mode = kModeNoMarquee;
    std::uint32_t now = 0;
    // Tick of the last position above 0 (or of the start, before there was one).
    std::uint32_t lastChange = 0;
    int position = 0;
    // Idle time once a position above 0 was set, and while the position is 0 or less.
    int idleDelay = 1000;
    int idleDelayAtZero = 1000;
};

// True when the tick should step the marquee: mode 2 and more than the idle time that applies
// since the last change (a signed difference of the wrapping ticks).
bool isMarqueeDue(const SIdleState& state);

// Where the marquee starts after one step: (position + step) modulo 100.
int nextMarqueePosition(int position, int step);

// The content of the classic bar: the client moved in by 1 pixel at the left, top and bottom
// and by 2 at the right.
wxRect classicContent(const wxRect& client);

// The share of the bar that position fills: position / (upper - lower), 0 when the upper bound
// is not above the lower one.
double fillFraction(int position, int lower, int upper);

// The chunks (clipped to the content) of a fill of that fraction.
std::vector<wxRect> classicFillChunks(const wxRect& content, double fraction);

// The chunks of a marquee of blocks chunks that starts at marqueePosition percent of the width;
// chunks that pass the right edge continue at the left.
std::vector<wxRect> classicMarqueeChunks(const wxRect& content, int marqueePosition, int blocks);

}  // namespace progressbar
