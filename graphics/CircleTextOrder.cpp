/*
 * Puts text into the order needed for circle text in one pass over a wide copy, reversing each run
 * that FriBidi's character types mark as right-to-left.
 */
#include "graphics/CircleTextOrder.h"

#include <fribidi.h>

#include <algorithm>
#include <string>

namespace graphics {
namespace {

bool isRightToLeftForCircleText(wchar_t ch) {
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(ch));
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

}  // namespace

wxString circleTextVisualOrder(const wxString& text) {
    static_assert(sizeof(wchar_t) == 4, "wide characters hold whole code points");
    std::wstring chars = text.ToStdWstring();
    auto it = chars.begin();
    while (it != chars.end()) {
        const auto start = std::find_if(it, chars.end(), isRightToLeftForCircleText);
        // Spaces and European digits have other bidi types and end a run, so two Hebrew words are
        // each reversed but keep their places.
        const auto end = std::find_if_not(start, chars.end(), isRightToLeftForCircleText);
        std::reverse(start, end);
        it = end;
    }
    return wxString(chars);
}

}  // namespace graphics
