#include "vanto/gui/ImageAnimationLoader.h"

#include "vanto/core/Cast.h"
#include "vanto/gui/ImageAnimation.h"

namespace vanto::gui {
namespace {

P<IAnimation> animationOf(const P<IImage>& image) {
    if (!image) {
        return nullptr;
    }
    return newObject<CImageAnimation>(image.get());
}

}  // namespace

CImageAnimationLoader::CImageAnimationLoader(IImageLoader* loader)
    : m_imageLoader(loader), m_animationLoader(interfaceCast<IAnimationLoader>(loader)) {}

P<IAnimation> CImageAnimationLoader::tryLoadFromStream(IInStream& stream, IValueList* options,
                                                       bool flag) {
    if (m_animationLoader) {
        return m_animationLoader->tryLoadFromStream(stream, options, flag);
    }
    return m_imageLoader ? animationOf(m_imageLoader->tryLoadFromStream(stream, options, flag))
                         : nullptr;
}

P<IAnimation> CImageAnimationLoader::tryLoadFromURI(const IURI& uri, IValueList* options,
                                                    bool flag) {
    if (m_animationLoader) {
        return m_animationLoader->tryLoadFromURI(uri, options, flag);
    }
    return m_imageLoader ? animationOf(m_imageLoader->tryLoadFromURI(uri, options, flag)) : nullptr;
}

P<IAnimation> CImageAnimationLoader::loadFromStream(IInStream& stream, IValueList* options,
                                                    bool flag) {
    if (m_animationLoader) {
        return m_animationLoader->loadFromStream(stream, options, flag);
    }
    return animationOf(m_imageLoader->loadFromStream(stream, options, flag));
}

P<IAnimation> CImageAnimationLoader::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    if (m_animationLoader) {
        return m_animationLoader->loadFromURI(uri, options, flag);
    }
    return animationOf(m_imageLoader->loadFromURI(uri, options, flag));
}

std::vector<String> CImageAnimationLoader::getSupportedExtensions() const {
    std::vector<String> extensions;
    if (m_animationLoader) {
        extensions = m_animationLoader->getSupportedExtensions();
    }
    if (m_imageLoader) {
        const std::vector<String> images = m_imageLoader->getSupportedExtensions();
        extensions.insert(extensions.end(), images.begin(), images.end());
    }
    return extensions;
}

}  // namespace vanto::gui
