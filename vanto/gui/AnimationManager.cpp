/*
 * Finds a loader that can turn a stream or URI into an animation. The two try methods do the
 * search, and the two load methods call them and turn an empty result into
 * CFileFormatNotSupportedError. They share one registry of loaders, which has to be filled before
 * the first load because its entries decide who is asked.
 */
#include "vanto/gui/AnimationManager.h"

#include <algorithm>
#include <iterator>

#include "vanto/core/Cast.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/gui/ImageAnimationLoader.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/RewindableStream.h"

namespace vanto {

// The manager goes to out only after its first loader is registered, so an error on the way leaves
// out unchanged.
void TGlobalObjectCreator<gui::IAnimationManager>::create(P<gui::IAnimationManager>& out) {
    auto manager = newObject<gui::CAnimationManager>();
    const P<gui::IImageManager> images = gui::getImageManager();
    manager->addAnimationLoader(newObject<gui::CImageAnimationLoader>(images.get()).get());
    out = manager;
}

}  // namespace vanto

namespace vanto::gui {

P<IAnimationManager>& getAnimationManager() {
    return globalObject<IAnimationManager>();
}

void CAnimationManager::addAnimationLoader(IAnimationLoader* loader) {
    m_loaders.add(loader);
}

void CAnimationManager::removeAnimationLoader(IAnimationLoader* loader) {
    if (m_loaders.remove(loader)) {
        // The table must not keep pointing at a loader that may be destroyed now.
        m_loaders.forgetExtensionsOf(loader);
    }
}

P<IAnimation> CAnimationManager::tryLoadFromStream(IInStream& stream, IValueList* options,
                                                   bool flag) {
    // The loop walks this local list, not the registry itself, and its pointers keep the loaders
    // alive during the calls.
    const std::vector<P<IAnimationLoader>> loaders = m_loaders.loaders();
    CRewindableStream source(stream, loaders.size() > 1);
    for (auto it = loaders.rbegin(); it != loaders.rend(); ++it) {
        if (P<IAnimation> animation = (*it)->tryLoadFromStream(source.get(), options, flag)) {
            return animation;
        }
        // A loader that gave up may already have read part of the stream; without this step the
        // next one would start in the middle of the data.
        source.rewind();
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    // The search ends with this one loader: if it gives empty, no other is tried.
    const P<IAnimationLoader> loader = m_loaders.findFor(&uri);
    return loader ? loader->tryLoadFromURI(uri, options, flag) : nullptr;
}

P<IAnimation> CAnimationManager::loadFromStream(IInStream& stream, IValueList* options, bool flag) {
    P<IAnimation> animation = tryLoadFromStream(stream, options, flag);
    if (!animation) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
    return animation;
}

P<IAnimation> CAnimationManager::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    P<IAnimation> animation = tryLoadFromURI(uri, options, flag);
    if (!animation) {
        throw CFileFormatNotSupportedError(&uri);
    }
    return animation;
}

std::vector<String> CAnimationManager::getSupportedExtensions() const {
    return m_loaders.extensions();
}

}  // namespace vanto::gui
