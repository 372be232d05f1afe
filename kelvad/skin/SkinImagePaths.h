#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

class wxBitmap;

// Finding and loading skin images. A skin names its images by file path whose extension may be
// missing or wrong: the helpers try the path itself, then the base name with ".jng", ".png" (and
// ".svg" where asked) in the path's folder and, when asked, in the default skin images folder
// (the application's, IAppServices::GetDefaultSkinImagesFolder). Paths are POSIX paths. Missing
// files never raise: the resolvers give empty, the loaders null; broken files give null too.

// The existing file among path, path's base name + ".jng" / ".png", the same in the default
// folder; empty when none exists.
vanto::String resolveSkinImagePath(const vanto::String& path, bool useDefaultFolder);
// As above with the extensions chosen: ".jng", ".png", ".svg" in this order where asked.
vanto::String resolveSkinImagePathByTypes(const vanto::String& path, bool tryPng, bool tryJng,
                                          bool trySvg, bool useDefaultFolder);

// The image through the program's image cache, or null.
vanto::P<vanto::gui::IImage> loadSkinImage(const vanto::String& path, bool useDefaultFolder);
// The ".svg" file of the path rendered at width × height through the cache, or null.
vanto::P<vanto::gui::IImage> loadSkinSvgImage(const vanto::String& path, std::int32_t width,
                                              std::int32_t height, bool useDefaultFolder);

// New wx bitmaps (the caller owns them) of a name below the current skin's images folder, or
// of a path; null when missing or unreadable.
wxBitmap* loadSkinWxBitmap(const vanto::String& name);
wxBitmap* loadWxBitmapFromSkinPath(const vanto::String& path, bool useDefaultFolder);
wxBitmap* loadSkinSvgWxBitmap(const vanto::String& name, std::int32_t width, std::int32_t height,
                              bool useDefaultFolder);

// Writes the image as a PNG file; false on failure, which the run report records
// ("StoreVantoImage::error: type: %s text: %s").
bool StoreVantoImage(vanto::gui::IImage& image, const vanto::String& path);
