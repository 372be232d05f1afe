#pragma once

#include <array>
#include <cstdint>

#include "common/skin/SkinIdentifiers.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::gui {

// An image of a skin: its file, already resolved against the skin folder, and the fixed
// margins (left, top, right, bottom) that stay unscaled when it is stretched.
struct SSkinImage {
    P<IURI> uri;
    std::array<std::int32_t, 4> margins{0, 0, 0, 0};

    std::int32_t left() const { return margins[0]; }
    std::int32_t top() const { return margins[1]; }
    std::int32_t right() const { return margins[2]; }
    std::int32_t bottom() const { return margins[3]; }
};

// A font of a skin, size in points. The empty font (face "", size 0, no style) stands for
// "none defined".
struct SSkinFont {
    String face = String(u"");
    std::int32_t size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool isEmpty() const { return face.isEmpty() && size == 0; }
};

// The look of the wx modules: a skin's colours (0x00BBGGRR, red in the low byte), images,
// sizes and fonts by identifier, and the further files a skin folder holds. Reference counted;
// asked on the GUI thread. A colour, image or size that the skin does not define, or an
// identifier outside its set, raises vanto::CException.
class IBaseSkinProvider : public virtual IBase {
public:
    virtual std::uint32_t getColor(EColor color) = 0;
    virtual SSkinImage getImage(EImage image) = 0;
    virtual std::int32_t getSize(ESize size) = 0;
    virtual SSkinFont getFont(EFont font) = 0;
    // The file "folder/fileName" of the skin when it exists, else empty. Opens nothing.
    virtual P<IURI> openResource(const String& folder, const String& fileName) = 0;
};

}  // namespace vanto::gui
