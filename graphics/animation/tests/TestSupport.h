#pragma once

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/animation/Animation.h"
#include "graphics/animation/AnimationRegistry.h"
#include "graphics/animation/GIFAnimation.h"

// Colours print as #RRGGBB in test messages.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

namespace graphics::animation::testing {

inline wxFileName fixture(const char* name) {
    return wxFileName(wxString::FromUTF8(TW_FIXTURES), wxString::FromUTF8(name));
}

// A picture of one colour.
inline wxBitmap* solidBitmap(int width, int height, unsigned char r, unsigned char g,
                             unsigned char b) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return new wxBitmap(image);
}

inline wxColour pixelOf(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A drawing target over a picture of the given size: the picture holds what was drawn once
// finish() has run.
class CImageCanvas {
public:
    CImageCanvas(int width, int height, const wxColour& fill) : m_image(width, height) {
        m_image.SetRGB(wxRect(0, 0, width, height), fill.Red(), fill.Green(), fill.Blue());
        m_context = vanto::newObject<TEffectGraphicsContext>(
            std::unique_ptr<wxGraphicsContext>(wxGraphicsContext::Create(m_image)));
    }
    TEffectGraphicsContext& context() { return *m_context; }
    const wxImage& finish() {
        m_context = nullptr;
        return m_image;
    }

private:
    wxImage m_image;
    vanto::P<TEffectGraphicsContext> m_context;
};

inline wxColour colourAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The frame and GIF prototypes, registered once for the process as the element factory does.
inline void registerStandardPrototypes() {
    static const bool registered = [] {
        registerAnimationPrototype(CAnimation::create(-1));
        registerAnimationPrototype(CGIFAnimation::create());
        return true;
    }();
    (void)registered;
}

inline bool near(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) <= tolerance &&
           std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

}  // namespace graphics::animation::testing
