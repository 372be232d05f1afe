#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The process-wide icon factory. Icons of the system image list, of the stock resources of
// the system modules and of file types are pictures of the desktop's icon theme (see
// findThemeIconFile); "iconfile" and "file" URIs name picture files; "embeddedresourceicon"
// URIs carry their pixels; "winHandle" URIs made by CWin32IconHandleURI hand their icon over.
// Program modules hold no icon resources here, so "winModRes" URIs give no icon.
class CIconFactory : public CObject, public IIconFactory {
public:
    CIconFactory();

    P<IIcon> loadIcon(const IURI& uri, std::int32_t width, std::int32_t height) override;
    // A "winsysicon" index that is no number raises CParseError. A malformed
    // "embeddedresourceicon" record (negative or too large sizes, fewer pixels than it
    // declares) gives null.
    P<IIcon> tryLoadIcon(const IURI& uri, std::int32_t width, std::int32_t height) override;
    P<IURI> getStockIconUri(std::int32_t kind) override;
    P<IURI> createEmbeddedIconUri(const void* pixels, std::int32_t stride,
                                  std::int32_t rows) override;

private:
    bool m_newerStockIcons;
};

// The small and the large icon size of the system.
inline constexpr std::int32_t kSmallIconSize = 16;
inline constexpr std::int32_t kLargeIconSize = 32;

// The icon-theme name of a stock resource ("shell32.dll", -4 is the folder), matched without
// regard to the case of the module and with or without its ".dll"; the null text when the
// resource is none of the stock icons.
String themeIconOfStockResource(const String& module, std::int32_t index);

}  // namespace vanto::win32
