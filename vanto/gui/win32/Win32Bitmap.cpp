#include "vanto/gui/win32/Win32Bitmap.h"

#include <new>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto::gui::win32 {

namespace {

[[noreturn]] void notImplemented() {
    throw CException(String("Not implemented"), String("Error"));
}

}  // namespace

CWin32Bitmap::CWin32Bitmap(std::int32_t width, std::int32_t height) {
    const std::int64_t bytes = std::int64_t{width} * height * 4;
    if (width < 0 || height < 0 || bytes > std::int64_t{INT32_MAX}) {
        throw CError(lookupText("vanto.gui.win32.ErrorCreateGDIObject",
                                "Error creating a GDI object of type '%TYPE%'.")
                         .replaceAll(String("%TYPE%"), String("DIBSection")));
    }
    m_pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]());
    if (!m_pixels && bytes > 0) {
        throw CError(lookupText("vanto.gui.win32.ErrorCreateGDIObject",
                                "Error creating a GDI object of type '%TYPE%'.")
                         .replaceAll(String("%TYPE%"), String("DIBSection")));
    }
    m_handle = {m_pixels.get(), width, height, width * 4};
}

CSize CWin32Bitmap::getSize() const {
    notImplemented();
}
bool CWin32Bitmap::isOpaque() const {
    notImplemented();
}
P<IPixelFormat> CWin32Bitmap::getPixelFormat() const {
    notImplemented();
}
P<IImageScan> CWin32Bitmap::tryCreateScan(const IPixelFormat&, const CRect*, bool,
                                          IImageScanConverterFactory*) {
    notImplemented();
}
P<IImageScan> CWin32Bitmap::createScan(const IPixelFormat&, const CRect*, bool,
                                       IImageScanConverterFactory*) {
    notImplemented();
}
void CWin32Bitmap::setUserData(IBase*) {
    notImplemented();
}
P<IBase> CWin32Bitmap::getUserData() const {
    notImplemented();
}
void CWin32Bitmap::setUserObject(CObject*) {
    notImplemented();
}
P<CObject> CWin32Bitmap::getUserObject() const {
    notImplemented();
}

CWin32Bitmap* queryWin32Bitmap(const IBase* object, bool followDelegate) {
    return interfaceCast<CWin32Bitmap>(object, followDelegate);
}

}  // namespace vanto::gui::win32
