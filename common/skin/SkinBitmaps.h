#pragma once

#include <memory>
#include <utility>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "common/skin/IBaseSkinProvider.h"
#include "graphics/RealMargins.h"

namespace common::skin {

// The skin's font as a wx font: the standard GUI font with the skin entry's face, size,
// weight, style and underline; the standard font unchanged when the entry has no face or no
// positive size. Look-up errors of the provider pass on.
wxFont makeSkinFont(vanto::gui::IBaseSkinProvider& provider, vanto::gui::EFont font);

// The skin image as a new bitmap owned by the caller, with its scale margins as the fixed
// parts of the margins. A file that cannot be read gives an invalid bitmap (and wx's log
// entry); look-up errors of the provider pass on.
std::pair<std::unique_ptr<wxBitmap>, graphics::CRealMargins> makeSkinBitmap(
    vanto::gui::IBaseSkinProvider& provider, vanto::gui::EImage image);

// The image file rendered at exactly width x height, a new bitmap with alpha owned by the
// caller (a picture that cannot be loaded is transparent; the reason is logged).
std::unique_ptr<wxBitmap> renderSkinImage(const vanto::IURI& uri, int width, int height);

// The local file the URI names.
wxString skinImagePath(const vanto::IURI& uri);

}  // namespace common::skin
