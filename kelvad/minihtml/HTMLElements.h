#pragma once
// The boxes an HTML document is made of: text runs, image boxes, line breaks, end-of-item
// markers and list symbols. Each carries the link of the element it came from.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kelvad/minihtml/FlowElement.h"
#include "kelvad/minihtml/TextMeasurer.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

namespace tw::minihtml {

// Where a clicked link goes: the document's owner. GUI thread.
class ILinkSink {
public:
    virtual ~ILinkSink() = default;
    // target is null when the link has none.
    virtual void OpenLink(const std::string& href, const std::string* target) = 0;
};

// A link as the elements of an "a" carry it: href and the optional target, shared by all of
// them.
struct SLink {
    std::string href;
    std::optional<std::string> target;
};

enum EHTMLKind : std::int32_t {
    kKindText = 0,
    kKindImage = 1,
    kKindLineBreak = 2,
    kKindEndOfItem = 3,
    kKindListSymbol = 4
};

// The common state of every HTML box; the sizes and alignments are set when it is built.
class CHTMLElement : public CFlowElement {
public:
    explicit CHTMLElement(ILinkSink* owner) : m_owner(owner) {}

    std::int32_t GetVAlign() const override { return m_vAlign; }
    std::int32_t GetAscent() const override { return m_ascent; }
    std::int32_t GetDescent() const override { return m_descent; }
    std::int32_t GetHAlign() const override { return m_hAlign; }
    std::int32_t GetFloat() const override { return m_float; }
    std::int32_t GetWidth() const override { return m_width; }
    std::int32_t GetHeight() const override { return m_height; }
    bool OnSetCursor(std::int32_t x, std::int32_t y) override;
    void OnClick(std::int32_t button, std::int32_t x, std::int32_t y) override;
    virtual EHTMLKind GetKind() const = 0;

    const std::shared_ptr<const SLink>& GetLink() const { return m_link; }
    void SetLink(std::shared_ptr<const SLink> link) { m_link = std::move(link); }
    void SetVAlign(std::int32_t align) { m_vAlign = align; }
    void SetHAlign(std::int32_t align) { m_hAlign = align; }
    void SetFloat(std::int32_t side) { m_float = side; }
    void SetSize(std::int32_t width, std::int32_t height) {
        m_width = width;
        m_height = height;
    }
    void SetMetrics(std::int32_t ascent, std::int32_t descent) {
        m_ascent = ascent;
        m_descent = descent;
    }

private:
    ILinkSink* m_owner;
    std::shared_ptr<const SLink> m_link;
    std::int32_t m_vAlign = kVAlignBaseline;
    std::int32_t m_hAlign = kHAlignLeft;
    std::int32_t m_float = kFloatNone;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_ascent = 0;
    std::int32_t m_descent = 0;
};

// A word or a single blank in one font and colour (0x00BBGGRR).
class CHTMLText : public CHTMLElement {
public:
    CHTMLText(ILinkSink* owner, std::u16string text, bool blank, const SFontEntry* font,
              std::uint32_t colour)
        : CHTMLElement(owner),
          m_text(std::move(text)),
          m_blank(blank),
          m_font(font),
          m_colour(colour) {}

    EHTMLKind GetKind() const override { return kKindText; }
    bool IsSkippedAtLineStart() const override { return m_blank; }
    void Draw(vanto::gui::IDraw& draw) const override;

    const std::u16string& GetText() const { return m_text; }
    bool IsBlank() const { return m_blank; }
    const SFontEntry* GetFont() const { return m_font; }
    std::uint32_t GetColour() const { return m_colour; }

private:
    std::u16string m_text;
    bool m_blank;
    const SFontEntry* m_font;
    std::uint32_t m_colour;
};

// A picture box of the size the element asks for (floating boxes 5 pixels wider for the gap).
// The picture comes from the control's image source; without one the box stays empty.
class CHTMLImage : public CHTMLElement {
public:
    CHTMLImage(ILinkSink* owner, std::string source, std::int32_t requestedWidth,
               std::int32_t requestedHeight)
        : CHTMLElement(owner),
          m_source(std::move(source)),
          m_requestedWidth(requestedWidth),
          m_requestedHeight(requestedHeight) {}

    EHTMLKind GetKind() const override { return kKindImage; }
    void Draw(vanto::gui::IDraw& draw) const override;

    const std::string& GetSource() const { return m_source; }
    std::int32_t GetRequestedWidth() const { return m_requestedWidth; }
    std::int32_t GetRequestedHeight() const { return m_requestedHeight; }
    void SetPicture(vanto::P<vanto::gui::IImage> picture) { m_picture = std::move(picture); }
    const vanto::P<vanto::gui::IImage>& GetPicture() const { return m_picture; }

private:
    std::string m_source;
    std::int32_t m_requestedWidth;
    std::int32_t m_requestedHeight;
    vanto::P<vanto::gui::IImage> m_picture;
};

// A hard break ends its line; a soft one ends the line too but vanishes at a line's start.
class CHTMLLineBreak : public CHTMLElement {
public:
    CHTMLLineBreak(ILinkSink* owner, bool soft) : CHTMLElement(owner), m_soft(soft) {}

    EHTMLKind GetKind() const override { return kKindLineBreak; }
    bool IsLineBreak() const override { return true; }
    bool IsSkippedAtLineStart() const override { return m_soft; }
    bool IsSoft() const { return m_soft; }

private:
    bool m_soft;
};

// The end of a list item: releases the number column of its list level.
class CHTMLEndAnchorExpansion : public CHTMLElement {
public:
    CHTMLEndAnchorExpansion(ILinkSink* owner, std::int32_t level)
        : CHTMLElement(owner), m_level(level) {}

    EHTMLKind GetKind() const override { return kKindEndOfItem; }
    std::int32_t GetEndFloatId() const override { return m_level; }

private:
    std::int32_t m_level;
};

// The bullet or number of a list item: a left float as wide as the list's number column,
// in force until the item ends; its text is drawn right-aligned in the column.
class CHTMLListItemSymbol : public CHTMLElement {
public:
    CHTMLListItemSymbol(ILinkSink* owner, std::int32_t level, bool ordered, std::int32_t number,
                        std::u16string text, std::int32_t textWidth, const SFontEntry* font,
                        std::uint32_t colour);

    EHTMLKind GetKind() const override { return kKindListSymbol; }
    std::int32_t GetFloatId() const override { return m_level; }
    void Draw(vanto::gui::IDraw& draw) const override;

    const std::u16string& GetText() const { return m_text; }
    std::int32_t GetNumber() const { return m_number; }
    bool IsOrdered() const { return m_ordered; }
    std::int32_t GetLevel() const { return m_level; }

private:
    std::int32_t m_level;
    bool m_ordered;
    std::int32_t m_number;
    std::u16string m_text;
    std::int32_t m_textWidth;
    const SFontEntry* m_font;
    std::uint32_t m_colour;
};

}  // namespace tw::minihtml
