// The tags of the HTML subset: what each does to the style frame and the boxes.

#include <tinyxml.h>

#include <strings.h>

#include <cstdio>

#include "kelvad/minihtml/HTMLDocument.h"
#include "kelvad/minihtml/HTMLParsing.h"

namespace tw::minihtml {

namespace {

bool is(const char* name, const char* tag) {
    return strcasecmp(name, tag) == 0;
}

// No value for an absent or unknown word, so a paragraph keeps the alignment it inherited.
std::optional<std::int32_t> parseAlignment(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    if (is(text, "left")) {
        return kHAlignLeft;
    }
    if (is(text, "center")) {
        return kHAlignCenter;
    }
    if (is(text, "right")) {
        return kHAlignRight;
    }
    return std::nullopt;
}

// Strips blanks at both ends, then cuts the decoded name; the limit counts UTF-16 units, not
// bytes.
std::u16string trimmedFace(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return DecodeRunText(std::string_view(text).substr(first, last - first + 1))
        .substr(0, SFontKey::kMaxFaceLength);
}

// Widens byte by byte, which is right only for ASCII such as the item symbols made in AddListItem.
std::u16string asciiText(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// Each element works on its own copy of the enclosing frame, pushed here and popped by
// CloseElement, so a style change ends with the element that made it. Boxes belonging to the tag
// itself are added before its children are walked.
void CHTMLDocument::OpenElement(const TiXmlElement& element) {
    SFrame copy = Top();
    // These two describe the element itself and must not be inherited: a child of a list item
    // would otherwise add a second end marker, and a child of a block a second closing break.
    copy.block = false;
    copy.endOfItemLevel = -1;
    m_frames.push_back(copy);
    // Taken after the push, so it is the new frame, and not used again once WalkChildren has
    // started.
    SFrame& frame = Top();
    const char* name = element.Value();
    const std::int32_t ascent = frame.fontEntry->ascent;
    if (is(name, "p")) {
        if (const auto align = parseAlignment(element.Attribute("align"))) {
            frame.hAlign = *align;
        }
        AddLineBreak(true, 0, frame.hAlign);
        AddLineBreak(false, ascent, frame.hAlign);
        frame.block = true;
    } else if (is(name, "br")) {
        AddLineBreak(false, ascent, frame.hAlign);
    } else if (is(name, "font")) {
        ApplyFont(element, frame);
    } else if (is(name, "center")) {
        frame.hAlign = kHAlignCenter;
    } else if (is(name, "b") || is(name, "strong")) {
        frame.font.weight = 700;
        SelectStyleFont(frame);
    } else if (is(name, "i") || is(name, "em")) {
        frame.font.italic = true;
        SelectStyleFont(frame);
    } else if (is(name, "u")) {
        frame.font.underline = true;
        SelectStyleFont(frame);
    } else if (is(name, "s")) {
        frame.font.strikeOut = true;
        SelectStyleFont(frame);
    } else if (is(name, "img")) {
        AddImage(element, frame);
    } else if (is(name, "a")) {
        // An anchor without href changes nothing, so its content keeps the surrounding colour and
        // font.
        if (const char* href = element.Attribute("href")) {
            // Frames of nested elements copy the pointer, so everything inside the anchor shares
            // one link object.
            auto link = std::make_shared<SLink>();
            link->href = href;
            if (const char* target = element.Attribute("target")) {
                link->target = target;
            }
            frame.link = std::move(link);
            frame.colour = m_linkColour;
            frame.font.underline = true;
            SelectStyleFont(frame);
        }
    } else if (is(name, "ul")) {
        frame.ordered = false;
        // The deeper level also keeps this list's count away from the enclosing one, because
        // CloseElement passes numbers on only between frames of equal level.
        ++frame.listLevel;
        frame.nextNumber = 1;
        frame.columnWidth = TextWidth(frame, u"- ");
        frame.block = true;
    } else if (is(name, "ol")) {
        frame.ordered = true;
        ++frame.listLevel;
        frame.nextNumber = 1;
        // The whole list is looked through before its first item is added, since every item symbol
        // gets the same column width.
        frame.columnWidth = NumberColumnWidth(element, frame);
        frame.block = true;
    } else if (is(name, "li")) {
        AddListItem(element, frame);
    }
    // Tags not handled above arrive here with an unaltered style, so their content is still
    // walked.
    WalkChildren(element);
    CloseElement();
}

void CHTMLDocument::ApplyFont(const TiXmlElement& element, SFrame& frame) {
    bool changed = false;
    if (const auto size = ParseFontSize(element.Attribute("size"), frame.htmlSize)) {
        frame.htmlSize = *size;
        // Scaled from the document's base height, not the current one, so nested font tags do not
        // multiply: base -13 at size 5 gives -19.5, rounded to -20, at any depth.
        frame.font.height = FontHeightForSize(m_baseFontHeight, *size);
        changed = true;
    }
    if (const auto colour = ParseColour(element.Attribute("color"))) {
        // Colour is not part of the font key, so no new font has to be selected for it.
        frame.colour = *colour;
    }
    if (const char* faces = element.Attribute("face")) {
        const std::string list = faces;
        // The first installed face of the list wins, and with none the inherited face stays. When
        // no comma is left, comma becomes the list's size and at moves past it, which ends the
        // loop.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            const std::u16string face = trimmedFace(list.substr(at, comma - at));
            if (!face.empty() && m_measurer->IsFaceInstalled(face)) {
                frame.font.face = face;
                changed = true;
                break;
            }
            at = comma + 1;
        }
    }
    if (changed) {
        SelectStyleFont(frame);
    }
}

void CHTMLDocument::AddImage(const TiXmlElement& element, const SFrame& frame) {
    const char* source = element.Attribute("src");
    if (source == nullptr) {
        return;
    }
    // A missing size goes to the image as -1 but counts as 0 in the box measurements below.
    const std::int32_t width = ParseInteger(element.Attribute("width")).value_or(-1);
    const std::int32_t height = ParseInteger(element.Attribute("height")).value_or(-1);
    auto image = std::make_unique<CHTMLImage>(&m_links, source, width, height);
    if (const char* align = element.Attribute("align")) {
        if (is(align, "top")) {
            image->SetVAlign(kVAlignTop);
        } else if (is(align, "middle")) {
            image->SetVAlign(kVAlignMiddle);
        } else if (is(align, "bottom")) {
            image->SetVAlign(kVAlignBaseline);
        } else if (is(align, "left")) {
            image->SetFloat(kFloatLeft);
        } else if (is(align, "right")) {
            image->SetFloat(kFloatRight);
        }
    }
    // A floating image gets 5 extra pixels of width: 32 becomes 37.
    const std::int32_t boxWidth = std::max(width, 0) + (image->GetFloat() != kFloatNone ? 5 : 0);
    const std::int32_t boxHeight = std::max(height, 0);
    image->SetSize(boxWidth, boxHeight);
    // The full height counts as ascent and nothing as descent.
    image->SetMetrics(boxHeight, 0);
    image->SetHAlign(frame.hAlign);
    image->SetLink(frame.link);
    // Without an image source the box is still appended, at the size the attributes gave.
    if (m_imageSource) {
        image->SetPicture(m_imageSource(source));
    }
    Append(std::move(image));
}

void CHTMLDocument::AddListItem(const TiXmlElement& element, SFrame& frame) {
    // A value of -1 is treated like a missing one, here and in HighestItemNumber.
    if (const auto value = ParseInteger(element.Attribute("value")); value && *value != -1) {
        frame.nextNumber = *value;
    }
    const SFontEntry& font = *frame.fontEntry;
    AddLineBreak(true, 0, frame.hAlign);
    AddLineBreak(false, font.ascent / 3, frame.hAlign);
    char text[20];
    if (frame.ordered) {
        std::snprintf(text, sizeof text, "%d. ", frame.nextNumber);
    } else {
        std::snprintf(text, sizeof text, "- ");
    }
    const std::u16string symbolText = asciiText(text);
    auto symbol = std::make_unique<CHTMLListItemSymbol>(
        &m_links, frame.listLevel, frame.ordered, frame.nextNumber, symbolText,
        TextWidth(frame, symbolText), &font, frame.colour);
    // The box takes the column width and not that of its own text, so "9. " and "10. " occupy
    // equal room.
    symbol->SetSize(frame.columnWidth, font.ascent + font.descent);
    symbol->SetMetrics(font.ascent, font.descent);
    symbol->SetHAlign(frame.hAlign);
    Append(std::move(symbol));
    frame.endOfItemLevel = frame.listLevel;
    // Counted in the item's own frame; CloseElement carries it to the list's frame, where the next
    // item copies it.
    ++frame.nextNumber;
}

void CHTMLDocument::CloseElement() {
    // A copy, because the frame is still needed after the pop. The end marker has to go in before
    // the closing break.
    const SFrame popped = Top();
    if (popped.endOfItemLevel != -1) {
        auto marker = std::make_unique<CHTMLEndAnchorExpansion>(&m_links, popped.endOfItemLevel);
        marker->SetHAlign(popped.hAlign);
        Append(std::move(marker));
    }
    if (popped.block) {
        AddLineBreak(true, 0, popped.hAlign);
    }
    m_frames.pop_back();
    // When item 3 closes, the list's frame receives 4. A closing list is one level deeper than its
    // surroundings, so the outer count stays as it was.
    if (!m_frames.empty() && Top().listLevel == popped.listLevel) {
        Top().nextNumber = popped.nextNumber;
    }
}

// Measures the widest digit repeated as often as the highest number has digits. For 120, with 8
// the widest digit, that is the width of "888. "; a list without items gets room for one digit.
std::int32_t CHTMLDocument::NumberColumnWidth(const TiXmlElement& element, const SFrame& frame) {
    const std::int32_t highest = HighestItemNumber(element, 1);
    std::int32_t digits = 1;
    for (std::int32_t n = highest; n >= 10; n /= 10) {
        ++digits;
    }
    char16_t widest = u'0';
    std::int32_t widestWidth = -1;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const std::int32_t width = TextWidth(frame, std::u16string(1, digit));
        if (width > widestWidth) {
            widest = digit;
            widestWidth = width;
        }
    }
    return TextWidth(frame, std::u16string(static_cast<std::size_t>(digits), widest) + u". ");
}

}  // namespace tw::minihtml
