/*
 * Draws the text, picture and list symbol boxes and handles clicks on them. Positions and sizes
 * come from the box itself, set before drawing, and text goes through drawRun, which picks font
 * and colour for each run. A click on a box with a link is passed to the owner's OpenLink.
 */
#include "kelvad/minihtml/HTMLElements.h"

#include "vanto/core/String.h"
#include "vanto/gui/Draw.h"

namespace tw::minihtml {

namespace {

void drawRun(vanto::gui::IDraw& draw, const SFontEntry* font, std::uint32_t colour, std::int32_t x,
             std::int32_t y, const std::u16string& text) {
    if (font != nullptr && font->font) {
        draw.setFont(font->font.get());
    }
    draw.setTextColor(vanto::CColor(colour));
    draw.drawText(vanto::CPoint{x, y},
                  vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

bool CHTMLElement::OnSetCursor(std::int32_t, std::int32_t) {
    return m_link != nullptr;
}

void CHTMLElement::OnClick(std::int32_t, std::int32_t, std::int32_t) {
    // The owner may replace the document, and this box with it, while it follows the link.
    if (const std::shared_ptr<const SLink> link = m_link; link && m_owner != nullptr) {
        // Both arguments point into the SLink that the local pointer keeps alive; the box itself
        // must not be used after this call.
        m_owner->OpenLink(link->href, link->target ? &*link->target : nullptr);
    }
}

void CHTMLText::Draw(vanto::gui::IDraw& draw) const {
    drawRun(draw, m_font, m_colour, GetX(), GetY(), m_text);
    // Text drawing underlines by itself but leaves the strike-out line to us.
    if (m_font != nullptr && m_font->fontKey.strikeOut && GetWidth() > 0) {
        // The line runs a third of the ascent above the baseline: with ascent 12 it is 8 pixels
        // below the top of the box.
        const std::int32_t y = GetY() + GetAscent() - GetAscent() / 3;
        draw.drawLine(vanto::CPoint{GetX(), y}, vanto::CPoint{GetX() + GetWidth() - 1, y});
    }
}

void CHTMLImage::Draw(vanto::gui::IDraw& draw) const {
    if (!m_picture || GetWidth() <= 0 || GetHeight() <= 0) {
        return;
    }
    // A floating box keeps its 5-pixel gap on the side of the text.
    vanto::CRect box{GetX(), GetY(), GetWidth(), GetHeight()};
    // A right float at x 100 and 55 wide is drawn at x 105 and 50 wide; a left float stays at x
    // 100. A floating box of 5 pixels or less draws nothing.
    if (GetFloat() != kFloatNone) {
        box.width -= 5;
        if (GetFloat() == kFloatRight) {
            box.x += 5;
        }
    }
    if (box.width > 0) {
        draw.drawImageScaled(box, *m_picture, nullptr, false);
    }
}

CHTMLListItemSymbol::CHTMLListItemSymbol(ILinkSink* owner, std::int32_t level, bool ordered,
                                         std::int32_t number, std::u16string text,
                                         std::int32_t textWidth, const SFontEntry* font,
                                         std::uint32_t colour)
    : CHTMLElement(owner),
      m_level(level),
      m_ordered(ordered),
      m_number(number),
      m_text(std::move(text)),
      m_textWidth(textWidth),
      m_font(font),
      m_colour(colour) {
    SetFloat(kFloatLeft);
}

void CHTMLListItemSymbol::Draw(vanto::gui::IDraw& draw) const {
    // A column at x 10 that is 30 wide with text 12 wide starts the text at x 28.
    drawRun(draw, m_font, m_colour, GetX() + GetWidth() - m_textWidth, GetY(), m_text);
}

}  // namespace tw::minihtml
