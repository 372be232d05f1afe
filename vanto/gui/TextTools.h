#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/TextAttributes.h"

namespace vanto::gui {

// The metrics of one line of text in pixels.
struct STextLineMetrics {
    std::int32_t width = 0;
    std::int32_t ascent = 0;
    // Descent plus external leading.
    std::int32_t descentLeading = 0;

    std::int32_t height() const { return ascent + descentLeading; }
};

// Measures and draws blocks of text wrapped to a width, greedily by words: a carriage return
// or line feed ends a line, a space or tab allows a break; the one break character that ends a
// line is dropped. A word wider than the width stays on a line of its own. Text may carry font
// runs (ITextAttributes); without them the surface's current font is used throughout.
// Positions are character indices, -1 meaning the end of the text. Holds its measuring
// surface; belongs to the thread that draws. Errors of the surface pass through.
class CTextTools : public CObject {
public:
    explicit CTextTools(IDraw* surface);

    // The next line from position on (which it advances), or the null string when position is
    // -1. metrics and lineAttributes (the line's font runs) are filled when not null.
    String wrapLine(const String& text, ITextAttributes* attributes, std::int32_t& position,
                    std::int32_t maxWidth, STextLineMetrics* metrics = nullptr,
                    P<ITextAttributes>* lineAttributes = nullptr);
    // The size of text as one line; metrics receives its width, ascent and descent.
    CSize measureLine(const String& text, ITextAttributes* attributes,
                      STextLineMetrics* metrics = nullptr);
    // The number of lines of text wrapped to maxWidth; size receives the widest line and the
    // block's height (each line trunc(lineSpacing × line height + 0.5)). Without lines (no
    // text or maxWidth <= 0) one empty line of the current font.
    std::int32_t measure(const String& text, ITextAttributes* attributes, std::int32_t maxWidth,
                         double lineSpacing, CSize* size);
    // The height of measure; width receives the widest line when not null.
    std::int32_t measureHeight(const String& text, ITextAttributes* attributes,
                               std::int32_t maxWidth, double lineSpacing, std::int32_t* width);
    // Draws text wrapped to rect's width, each line placed by horizontal (0 left .. 1 right)
    // and the block by vertical (0 top .. 1 bottom), clipped to rect when clip is set. The
    // surface's font and clip are restored also when drawing raises.
    void drawWrapped(IDraw& surface, const CRect& rect, const String& text,
                     ITextAttributes* attributes, double lineSpacing, double horizontal,
                     double vertical, bool clip);

private:
    P<IDraw> m_surface;
};

}  // namespace vanto::gui
