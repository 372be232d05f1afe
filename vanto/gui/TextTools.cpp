/*
 * Breaks text into lines that fit a width, and measures or draws the resulting block. Both walk
 * the text in the same way: a position starts at 0, each wrapLine call returns one line and moves
 * the position on, and -1 ends the walk. wrapLine tries ever longer pieces through measureLine,
 * which sizes them on the held surface and switches its font for runs that bring their own.
 * Drawing goes to a surface passed in, which need not be the measuring one.
 */
#include "vanto/gui/TextTools.h"

#include <algorithm>

#include "vanto/gui/Font.h"

namespace vanto::gui {
namespace {

enum class BreakKind { None, Return, LineFeed, Space, Tab };

// The defaults describe a search that found nothing. Their -1 is also what slice and getRange take
// as the end of the text, so position can be passed on without a check.
struct Break {
    std::int32_t position = -1;
    BreakKind kind = BreakKind::None;
};

// A null text counts as empty. Searching from the length itself, as happens after a line feed on
// the last character, finds nothing.
Break findBreak(const String& text, std::int32_t from) {
    const std::int32_t length = text.isNull() ? 0 : text.getLength();
    for (std::int32_t i = from; i < length; ++i) {
        switch (text->charAt(i)) {
            case u'\r':
                return {i, BreakKind::Return};
            case u'\n':
                return {i, BreakKind::LineFeed};
            case u' ':
                return {i, BreakKind::Space};
            case u'\t':
                return {i, BreakKind::Tab};
            default:
                break;
        }
    }
    return {};
}

// The characters [from, to) of text; to -1 means the end.
String slice(const String& text, std::int32_t from, std::int32_t to) {
    // Both ends are cut to the length, so a run reaching past the text yields what is there: in a
    // text of 5 characters, 3 to 9 gives the last two.
    const std::int32_t length = text.getLength();
    return text.substring(std::min(from, length), to < 0 ? length : std::min(to, length));
}

// Adding 0.5 before the cast rounds a positive advance to the nearest pixel: spacing 1.5 and
// height 15 give 22.5 + 0.5 = 23, while 1.2 and 16 give 19.7, cut to 19.
std::int32_t lineAdvance(double lineSpacing, const STextLineMetrics& metrics) {
    return static_cast<std::int32_t>(lineSpacing * metrics.height() + 0.5);
}

bool hasRuns(ITextAttributes* attributes) {
    return attributes && !attributes->isEmpty();
}

// Puts the surface's font and clip back however the drawing ends.
class CSurfaceRestorer {
public:
    // The font is read here, so the object must exist before the first setFont. If pushClipRect
    // raises, the destructor does not run, but the font has not been changed yet either.
    CSurfaceRestorer(IDraw& surface, bool clip, const CRect& rect)
        : m_surface(surface), m_clip(clip), m_font(surface.getFont()) {
        if (m_clip) {
            m_surface.pushClipRect(rect);
        }
    }
    ~CSurfaceRestorer() {
        m_surface.setFont(m_font.get());
        if (m_clip) {
            m_surface.popClipRect();
        }
    }
    // A copy would pop the clip a second time.
    CSurfaceRestorer(const CSurfaceRestorer&) = delete;
    CSurfaceRestorer& operator=(const CSurfaceRestorer&) = delete;

