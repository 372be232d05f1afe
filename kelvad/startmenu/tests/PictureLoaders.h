#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"

namespace startmenutest {

// The image manager reads PNG and SVG files from now on (once per process).
inline void registerPictureLoaders() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
    }
}

}  // namespace startmenutest
