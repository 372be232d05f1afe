#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageLoader.h"
#include "vanto/gui/ImageSaver.h"

namespace vanto::gui {

// The registered image loaders and savers, itself a loader and a saver that asks them in turn.
// Registration happens at start-up on the main thread; loads may come from other threads
// afterwards as long as nothing is registered meanwhile.
class IImageManager : public virtual IImageLoader, public virtual IImageSaver {
public:
    virtual void addImageLoader(IImageLoader* loader) = 0;
    virtual void removeImageLoader(IImageLoader* loader) = 0;
    virtual void addImageSaver(IImageSaver* saver) = 0;
    virtual void removeImageSaver(IImageSaver* saver) = 0;
};

}  // namespace vanto::gui
