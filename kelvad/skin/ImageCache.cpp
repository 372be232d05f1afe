/*
 * Loads images through the image manager and keeps them in one map that plain and sized requests
 * share. A request builds its key, looks it up while caching is on, and otherwise loads the file
 * and stores the result.
 */
#include "kelvad/skin/ImageCache.h"

#include <string>

#include "vanto/core/URI.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/ImageManager.h"

vanto::P<vanto::gui::IImage> CNewImageCache::getImage(const vanto::String& path) {
    const std::u16string key = path.toStdU16String();
    if (m_enabled) {
        const auto found = m_images.find(key);
        if (found != m_images.end()) {
            return found->second;
        }
    }
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(path);
    vanto::P<vanto::gui::IImage> image =
        vanto::gui::getImageManager()->loadFromURI(*uri, nullptr, true);
    // Reached only when the load returned, so an error thrown by a loader leaves the map as it
    // was.
    if (m_enabled) {
        m_images[key] = image;
    }
    return image;
}

vanto::P<vanto::gui::IImage> CNewImageCache::getScaledImage(const vanto::String& path,
                                                            std::int32_t width,
                                                            std::int32_t height) {
    // The size is part of the key, so one file can have several entries: icon.svg at 32 by 16
    // becomes icon.svg_32x16.
    const std::u16string key =
        path.toStdU16String() +
        vanto::String::fromUTF8Bytes("_" + std::to_string(width) + "x" + std::to_string(height))
            .toStdU16String();
    if (m_enabled) {
        const auto found = m_images.find(key);
        if (found != m_images.end()) {
            return found->second;
        }
    }
    const auto options = vanto::newObject<vanto::CValueList>();
    options->setInt(vanto::String(u"width"), width);
    options->setInt(vanto::String(u"height"), height);
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(path);
    vanto::P<vanto::gui::IImage> image =
        vanto::gui::getImageManager()->loadFromURI(*uri, options.get(), false);
    if (m_enabled) {
        m_images[key] = image;
    }
    return image;
}

// Switching back on starts with an empty map.
void CNewImageCache::setCachingEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        m_images.clear();
    }
}

// Expects the complete key, so a sized image is not found under its bare path.
bool CNewImageCache::contains(const vanto::String& key) const {
    return m_images.count(key.toStdU16String()) != 0;
}

const vanto::P<CNewImageCache>& getImageCache() {
    static const vanto::P<CNewImageCache> cache = vanto::newObject<CNewImageCache>();
    return cache;
}
