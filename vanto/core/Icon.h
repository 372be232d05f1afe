#pragma once

#include <cstdint>
#include <utility>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// A loaded icon.
class IIcon : public virtual IBase {
public:
    // (width, height) in pixels.
    virtual std::pair<std::int32_t, std::int32_t> getSize() const = 0;
};

// Turns icon URIs into icons. The system layer provides the singleton (globalObject).
class IIconFactory : public virtual IBase {
public:
    // The icon, or CError "Error loading icon '%URI%'." when there is none.
    virtual P<IIcon> loadIcon(const IURI& uri, std::int32_t width, std::int32_t height) = 0;
    // The icon, or null when the URI names none that can be loaded.
    virtual P<IIcon> tryLoadIcon(const IURI& uri, std::int32_t width, std::int32_t height) = 0;
    // The URI of one of the stock icons (kinds 0-12; others give a default).
    virtual P<IURI> getStockIconUri(std::int32_t kind) = 0;
    // An "embeddedresourceicon" URI holding the pixels: rows of |stride| bytes, 4 bytes per
    // pixel (blue, green, red, alpha), the first row at pixels and each further one stride
    // bytes after the previous.
    virtual P<IURI> createEmbeddedIconUri(const void* pixels, std::int32_t stride,
                                          std::int32_t rows) = 0;
};

template <>
struct TGlobalObjectCreator<IIconFactory> {
    static void create(P<IIconFactory>& out);
};

}  // namespace vanto
