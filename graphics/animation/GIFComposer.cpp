/*
 * Plays a GIF's frames onto an RGBA canvas of the logical screen and takes a picture after each
 * one. A base canvas carries what the next frame starts from; every frame is drawn on a copy of
 * it, the copy becomes the picture, and the frame's disposal method then decides how the base
 * itself changes. Frames must be handled in file order, since each base results from the disposals
 * before it.
 */
#include "graphics/animation/GIFComposer.h"

#include <wx/gifdecod.h>

#include <algorithm>
#include <cstring>

namespace graphics::animation {

namespace {

struct SRgba {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    unsigned char a = 0;
};

// The screen being composed, one pixel after the other.
class CCanvas {
public:
    CCanvas(int width, int height, SRgba background)
        : m_width(width),
          m_height(height),
          m_background(background),
          m_pixels(std::size_t(width) * std::size_t(height), background) {}

    void drawFrame(const wxGIFDecoder& decoder, unsigned frame) {
        const wxPoint origin = decoder.GetFramePosition(frame);
        const wxSize size = decoder.GetFrameSize(frame);
        const unsigned char* indices = decoder.GetData(frame);
        const unsigned char* palette = decoder.GetPalette(frame);
        const unsigned colours = decoder.GetNcolours(frame);
        // The decoder reports -1 when the frame has no transparent colour; pixel indices are never
        // negative, so the comparison below then skips nothing.
        const int transparent = decoder.GetTransparentColourIndex(frame);
        if (indices == nullptr || palette == nullptr) {
            return;
        }
        for (int y = 0; y < size.y; ++y) {
            const int cy = origin.y + y;
            if (cy < 0 || cy >= m_height) {
                continue;
            }
            for (int x = 0; x < size.x; ++x) {
                const int cx = origin.x + x;
                // Indices are stored row by row at the frame's own width, not the screen's: in a
                // frame 5 pixels wide, x 3 of row 2 is entry 13. Clipping therefore skips pixels
                // but never shifts this position.
                const unsigned index = indices[std::size_t(y) * std::size_t(size.x) + x];
                if (cx < 0 || cx >= m_width || int(index) == transparent) {
                    continue;
                }
                SRgba& pixel = at(cx, cy);
                // The palette has three bytes per colour, so index 2 reads bytes 6 to 8. An index
                // beyond the palette would read past its end and becomes opaque black instead.
                if (index < colours) {
                    pixel = {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2],
                             255};
                } else {
                    pixel = {0, 0, 0, 255};
                }
            }
        }
    }

    void clearFrame(const wxGIFDecoder& decoder, unsigned frame) {
        const wxPoint origin = decoder.GetFramePosition(frame);
        const wxSize size = decoder.GetFrameSize(frame);
        const int left = std::max(0, origin.x);
        // Cuts the rectangle to the screen: on a screen 100 wide, a frame at x 90 with width 20
        // clears columns 90 to 99. If nothing overlaps, left is not below right and the loop does
        // not run.
        const int right = std::min(m_width, origin.x + size.x);
        for (int cy = std::max(0, origin.y); cy < std::min(m_height, origin.y + size.y); ++cy) {
            for (int cx = left; cx < right; ++cx) {
                at(cx, cy) = m_background;
            }
        }
    }

    wxImage toImage() const {
        const std::size_t count = m_pixels.size();
        // wxImage takes RGB and alpha as separate planes. With the last constructor argument false
        // it owns both buffers and releases them with free(), so they must come from malloc and
        // not from new[].
        auto* rgb = static_cast<unsigned char*>(std::malloc(count * 3));
        auto* alpha = static_cast<unsigned char*>(std::malloc(count));
        for (std::size_t i = 0; i < count; ++i) {
            rgb[3 * i] = m_pixels[i].r;
            rgb[3 * i + 1] = m_pixels[i].g;
            rgb[3 * i + 2] = m_pixels[i].b;
            alpha[i] = m_pixels[i].a;
        }
        return wxImage(m_width, m_height, rgb, alpha, false);
    }

private:
    SRgba& at(int x, int y) { return m_pixels[std::size_t(y) * std::size_t(m_width) + x]; }

    int m_width;
    int m_height;
    SRgba m_background;
    std::vector<SRgba> m_pixels;
};

}  // namespace

std::vector<SComposedFrame> composeGifFrames(const wxGIFDecoder& decoder) {
    const wxSize screen = decoder.GetAnimationSize();
    // Stays fully transparent, with alpha 0, unless the decoder supplies a background colour.
    SRgba background;
    const wxColour colour = decoder.GetBackgroundColour();
    if (colour.IsOk()) {
        background = {colour.Red(), colour.Green(), colour.Blue(), 255};
    }
    std::vector<SComposedFrame> frames;
    // Must come before the canvas is built, because a negative side converted to size_t would ask
    // for an enormous pixel buffer.
    if (screen.x <= 0 || screen.y <= 0) {
        return frames;
    }
    const unsigned count = decoder.GetFrameCount();
    frames.reserve(count);
    // What frame i starts from is what frame i - 1 started from with frame i - 1's disposal
    // applied, so one running canvas gives every frame in linear time.
    CCanvas base(screen.x, screen.y, background);
    for (unsigned i = 0; i < count; ++i) {
        // Drawing on a copy keeps the base free of this frame until its disposal is known. If
        // frame 0 is kept and frame 1 is disposed to previous, frame 2 starts from frame 0 alone.
        CCanvas canvas = base;
        canvas.drawFrame(decoder, i);
        frames.push_back({canvas.toImage(), int(decoder.GetDelay(i))});
        switch (decoder.GetDisposalMethod(i)) {
            case wxANIM_UNSPECIFIED:
            case wxANIM_DONOTREMOVE:
                base.drawFrame(decoder, i);
                break;
            case wxANIM_TOBACKGROUND:
                base.clearFrame(decoder, i);
                break;
            case wxANIM_TOPREVIOUS:
                break;
        }
    }
    return frames;
}

}  // namespace graphics::animation
