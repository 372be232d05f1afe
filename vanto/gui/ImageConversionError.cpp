#include "vanto/gui/ImageConversionError.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto::gui {

CImageConversionError::CImageConversionError(const String& details)
    : CError(lookupText("vanto.gui.CImageConversionError.Desc",
                        "Error converting image data (%DETAILS%).")
                 .replaceAll(String("%DETAILS%"), details)),
      m_details(details) {}

String CImageConversionError::describe(const char* key, const char* englishText,
                                       const IBase& source, const IBase& dest) {
    return lookupText(key, englishText)
        .replaceAll(String("%SOURCE%"), source.toString())
        .replaceAll(String("%DEST%"), dest.toString());
}

}  // namespace vanto::gui
