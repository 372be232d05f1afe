// Wrapping texts to a width: breaks after separators, words never split, the input's lines
// kept, the running width restarting on each line.
#include <gtest/gtest.h>

#include "graphics/TextWrapper.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace graphics {
namespace {

wxFont wrapperTestFont() {
    return wxFont(wxFontInfo(12).FaceName(vanto::gui::win32::testing::kTestFontFamily));
}

TEST(TextWrapper, BreaksAfterSeparatorsAndKeepsTheInputsLines) {
    CTextWrapper wrapper(wrapperTestFont());
    // Widths are measured with the wrapper's own device context, so the cases hold whatever the
    // metrics of the test font are.
    const int word = wrapper.getDC().GetTextExtent("alpha ").x;
    const int wide = wrapper.getDC().GetTextExtent("alpha beta gamma").x + 4;
    struct Case {
        const char* name;
        const char* text;
        int width;
        const char* expected;
    };
    // The added pixels are slack for a line that should just fit. In "each line starts anew" the
    // first line nearly fills the width; if the running width were carried over the line break,
    // "beta" would get a break of its own. Separators stay at the end of their line, hence "alpha
    // beta " with its space.
    const Case cases[] = {
        {"empty", "", 100, ""},
        {"fits", "alpha beta", wide, "alpha beta"},
        {"two words a line", "alpha beta gamma", word * 2 + 2, "alpha beta \ngamma"},
        {"width 0: a break before every word", "ab cd", 0, "\nab \ncd"},
        {"hyphens end a line", "well-known", wrapper.getDC().GetTextExtent("well-").x + 1,
         "well-\nknown"},
        {"lines that fit stay", "alpha beta\ngamma", wide, "alpha beta\ngamma"},
        {"each line starts anew", "alpha alpha\nbeta", word * 2 + 2, "alpha alpha\nbeta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapper.wrapText(c.text, c.width), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace graphics
