#pragma once

#include <wx/image.h>

#include <vector>

class wxGIFDecoder;

namespace graphics::animation {

// One fully composed frame of a GIF file and how long it stays.
struct SComposedFrame {
    wxImage image;
    int delay = 0;
};

// Turns the frames of a decoded GIF into pictures of the whole logical screen (RGB with an
// alpha plane). Frame i starts from the background colour (transparent when the file names
// none); then every earlier frame j, in order, by its disposal: kept (0) or unspecified (-1)
// draws j, to background (1) fills j's rectangle with the background colour, to previous (2)
// leaves nothing; then frame i is drawn. Drawing a frame sets its pixels except those of its
// transparent colour index; what lies outside the screen is cut. Each frame is composed from
// scratch, so the work grows with the square of the frame count; it is done once, at load.
// Any thread.
std::vector<SComposedFrame> composeGifFrames(const wxGIFDecoder& decoder);

}  // namespace graphics::animation
