/*
 * Decodes the embedded PNG once and makes each faded bitmap from a copy of it.
 */
#include "common/dialog/wx/BetaBadge.h"

#include <wx/mstream.h>

#include <algorithm>
#include <cstddef>

namespace common::dialog::wx {

extern const unsigned char kBetaBadgePng[];
extern const std::size_t kBetaBadgePng_size;

const wxImage& betaBadgeImage() {
    // The first call decodes and its outcome is kept, even a failure, so the PNG handler must be
    // registered before it.
    static const wxImage badge = [] {
        wxMemoryInputStream stream(kBetaBadgePng, kBetaBadgePng_size);
        wxImage image;
        if (image.LoadFile(stream, wxBITMAP_TYPE_PNG) && !image.HasAlpha()) {
            image.InitAlpha();
        }
        return image;
    }();
    return badge;
}

wxBitmap makeBadgeBitmap(int fade) {
    const wxImage& stored = betaBadgeImage();
    if (!stored.IsOk()) {
        return wxBitmap();
    }
    // Copy duplicates the pixels, so the stored badge keeps its alpha.
    wxImage faded = stored.Copy();
    const int limit = 255 - std::clamp(fade, 0, 255);
    unsigned char* const alpha = faded.GetAlpha();
    const int count = faded.GetWidth() * faded.GetHeight();
    for (int i = 0; i < count; ++i) {
        // With fade 55 the limit is 200: alpha 255 becomes 200, while 120 stays.
        alpha[i] = static_cast<unsigned char>(std::min<int>(limit, alpha[i]));
    }
    return wxBitmap(faded);
}

}  // namespace common::dialog::wx
