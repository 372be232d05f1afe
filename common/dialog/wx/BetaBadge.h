#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

namespace common::dialog::wx {

// The beta badge carried inside the program: "BETA VERSION" above "FOR TESTING PURPOSES ONLY!"
// on a grey plate, 194 x 60 pixels with alpha. An invalid image when the picture cannot be
// decoded (the PNG handler is not registered).
const wxImage& betaBadgeImage();

// The badge faded: red, green and blue as stored, alpha the smaller of 255 - fade and the
// stored alpha. fade is 0 to 255. GUI thread only.
wxBitmap makeBadgeBitmap(int fade);

}  // namespace common::dialog::wx
