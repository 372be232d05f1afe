#include "vanto/gui/AnimationManager.h"

#include <algorithm>
#include <iterator>

#include "vanto/core/Cast.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/ResetableInStreamEmulator.h"
#include "vanto/gui/ImageAnimationLoader.h"
#include "vanto/gui/ImageManager.h"

namespace vanto {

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
    if (!loader) {
        return;
    }
    m_loaders.emplace_back(loader);
    for (const String& extension : loader->getSupportedExtensions()) {
        m_loaderByExtension[extension.toLowerCase()] = loader;
    }
}

void CAnimationManager::removeAnimationLoader(IAnimationLoader* loader) {
    const auto found = std::find(m_loaders.begin(), m_loaders.end(), loader);
    if (found == m_loaders.end()) {
        return;
    }
    // The table must not keep pointing at a loader that may be destroyed now.
    std::erase_if(m_loaderByExtension,
                  [loader](const auto& entry) { return entry.second == loader; });
    m_loaders.erase(found);
}

P<IAnimation> CAnimationManager::tryLoadAnimationFromStream(IInStream& stream, IValueList* options,
                                                            bool flag) {
    const std::vector<P<IAnimationLoader>> loaders = m_loaders;
    P<IInStream> source(&stream);
    auto* resettable = interfaceCast<IResetableInStream>(&stream);
    if (!resettable && loaders.size() > 1) {
        auto emulator = newObject<CResetableInStreamEmulator>(source);
        resettable = emulator.get();
        source = emulator;
    }
    const P<IStreamMarker> marker = resettable ? resettable->createMarker() : nullptr;
    for (auto it = loaders.rbegin(); it != loaders.rend(); ++it) {
        if (P<IAnimation> animation = (*it)->tryLoadAnimationFromStream(*source, options, flag)) {
            return animation;
        }
        if (marker) {
            resettable->resetToMarker(marker.get());
        }
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::tryLoadAnimationFromURI(const IURI& uri, IValueList* options,
                                                         bool flag) {
    if (!uri.hasExtension()) {
        return nullptr;
    }
    const auto found = m_loaderByExtension.find(uri.getExtension().toLowerCase());
    if (found == m_loaderByExtension.end()) {
        return nullptr;
    }
    const P<IAnimationLoader> loader = found->second;
    return loader->tryLoadAnimationFromURI(uri, options, flag);
}

P<IAnimation> CAnimationManager::loadAnimationFromStream(IInStream& stream, IValueList* options,
                                                         bool flag) {
    P<IAnimation> animation = tryLoadAnimationFromStream(stream, options, flag);
    if (!animation) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
    return animation;
}

P<IAnimation> CAnimationManager::loadAnimationFromURI(const IURI& uri, IValueList* options,
                                                      bool flag) {
    P<IAnimation> animation = tryLoadAnimationFromURI(uri, options, flag);
    if (!animation) {
        throw CFileFormatNotSupportedError(&uri);
    }
    return animation;
}

std::vector<String> CAnimationManager::getSupportedExtensions() const {
    std::vector<String> extensions;
    for (const P<IAnimationLoader>& loader : m_loaders) {
        const std::vector<String> own = loader->getSupportedExtensions();
        extensions.insert(extensions.end(), own.begin(), own.end());
    }
    return extensions;
}

}  // namespace vanto::gui
