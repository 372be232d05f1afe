#pragma once

// The pictures the effect tests draw: 10 x 10, the left half opaque red and the right half
// transparent by a mask or of alpha 128, and an opaque blue one.
#include <wx/bitmap.h>
#include <wx/image.h>

namespace graphics::testing {

struct SEffectTestPictures {
    wxImage masked{10, 10};
    wxImage alpha{10, 10};
    wxImage opaque{10, 10};

    SEffectTestPictures() {
        masked.SetRGB(wxRect(0, 0, 5, 10), 255, 0, 0);
        masked.SetRGB(wxRect(5, 0, 5, 10), 1, 2, 3);
        masked.SetMaskColour(1, 2, 3);
        alpha.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
        alpha.SetAlpha();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                alpha.SetAlpha(x, y, x < 5 ? 255 : 128);
            }
        }
        opaque.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 200);
    }
};

}  // namespace graphics::testing
