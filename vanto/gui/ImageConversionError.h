#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto::gui {

// No scan converter turns one pixel format into another. The message is the text of
// "vanto.gui.CImageConversionError.Desc" ("Error converting image data (%DETAILS%).") with the
// details filled in.
class CImageConversionError : public CError {
public:
    explicit CImageConversionError(const String& details);

    String getDetails() const { return m_details; }

    // The details text of key with "%SOURCE%" and "%DEST%" replaced by the two formats' texts.
    static String describe(const char* key, const char* englishText, const IBase& source,
                           const IBase& dest);

private:
    String m_details;
};

}  // namespace vanto::gui