    // Borrowed: valid as long as the restorer lives.
    IFont* font() const { return m_font.get(); }

private:
    IDraw& m_surface;
    bool m_clip;
    P<IFont> m_font;
};

}  // namespace

CTextTools::CTextTools(IDraw* surface) : m_surface(surface) {}

CSize CTextTools::measureLine(const String& text, ITextAttributes* attributes,
                              STextLineMetrics* metrics) {
    STextLineMetrics result;
    // Without runs the whole text is one extent in the current font. The returned height is the
    // surface's own, while the metrics take theirs from the font and keep a height of 0 when there
    // is none.
    if (!hasRuns(attributes)) {
        const CSize size = m_surface->getTextExtent(text);
        const P<IFont> font = m_surface->getFont();
        result.width = size.width;
        if (font) {
            result.ascent = font->getAscent();
            result.descentLeading = font->getDescent() + font->getExternalLeading();
        }
        if (metrics) {
            *metrics = result;
        }
        return size;
    }
    // Runs without a font are measured in this one. It goes back on the surface after each run
    // that has its own, also when measuring raises. Only characters covered by a run add to the
    // width.
    const P<IFont> current = m_surface->getFont();
    const P<ITextAttributeIterator> runs = attributes->createIterator();
    while (runs && runs->next()) {
        const std::int32_t start = runs->getStart();
        const String part = slice(text, start, start + runs->getLength());
        const P<IFont> font = runs->getFont();
        const IFont* used = font ? font.get() : current.get();
        if (font) {
            m_surface->setFont(font.get());
            try {
                result.width += m_surface->getTextExtent(part).width;
            } catch (...) {
                m_surface->setFont(current.get());
                throw;
            }
            m_surface->setFont(current.get());
        } else {
            result.width += m_surface->getTextExtent(part).width;
        }
        if (used) {
            // The two parts are maximised separately, so a line can be taller than each of its
            // fonts: 12 + 3 and 10 + 6 give 12 + 6 = 18.
            result.ascent = std::max(result.ascent, used->getAscent());
            result.descentLeading =
                std::max(result.descentLeading, used->getDescent() + used->getExternalLeading());
        }
    }
    if (metrics) {
        *metrics = result;
    }
    return {result.width, result.height()};
}

// Each break found extends the candidate, and the last one that fits is delivered once a longer
// one is too wide. With room for 7 equally wide characters, "one two three" at position 0 fits
// "one" and "one two" but not the whole, so "one two" is returned and position becomes 8. The next
// call returns "three" and sets -1, and the call after that gives the null string.
String CTextTools::wrapLine(const String& text, ITextAttributes* attributes, std::int32_t& position,
                            std::int32_t maxWidth, STextLineMetrics* metrics,
                            P<ITextAttributes>* lineAttributes) {
    if (position == -1) {
        return String(null);
    }
    struct Candidate {
        String line;
        P<ITextAttributes> attributes;
        STextLineMetrics metrics;
        std::int32_t breakPosition = -1;
    };
    const std::int32_t length = text.isNull() ? 0 : text.getLength();
    const std::int32_t lineStart = position;
    // The position behind a break, so the break character belongs to no line; -1 stays -1. A line
    // feed on the last character gives the length and not -1, so an empty line follows: "a\n"
    // makes two lines.
    const auto after = [length](std::int32_t breakPosition) {
        return breakPosition < 0 || breakPosition >= length ? (breakPosition < 0 ? -1 : length)
                                                            : breakPosition + 1;
    };
    const auto deliver = [&](Candidate& c, std::int32_t next) {
        position = next;
        if (metrics) {
            *metrics = c.metrics;
        }
        if (lineAttributes) {
            *lineAttributes = c.attributes;
        }
        return c.line;
    };
    Candidate lastFit;
    bool haveFit = false;
    std::int32_t searchFrom = lineStart;
    for (;;) {
        const Break found = findBreak(text, searchFrom);
        Candidate candidate;
        candidate.line = slice(text.isNull() ? String() : text, lineStart, found.position);
        candidate.breakPosition = found.position;
        if (attributes) {
            // The result counts from lineStart, so its run positions index candidate.line and not
            // the whole text.
            candidate.attributes = attributes->getRange(lineStart, found.position);
        }
        measureLine(candidate.line, candidate.attributes.get(), &candidate.metrics);
        // A width equal to maxWidth still fits. With no earlier fit the candidate is delivered
        // although too wide; otherwise position would never advance.
        if (candidate.metrics.width > maxWidth) {
            if (haveFit) {
                return deliver(lastFit, after(lastFit.breakPosition));
            }
            return deliver(candidate, after(found.position));
        }
        const bool endsLine = found.kind == BreakKind::Return ||
                              found.kind == BreakKind::LineFeed || found.position == -1;
        if (endsLine) {
            return deliver(candidate, after(found.position));
        }
        lastFit = candidate;
        haveFit = true;
        // Searching from the break itself would find it again and the loop would not end.
        searchFrom = found.position + 1;
    }
}

std::int32_t CTextTools::measure(const String& text, ITextAttributes* attributes,
                                 std::int32_t maxWidth, double lineSpacing, CSize* size) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t lines = 0;
    if (maxWidth > 0 && !text.isNull()) {
        std::int32_t position = 0;
        for (;;) {
            STextLineMetrics metrics;
            const String line = wrapLine(text, attributes, position, maxWidth, &metrics);
            if (line.isNull()) {
                break;
            }
            width = std::max(width, metrics.width);
            height += lineAdvance(lineSpacing, metrics);
            ++lines;
        }
    }
    // The fallback height comes straight from the surface; lineSpacing is not applied to it.
    if (lines == 0) {
        lines = 1;
        width = 0;
        height = m_surface->getTextExtent(String()).height;
    }
    if (size) {
        *size = {width, height};
    }
    return lines;
}

