#include "vanto/gui/ImageManager.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/ResetableInStreamEmulator.h"
#include "vanto/gui/BitmapImageSaver.h"

namespace vanto {

void TGlobalObjectCreator<gui::IImageManager>::create(P<gui::IImageManager>& out) {
    auto manager = newObject<gui::CImageManager>();
    manager->addImageSaver(newObject<gui::CBitmapImageSaver>().get());
    out = manager;
}

}  // namespace vanto

namespace vanto::gui {
namespace {

// The lower-case extension of a URI, or empty when it has none.
String extensionOf(const IURI* uri) {
    if (!uri || !uri->hasExtension()) {
        return String();
    }
    return uri->getExtension().toLowerCase();
}

}  // namespace

P<IImageManager>& getImageManager() {
    return globalObject<IImageManager>();
}

void CImageManager::addImageLoader(IImageLoader* loader) {
    if (!loader) {
        return;
    }
    m_loaders.emplace_back(loader);
    for (const String& extension : loader->getSupportedExtensions()) {
        m_loaderByExtension[extension.toLowerCase()] = loader;
    }
}

void CImageManager::removeImageLoader(IImageLoader* loader) {
    const auto found = std::find(m_loaders.begin(), m_loaders.end(), loader);
    if (found != m_loaders.end()) {
        m_loaders.erase(found);
    }
    // Later lookups ask every loader in turn.
    m_loaderByExtension.clear();
}

void CImageManager::addImageSaver(IImageSaver* saver) {
    if (saver) {
        m_savers.emplace_back(saver);
    }
}

void CImageManager::removeImageSaver(IImageSaver* saver) {
    const auto found = std::find(m_savers.begin(), m_savers.end(), saver);
    if (found != m_savers.end()) {
        m_savers.erase(found);
    }
}

IImageLoader* CImageManager::findLoaderFor(const IURI* uri) const {
    const String extension = extensionOf(uri);
    if (extension.isEmpty()) {
        return nullptr;
    }
    const auto found = m_loaderByExtension.find(extension);
    return found == m_loaderByExtension.end() ? nullptr : found->second;
}

P<IImage> CImageManager::tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) {
    const std::vector<P<IImageLoader>> loaders = m_loaders;
    P<IInStream> source(&stream);
    auto* resettable = interfaceCast<IResetableInStream>(&stream);
    if (!resettable && loaders.size() > 1) {
        auto emulator = newObject<CResetableInStreamEmulator>(source);
        resettable = emulator.get();
        source = emulator;
    }
    const P<IStreamMarker> marker = resettable ? resettable->createMarker() : nullptr;
    const auto attempt = [&](IImageLoader& loader) -> P<IImage> {
        P<IImage> image = loader.tryLoadFromStream(*source, options, flag);
        if (!image && marker) {
            resettable->resetToMarker(marker.get());
        }
        return image;
    };
    const P<IURI> uri = stream.getURI();
    if (const P<IImageLoader> loader = findLoaderFor(uri.get())) {
        if (P<IImage> image = attempt(*loader)) {
            return image;
        }
    }
    for (auto it = loaders.rbegin(); it != loaders.rend(); ++it) {
        if (P<IImage> image = attempt(**it)) {
            return image;
        }
    }
    return nullptr;
}

P<IImage> CImageManager::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    const std::vector<P<IImageLoader>> loaders = m_loaders;
    if (const P<IImageLoader> loader = findLoaderFor(&uri)) {
        if (P<IImage> image = loader->tryLoadFromURI(uri, options, flag)) {
            return image;
        }
    }
    for (const P<IImageLoader>& loader : loaders) {
        if (P<IImage> image = loader->tryLoadFromURI(uri, options, flag)) {
            return image;
        }
    }
    return nullptr;
}

P<IImage> CImageManager::loadFromStream(IInStream& stream, IValueList* options, bool flag) {
    P<IImage> image = tryLoadFromStream(stream, options, flag);
    if (!image) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
    return image;
}

P<IImage> CImageManager::loadFromURI(const IURI& uri, IValueList* options, bool flag) {
    P<IImage> image = tryLoadFromURI(uri, options, flag);
    if (!image) {
        throw CFileFormatNotSupportedError(&uri);
    }
    return image;
}

std::vector<String> CImageManager::getSupportedExtensions() const {
    std::vector<String> extensions;
    for (const P<IImageLoader>& loader : m_loaders) {
        const std::vector<String> own = loader->getSupportedExtensions();
        extensions.insert(extensions.end(), own.begin(), own.end());
    }
    return extensions;
}

bool CImageManager::canSave(std::int32_t type, std::int32_t parameter, IValueList* options) {
    const std::vector<P<IImageSaver>> savers = m_savers;
    return std::any_of(savers.rbegin(), savers.rend(), [&](const P<IImageSaver>& saver) {
        return saver->canSave(type, parameter, options);
    });
}

bool CImageManager::trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                    std::int32_t parameter, IValueList* options) {
    const std::vector<P<IImageSaver>> savers = m_savers;
    for (auto it = savers.rbegin(); it != savers.rend(); ++it) {
        IImageSaver& saver = **it;
        if (saver.canSave(type, parameter, options) &&
            saver.trySaveToStream(image, stream, type, parameter, options)) {
            return true;
        }
    }
    return false;
}

bool CImageManager::trySaveToURI(IImage& image, const IURI& uri, std::int32_t type,
                                 std::int32_t parameter, IValueList* options) {
    const std::vector<P<IImageSaver>> savers = m_savers;
    for (auto it = savers.rbegin(); it != savers.rend(); ++it) {
        IImageSaver& saver = **it;
        if (saver.canSave(type, parameter, options) &&
            saver.trySaveToURI(image, uri, type, parameter, options)) {
            return true;
        }
    }
    return false;
}

void CImageManager::saveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                 std::int32_t parameter, IValueList* options) {
    if (!trySaveToStream(image, stream, type, parameter, options)) {
        throw CFileFormatNotSupportedError(stream.getURI().get());
    }
}

void CImageManager::saveToURI(IImage& image, const IURI& uri, std::int32_t type,
                              std::int32_t parameter, IValueList* options) {
    if (!trySaveToURI(image, uri, type, parameter, options)) {
        throw CFileFormatNotSupportedError(&uri);
    }
}

}  // namespace vanto::gui
