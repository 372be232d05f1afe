#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"

namespace vanto::gui::win32 {

// The process-wide font factory of the wx back end: fonts by face, size in the framework's
// font-size unit at the display's DPI, style bits (1 bold, 2 italic, 4 underline; strike-out is
// not asked of new fonts) and antialiasing (1 on, 0 off, else the display's default). A face
// that is not installed still gives a font: fontconfig substitutes one, and the font's name
// tells which. No state, so any thread may call it. createFont raises CError when wx cannot make
// the font.
class CFontFactory : public CObject, public IFontFactory {
public:
    // Faces are cut to this many characters, the longest face name a font request holds.
    static constexpr std::int32_t kMaxFaceLength = 31;

    P<IFont> createFont(const String& face, std::int32_t size, std::int32_t style,
                        std::int32_t antialiasing, std::int32_t reserved1,
                        std::int32_t reserved2) override;
    // Whether a family of exactly this name is installed (no substitute counts).
    bool isFontAvailable(const String& face) override;
};

// The creator of the process-wide font factory.
void createFontFactory(P<IFontFactory>& factory);

}  // namespace vanto::gui::win32
