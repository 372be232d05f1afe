#pragma once

#include <cstdint>

#include "vanto/gui/win32/DIBDraw.h"

namespace vanto::gui::win32 {

// An off-screen surface that a window paints into instead of its paint DC and then copies to
// the DC in one step, so that the screen never shows a half-painted window. The window system
// lends them out of a small pool (acquireDoubleBuffer) and takes them back
// (releaseDoubleBuffer); a buffer is never resized, a larger need makes a new one.
//
// While lent, the target's logical coordinates address the buffer: the top-left corner of the
// target's clip rectangle is the buffer's pixel (0, 0). Idle buffers are opaque black with the
// state of a new surface. GUI thread only. Making one can raise the CError of CDIBDraw.
class CDoubleBuffer : public CDIBDraw {
public:
    explicit CDoubleBuffer(CSize size);

    // Prepares the buffer to stand in for the target: the target's clip rectangle (else
    // (0, 0, fallbackSize)) cut to the buffer's size becomes the painted area; the target's
    // font, text colour and opacity are taken over.
    void begin(IDraw& target, CSize fallbackSize);
    // Copies the painted area to the target at the area's position; the target applies its
    // own opacity and clip to the copy.
    void flushTo(IDraw& target);
    // Back to the idle state: the state of a new surface, no area, opaque black pixels.
    void reset();

    CSize getBufferSize() const { return {m_bufferWidth, m_bufferHeight}; }
    // The part of the target being painted, in the target's logical coordinates; empty when
    // idle.
    CRect getArea() const { return m_area; }

private:
    std::int32_t m_bufferWidth;
    std::int32_t m_bufferHeight;
    P<IDrawState> m_initialState;
    CRect m_area;
};

}  // namespace vanto::gui::win32
