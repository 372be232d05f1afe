/*
 * Test doubles for code that paints: a font whose metrics are plain numbers and a drawing surface
 * that turns calls into lines of text. Code under test measures and draws as usual, and a test
 * then compares the recorded lines in order. Because text size is simple arithmetic on the current
 * font, expected positions can be worked out by hand. Only clip pushes and pops, text and images
 * leave a line; the other operations are accepted silently or just change state.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"

namespace vanto::gui::test {

// A font of fixed metrics: every character is charWidth pixels wide.
class CFixedFont : public CObject, public IFont {
public:
    CFixedFont(std::string name, std::int32_t charWidth, std::int32_t ascent, std::int32_t descent,
               std::int32_t leading = 0)
        : m_name(std::move(name)),
          m_charWidth(charWidth),
          m_ascent(ascent),
          m_descent(descent),
          m_leading(leading) {}

    String getName() const override { return String::fromUTF8(m_name.c_str()); }
    std::int32_t getStyle() const override { return 0; }
    std::int32_t getAntialiasing() const override { return -1; }
    // The line height without external leading, which is reported separately and does not enter
    // into text measurement either.
    std::int32_t getSize() const override { return m_ascent + m_descent; }
    std::int32_t getAscent() const override { return m_ascent; }
    std::int32_t getDescent() const override { return m_descent; }
    std::int32_t getExternalLeading() const override { return m_leading; }
    // Ignores the requested changes and returns a new object with the same name and metrics, so
    // layout does not change when code derives a font.
    P<IFont> deriveFont(std::int32_t, std::int32_t, std::int32_t, std::int32_t) const override {
        return newObject<CFixedFont>(m_name, m_charWidth, m_ascent, m_descent, m_leading);
    }

    std::int32_t charWidth() const { return m_charWidth; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::int32_t m_charWidth;
    std::int32_t m_ascent;
    std::int32_t m_descent;
    std::int32_t m_leading;
};

// A drawing surface that draws nothing and writes down the drawing calls, one line each, with
// the clip stack and the font it keeps like a real surface. Text is measured with the current
// fixed font: characters × width, height ascent + descent.
class CRecordingDraw : public CObject, public IDraw {
public:
    explicit CRecordingDraw(P<CFixedFont> font = newObject<CFixedFont>("base", 10, 8, 2))
        : m_font(std::move(font)) {}

    std::vector<std::string> calls;
    // When set, drawText raises a framework error.
    bool failText = false;

    void setTextColor(CColor colour) override { m_colour = colour; }
    CColor getTextColor() const override { return m_colour; }
    void setOpacity(double opacity) override { m_opacity = opacity; }
    double getOpacity() const override { return m_opacity; }
    // Has no effect, so getOpacity() returns the last value that was set directly.
    void multiplyOpacity(double) override {}
    void setFont(IFont* font) override {
        // Measuring and recording need the width and name that only a fixed font has. Another kind
        // of font, or null, fails the cast and raises an error before the current font is
        // replaced.
        auto* fixed = dynamic_cast<CFixedFont*>(font);
        if (!fixed) {
            throw CCastError(font, typeid(CFixedFont));
        }
        m_font = fixed;
    }
    P<IFont> getFont() const override { return m_font; }
    void translateOrigin(CPoint) override {}
    void pushClipRect(const CRect& rect) override {
        // Stored as given, without intersecting it with the clip below, so a test sees the
        // rectangle the caller passed.
        m_clips.push_back(rect);
        calls.push_back("push " + text(rect));
    }
    void popClipRect() override {
        if (!m_clips.empty()) {
            m_clips.pop_back();
        }
        // Recorded even when the stack is empty, so a surplus pop still shows up in the list.
        calls.push_back("pop");
    }
    void setClipRect(const CRect& rect) override {
        // Replaces the innermost clip and leaves no line in the record; with no clip pushed it
        // does nothing.
        if (!m_clips.empty()) {
            m_clips.back() = rect;
        }
    }
    // With no clip pushed the result is a default rectangle, not the extent of a surface.
    CRect getClipRect() const override { return m_clips.empty() ? CRect{} : m_clips.back(); }
    // There is no state to hand out: restoring does nothing, so font, colour and clips stay as the
    // code last left them.
    P<IDrawState> saveState() override { return nullptr; }
    void restoreState(IDrawState*) override {}
    std::int32_t getTextWidth(const String& t) override { return getTextExtent(t).width; }
    CSize getTextExtent(const String& t) override {
        // A null string measures as zero characters but keeps the line height. With the default
        // font "abc" is 30 by 10 and null is 0 by 10.
        return {m_font->charWidth() * (t.isNull() ? 0 : t.getLength()),
                m_font->getAscent() + m_font->getDescent()};
    }
    void setPixel(CPoint) override {}
    void drawLine(CPoint, CPoint) override {}
    void drawRect(const CRect&) override {}
    void fillRect(const CRect&) override {}
    void drawEllipse(const CRect&, std::int32_t) override {}
    void fillEllipse(const CRect&) override {}
    void drawText(CPoint p, const String& t) override {
        // Thrown before anything is recorded, so a failed call leaves no text line behind.
        if (failText) {
            throw CError(String("text failed"));
        }
        // With the default font, drawing abc at 5,6 records: text 5,6 base 'abc'.
        calls.push_back("text " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                        m_font->name() + " '" + t.toStdString() + "'");
    }
    void drawTextAligned(const CRect& r, const String& t, double h, double v, bool clip) override {
        const CSize size = getTextExtent(t);
        // The free space is shared out by the fractions, 0 for left or top and 1 for right or
        // bottom. In a 100 by 20 rectangle at the origin, "abc" with 0.5 and 0.5 lands at 35,5.
        // Text wider than the rectangle gives a negative offset, cut toward zero: a width of 25
        // gives -2.5 and so -2.
        const CPoint p{r.x + static_cast<std::int32_t>((r.width - size.width) * h),
                       r.y + static_cast<std::int32_t>((r.height - size.height) * v)};
        if (clip) {
            // Goes through the public calls, so a clipped text is recorded as three lines: push,
            // text, pop.
            pushClipRect(r);
        }
        drawText(p, t);
        if (clip) {
            popClipRect();
        }
    }
    // Returns the text in full whatever the width, so recorded strings are not shortened.
    String ellipsizeText(const String& t, std::int32_t) override { return t; }
    CSize measureTextBlock(const String&, std::int32_t, std::int32_t*, ITextAttributes*,
                           double) override {
        // Reports a zero size and leaves the output pointer untouched.
        return {};
    }
    void drawTextBlock(const CRect&, const String&, double, double, bool, ITextAttributes*,
                       double) override {}
    void drawImage(CPoint p, IImage& image, const CRect* source, bool options) override {
        // The size appears in the line only when no source is given: a whole 16 by 16 image at 1,2
        // reads "image 1,2 whole 16x16", with " opt" added if options is true.
        const CSize size = image.getSize();
        calls.push_back(
            "image " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
            (source ? text(*source)
                    : "whole " + std::to_string(size.width) + "x" + std::to_string(size.height)) +
            (options ? " opt" : ""));
    }
    void drawImageScaled(const CRect& d, IImage&, const CRect* source, bool options) override {
        // Source comes first and destination after the arrow, as in "scaled whole -> 0,0,32,32".
        calls.push_back("scaled " + (source ? text(*source) : std::string("whole")) + " -> " +
                        text(d) + (options ? " opt" : ""));
    }
    void drawIcon(CPoint, IIcon&) override {}
    void flush() override {}

    // Lets a test check that pushes and pops balance, which is the case when it is back at its
    // earlier value.
    std::size_t clipDepth() const { return m_clips.size(); }

    // The order is x, y, width, height, so the last two numbers are a size and not the opposite
    // corner.
    static std::string text(const CRect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }

private:
    CColor m_colour;
    double m_opacity = 1.0;
    P<CFixedFont> m_font;
    std::vector<CRect> m_clips;
};

}  // namespace vanto::gui::test
