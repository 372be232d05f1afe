#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <ostream>

#include "common/skin/SkinScrollBar.h"

namespace common::skin::testing {

// An opaque picture of one colour, with an alpha channel as skin images have.
inline wxBitmap solid(int w, int h, const wxColour& colour) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.SetAlpha(x, y, 255);
        }
    }
    return wxBitmap(image, 32);
}

inline SMarginBitmap solidPatch(int w, int h, const wxColour& colour, int margin) {
    return {solid(w, h, colour), graphics::CRealMargins(margin, margin, margin, margin)};
}

// Draws into a fresh white w x h picture and hands back its pixels.
inline wxImage render(int w, int h, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour pixel(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) {
        ADD_FAILURE() << "pixel " << x << "," << y << " lies outside the " << image.GetWidth()
                      << "x" << image.GetHeight() << " picture";
        return wxColour();
    }
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Any pixel of the colour in the column range [x1, x2) of the picture.
inline bool hasColourInColumns(const wxImage& image, int x1, int x2, const wxColour& colour) {
    for (int x = x1; x < x2 && x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (pixel(image, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The leftmost column from x1 holding a pixel that is not the background colour, or -1.
inline int firstInkColumn(const wxImage& image, int x1, int x2, const wxColour& background) {
    for (int x = x1; x < x2 && x < image.GetWidth(); ++x) {
        for (int y = 1; y + 1 < image.GetHeight(); ++y) {
            if (pixel(image, x, y) != background) {
                return x;
            }
        }
    }
    return -1;
}

}  // namespace common::skin::testing

// Colours print as their components in failure messages.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
         << ")";
}
