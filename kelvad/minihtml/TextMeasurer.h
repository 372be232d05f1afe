#pragma once
// What the small HTML control needs to know about fonts and text: the fonts a document asks
// for, their vertical metrics, the extent of a text run and which faces are installed. The
// control measures through the GUI back end; tests use a measurer of fixed character widths.

#include <cstdint>
#include <string>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"

namespace tw::minihtml {

// A wanted font: face (at most kMaxFaceLength characters), character height (negative:
// pixels of the character without internal leading, as font requests carry it), weight (400
// normal, 700 bold) and the three style flags. Two fonts are the same when all fields are.
struct SFontKey {
    static constexpr std::size_t kMaxFaceLength = 31;

    std::u16string face;
    std::int32_t height = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const SFontKey&) const = default;
};

// A font made for a document: what was asked, the metrics the layout works with (ascent, and
// descent with one pixel below the baseline added) and the framework font that draws it (null
// for measurers that do not draw).
struct SFontEntry {
    SFontKey fontKey;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    vanto::P<vanto::gui::IFont> font;
};

struct STextExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Used on the GUI thread while a document is built.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // The font a document starts with: the default GUI font.
    virtual SFontKey GetDefaultFont() = 0;
    // Makes the font of fontKey into entry (fontKey, metrics, font); false when it cannot be made.
    virtual bool CreateFont(const SFontKey& fontKey, SFontEntry& entry) = 0;
    // The extent of one line of text (UTF-16) in the font.
    virtual STextExtent MeasureText(const SFontEntry& font, const std::u16string& text) = 0;
    // Whether a family of exactly this name is installed.
    virtual bool IsFaceInstalled(const std::u16string& face) = 0;
};

}  // namespace tw::minihtml
