/*
 * Finds a loader or saver for an image by asking the registered ones until one succeeds. Loads
 * first try the loader matched by extension, then go through the list; saves ask canSave before
 * writing. The try forms report failure by an empty image or false, and the load and save forms
 * call them and turn that into an exception. Each lookup works on its own copy of the list, which
 * also holds references to the entries.
 */
#include "vanto/gui/ImageManager.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/gui/BitmapImageSaver.h"
#include "vanto/gui/RewindableStream.h"

namespace vanto {

void TGlobalObjectCreator<gui::IImageManager>::create(P<gui::IImageManager>& out) {
    auto manager = newObject<gui::CImageManager>();
    // Registered before out is set, so the manager is handed over with BMP support in place. Being
    // first in the list it is asked last, so a saver added later for the same type takes
    // precedence.
    manager->addImageSaver(newObject<gui::CBitmapImageSaver>().get());
    out = manager;
}

}  // namespace vanto

namespace vanto::gui {

P<IImageManager>& getImageManager() {
    return globalObject<IImageManager>();
}

void CImageManager::addImageLoader(IImageLoader* loader) {
    m_loaders.add(loader);
}

void CImageManager::removeImageLoader(IImageLoader* loader) {
    m_loaders.remove(loader);
    // Later lookups ask every loader in turn.
    m_loaders.forgetAllExtensions();
}

void CImageManager::addImageSaver(IImageSaver* saver) {
    // Null is ignored, but duplicates are kept: a saver added twice is asked twice and must be
    // removed twice.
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

P<IImage> CImageManager::tryLoadFromStream(IInStream& stream, IValueList* options, bool flag) {
    const std::vector<P<IImageLoader>> loaders = m_loaders.loaders();
    CRewindableStream source(stream, loaders.size() > 1);
    // A loader may consume bytes before it declines, so the stream is rewound after each empty
    // result. It is not rewound after success, and an exception leaves at once without trying the
    // others.
    const auto attempt = [&](IImageLoader& loader) -> P<IImage> {
        P<IImage> image = loader.tryLoadFromStream(source.get(), options, flag);
        if (!image) {
            source.rewind();
        }
        return image;
    };
    const P<IURI> uri = stream.getURI();
    // The extension is only a hint: a loader that declines the content here does not end the
    // search, so a file with a misleading name can still load.
    if (const P<IImageLoader> loader = m_loaders.findFor(uri.get())) {
        if (P<IImage> image = attempt(*loader)) {
            return image;
        }
    }
    // Runs opposite to the URI form. If A and then B are registered, both accept the content and
    // no extension matches, a stream load gives B's image and a URI load gives A's.
    for (auto it = loaders.rbegin(); it != loaders.rend(); ++it) {
        if (P<IImage> image = attempt(**it)) {
            return image;
        }
    }
    return nullptr;
}

P<IImage> CImageManager::tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) {
    const std::vector<P<IImageLoader>> loaders = m_loaders.loaders();
    if (const P<IImageLoader> loader = m_loaders.findFor(&uri)) {
        if (P<IImage> image = loader->tryLoadFromURI(uri, options, flag)) {
            return image;
        }
    }
    // Goes through the full list, so the loader chosen by extension is asked again if it gave
    // nothing above.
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
        // The temporary reference from getURI lives until the exception has been constructed, so
        // the raw pointer stays valid for the constructor.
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
    return m_loaders.extensions();
}

bool CImageManager::canSave(std::int32_t type, std::int32_t parameter, IValueList* options) {
    const std::vector<P<IImageSaver>> savers = m_savers;
    // True means that some saver accepts the type; the save itself can still return false.
    return std::any_of(savers.rbegin(), savers.rend(), [&](const P<IImageSaver>& saver) {
        return saver->canSave(type, parameter, options);
    });
}

bool CImageManager::trySaveToStream(IImage& image, IOutStream& stream, std::int32_t type,
                                    std::int32_t parameter, IValueList* options) {
    const std::vector<P<IImageSaver>> savers = m_savers;
    for (auto it = savers.rbegin(); it != savers.rend(); ++it) {
        IImageSaver& saver = **it;
        // The test order matters: trySaveToStream runs only on a saver that accepts the type. One
        // that accepts but then returns false does not end the search; the next earlier one is
        // asked.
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
    // The exception is raised only when every saver refused or failed with false; a saver's own
    // exception passes through unchanged.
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
