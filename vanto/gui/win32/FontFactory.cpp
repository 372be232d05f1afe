/*
 * Turns a face, size and style bits into a font request, has the wx font made from it and wraps
 * the result measured on the display. Creation and the availability query shorten the face in the
 * same way, so both ask about the same name.
 */
#include "vanto/gui/win32/FontFactory.h"

#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/PangoText.h"

namespace vanto::gui::win32 {

namespace {

std::string requestedFace(const String& face) {
    const String cut = face.getLength() > CFontFactory::kMaxFaceLength
                           ? face.substring(0, CFontFactory::kMaxFaceLength)
                           : face;
    // A null face becomes an empty family name, so toStdString is not called on a null string.
    return cut.isNull() ? std::string() : cut.toStdString();
}

}  // namespace

P<IFont> CFontFactory::createFont(const String& face, std::int32_t size, std::int32_t style,
                                  std::int32_t antialiasing, std::int32_t, std::int32_t) {
    SFontRequest request;
    request.face = requestedFace(face);
    request.height = characterHeightForSize(size, displayDpi());
    request.bold = (style & 1) != 0;
    request.italic = (style & 2) != 0;
    request.underline = (style & 4) != 0;
    // Values other than 0 and 1 collapse to -1, the display's default.
    request.antialiasing = antialiasing == 1 || antialiasing == 0 ? antialiasing : -1;
    const SFontHandle handle = createFontHandle(request);
    if (!handle.font.IsOk()) {
        // The message names the face as the caller gave it, before the cut.
        throw CError(lookupText("vanto.gui.win32.CFont.createFont", "Error creating font '%NAME%'.")
                         .replaceAll(String("%NAME%"), face));
    }
    return newWin32Font(handle, nullptr);
}

bool CFontFactory::isFontAvailable(const String& face) {
    return isPangoFamilyInstalled(requestedFace(face));
}

void createFontFactory(P<IFontFactory>& factory) {
    factory = newObject<CFontFactory>();
}

}  // namespace vanto::gui::win32
