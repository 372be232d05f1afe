#pragma once
// A measurer of fixed widths for layout tests: every character (a surrogate pair is one) is 6
// pixels wide, 7 in bold, the digit 8 is 8 wide; a font of character height h has ascent h - 2
// and descent 3; the text extent is as high as the font. Faces: the two DejaVu families.

#include <set>
#include <string>
#include <vector>

#include "kelvad/minihtml/TextMeasurer.h"

namespace minihtml_test {

class CFixedMeasurer : public tw::minihtml::ITextMeasurer {
public:
    tw::minihtml::SFontKey GetDefaultFont() override {
        tw::minihtml::SFontKey fontKey;
        fontKey.face = u"DejaVu Sans";
        fontKey.height = -13;
        return fontKey;
    }
    bool CreateFont(const tw::minihtml::SFontKey& fontKey,
                    tw::minihtml::SFontEntry& entry) override {
        if (fontKey.face == u"Broken") {
            return false;
        }
        created.push_back(fontKey);
        const int height = fontKey.height < 0 ? -fontKey.height : fontKey.height;
        entry.fontKey = fontKey;
        entry.ascent = height - 2;
        entry.descent = 3;
        return true;
    }
    tw::minihtml::STextExtent MeasureText(const tw::minihtml::SFontEntry& font,
                                          const std::u16string& text) override {
        int width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] >= 0xD800 && text[i] <= 0xDBFF) {
                ++i;  // the low half of the pair
            }
            width += text[i] == u'8' ? 8 : font.fontKey.weight >= 700 ? 7 : 6;
        }
        return {width, font.ascent + font.descent};
    }
    bool IsFaceInstalled(const std::u16string& face) override { return faces.count(face) > 0; }

    std::set<std::u16string> faces = {u"DejaVu Sans", u"DejaVu Serif"};
    std::vector<tw::minihtml::SFontKey> created;
};

}  // namespace minihtml_test