std::int32_t CTextTools::measureHeight(const String& text, ITextAttributes* attributes,
                                       std::int32_t maxWidth, double lineSpacing,
                                       std::int32_t* width) {
    CSize size;
    measure(text, attributes, maxWidth, lineSpacing, &size);
    if (width) {
        *width = size.width;
    }
    return size.height;
}

void CTextTools::drawWrapped(IDraw& surface, const CRect& rect, const String& text,
                             ITextAttributes* attributes, double lineSpacing, double horizontal,
                             double vertical, bool clip) {
    const CSurfaceRestorer restorer(surface, clip, rect);
    // The lines are measured in the font of m_surface, so plain text is drawn in it too, even if
    // the target surface came with another.
    if (!attributes) {
        const P<IFont> own = m_surface->getFont();
        surface.setFont(own.get());
    }
    std::int32_t y = rect.y;
    if (vertical != 0) {
        CSize block;
        measure(text, attributes, rect.width, 1.0, &block);
        y += static_cast<std::int32_t>((rect.height - block.height) * vertical);
    }
    if (text.isNull()) {
        return;
    }
    std::int32_t position = 0;
    // wrapLine sets -1 together with the last line, which is still drawn before the loop ends.
    while (position != -1) {
        STextLineMetrics metrics;
        P<ITextAttributes> lineAttributes;
        const String line =
            wrapLine(text, attributes, position, rect.width, &metrics, &lineAttributes);
        if (line.isNull()) {
            break;
        }
        if (!hasRuns(lineAttributes.get())) {
            surface.drawTextAligned({rect.x, y, rect.width, rect.height}, line, horizontal, 0.0,
                                    false);
        } else {
            // horizontal is the share of the free space put to the left: a line of 150 in a width
            // of 200 at 0.5 starts 25 in.
            std::int32_t x =
                rect.x + static_cast<std::int32_t>((rect.width - metrics.width) * horizontal);
            const P<ITextAttributeIterator> runs = lineAttributes->createIterator();
            while (runs && runs->next()) {
                const std::int32_t start = runs->getStart();
                const String part = slice(line, start, start + runs->getLength());
                const P<IFont> font = runs->getFont();
                // A run without a font gets the one the surface had on entry, not that of the run
                // before it.
                surface.setFont(font ? font.get() : restorer.font());
                surface.drawText({x, y}, part);
                // Measured while the run's font is still set, so the next run starts where this
                // one ends.
                x += surface.getTextExtent(part).width;
            }
        }
        y += lineAdvance(lineSpacing, metrics);
    }
}

}  // namespace vanto::gui
