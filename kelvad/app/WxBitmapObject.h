#pragma once
// A bitmap that the wx page animations hand around as a reference-counted object.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "vanto/core/Object.h"

class wxDC;

// Owns one wxBitmap (none when made without one); the bitmap goes with the object. GUI thread
// only; raises nothing.
class CwxBitmapObject : public vanto::CObject {
public:
    explicit CwxBitmapObject(const wxBitmap& bitmap = wxBitmap());

    // Draws the bitmap at the context's origin: unscaled when it has width x height pixels,
    // else a copy scaled to that size (high quality when smooth). Without a bitmap, or for an
    // empty size, nothing is drawn.
    void draw(wxDC& dc, int width, int height, bool smooth) const;
    // A new image of the bitmap scaled to size (high quality when smooth, else nearest pixel);
    // an invalid image without a bitmap or for an empty size.
    wxImage scaledImage(const wxSize& size, bool smooth) const;
    // The bitmap's size; 0 x 0 without a bitmap.
    wxSize size() const;

    const wxBitmap& bitmap() const { return m_bitmap; }

private:
    wxBitmap m_bitmap;
};
