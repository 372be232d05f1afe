#include "kelvad/engine/feedback/ProgressBarRules.h"

namespace progressbar {

namespace {

constexpr int kUnit = kClassicChunkWidth + kClassicChunkGap;

wxRect firstChunk(const wxRect& content) {
    return wxRect(content.GetLeft(), content.GetTop(), kClassicChunkWidth, content.GetHeight());
}

void addClipped(std::vector<wxRect>& chunks, const wxRect& chunk, const wxRect& content) {
    const wxRect clipped = chunk.Intersect(content);
    if (!clipped.IsEmpty()) {
        chunks.push_back(clipped);
    }
}

// The right edge as a coordinate one past the content (wxRect::GetRight is the last pixel).
int rightEnd(const wxRect& content) {
    return content.GetLeft() + content.GetWidth();
}

}  // namespace

bool isMarqueeDue(const SIdleState& state) {
    if (state.mode != kModeMarquee) {
        return false;
    }
    const int delay = state.position > 0 ? state.idleDelay : state.idleDelayAtZero;
    const auto idle = static_cast<std::int32_t>(state.now - state.lastChange);
    return idle > delay;
}

int nextMarqueePosition(int position, int step) {
    return (position + step) % 100;
}

wxRect classicContent(const wxRect& client) {
    return wxRect(client.GetLeft() + 1, client.GetTop() + 1, client.GetWidth() - 3,
                  client.GetHeight() - 2);
}

double fillFraction(int position, int lower, int upper) {
    if (upper <= lower) {
        return 0;
    }
    return static_cast<double>(position) / (upper - lower);
}

std::vector<wxRect> classicFillChunks(const wxRect& content, double fraction) {
    std::vector<wxRect> chunks;
    if (content.IsEmpty()) {
        return chunks;
    }
    const int end = static_cast<int>(fraction * content.GetWidth() + content.GetLeft());
    for (wxRect chunk = firstChunk(content); chunk.GetLeft() < end; chunk.x += kUnit) {
        addClipped(chunks, chunk, content);
        if (chunk.GetLeft() >= rightEnd(content)) {
            break;
        }
    }
    return chunks;
}

std::vector<wxRect> classicMarqueeChunks(const wxRect& content, int marqueePosition, int blocks) {
    std::vector<wxRect> chunks;
    if (content.IsEmpty()) {
        return chunks;
    }
    const int start =
        static_cast<int>(marqueePosition / 100.0 * content.GetWidth() + content.GetLeft());
    wxRect chunk = firstChunk(content);
    while (chunk.GetLeft() < start) {
        chunk.x += kUnit;
    }
    for (int block = 0; block < blocks; ++block) {
        if (chunk.GetLeft() >= rightEnd(content)) {
            chunk.x = content.GetLeft();
        }
        addClipped(chunks, chunk, content);
        chunk.x += kUnit;
    }
    return chunks;
}

}  // namespace progressbar
