#pragma once

#include <cstdint>
#include <map>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

// The framework images the main program loads by file path. While caching is on, an image
// asked for again comes from the cache; a sized image (an SVG rendered at that size) is kept
// under "path_WIDTHxHEIGHT". Switching caching off empties the cache for good. Keys are exact
// (case-sensitive). A file that no loader takes or that cannot be opened raises the loader's
// error and nothing is kept. GUI thread only.
class CNewImageCache : public vanto::CObject {
public:
    vanto::P<vanto::gui::IImage> getImage(const vanto::String& path);
    vanto::P<vanto::gui::IImage> getScaledImage(const vanto::String& path, std::int32_t width,
                                                std::int32_t height);
    void setCachingEnabled(bool enabled);
    bool isCachingEnabled() const { return m_enabled; }
    std::size_t getCount() const { return m_images.size(); }
    bool contains(const vanto::String& key) const;

private:
    std::map<std::u16string, vanto::P<vanto::gui::IImage>> m_images;
    bool m_enabled = true;
};

// The program's one image cache, made on first use.
const vanto::P<CNewImageCache>& getImageCache();
