#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/AnimationLoader.h"
#include "vanto/gui/ImageLoader.h"

namespace vanto::gui {

// An animation loader over an image loader: every still image becomes a one-frame
// CImageAnimation. When the image loader is itself an animation loader, the loads go to it
// unchanged. Holds the loader; the loader's errors pass through.
class CImageAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    explicit CImageAnimationLoader(IImageLoader* loader);

    P<IAnimation> tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IAnimation> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    P<IAnimation> loadFromStream(IInStream& stream, IValueList* options, bool flag) override;
    P<IAnimation> loadFromURI(const IURI& uri, IValueList* options, bool flag) override;
    // The animation loader's extensions (when there is one), then the image loader's.
    std::vector<String> getSupportedExtensions() const override;

private:
    P<IImageLoader> m_imageLoader;
    P<IAnimationLoader> m_animationLoader;
};

}  // namespace vanto::gui
