#pragma once
// Framework images as wx images and back, for the helpers that hand pictures to wx.

#include <wx/image.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/RGBAImage.h"

// The picture with straight alpha; raises the framework's conversion error when the image
// cannot be read as 32-bit pixels.
wxImage toWxImage(vanto::gui::IImage& image);
// A new 32-bit image of the wx image (alpha 255 where it has none) in the given format.
vanto::P<vanto::gui::CRGBAImage> fromWxImage(const wxImage& image,
                                             const vanto::gui::CRGBAPixelFormat& format);
