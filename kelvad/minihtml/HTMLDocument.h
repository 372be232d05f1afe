#pragma once
// An HTML text turned into the flow control's boxes. The text must be well-formed XML with an
// "html" root (any case) and a "body" child; its subset: p, br, font, center, b/strong, i/em,
// u, s, img, a, ul, ol, li, and body's bgcolor, text and link. Unknown tags and attributes are
// ignored; a malformed colour, size, alignment or number leaves the style unchanged.
// Display-free: fonts and text extents come from the measurer. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/minihtml/FlowLayout.h"
#include "kelvad/minihtml/HTMLElements.h"
#include "kelvad/minihtml/TextMeasurer.h"

class TiXmlElement;
class TiXmlNode;

namespace tw::minihtml {

// The picture for an image's "src", or null.
using ImageSource = std::function<vanto::P<vanto::gui::IImage>(const std::string& source)>;

class CHTMLDocument {
public:
    static constexpr std::uint32_t kDefaultTextColour = 0x000000;
    static constexpr std::uint32_t kDefaultLinkColour = 0xFF0000;  // blue
    static constexpr std::uint32_t kDefaultBackground = 0xFFFFFF;

    // The boxes go into layout; links clicked go to links. Neither is owned.
    CHTMLDocument(CFlowLayout& layout, ILinkSink& links) : m_layout(layout), m_links(links) {}

    void SetImageSource(ImageSource source) { m_imageSource = std::move(source); }

    // Empties the document: no boxes, fonts, error; default colours; scrolled to the top.
    void Clear();
    // Replaces the document by the UTF-8 HTML text; true when one was built. False with the
    // parser's error text when the text is not well-formed XML, false with an empty error when
    // the root is not html or there is no body.
    bool Load(const std::string& text, ITextMeasurer& measurer);

    const std::string& GetErrorText() const { return m_errorText; }
    std::uint32_t GetBackground() const { return m_background; }
    bool IsParsing() const { return m_parsing; }
    std::int32_t GetBaseFontHeight() const { return m_baseFontHeight; }
    std::size_t GetFontCount() const { return m_fonts.size(); }

private:
    struct SFrame {
        std::int32_t hAlign = kHAlignLeft;
        std::uint32_t colour = kDefaultTextColour;
        SFontKey font;
        std::int32_t htmlSize = 3;
        const SFontEntry* fontEntry = nullptr;
        std::shared_ptr<const SLink> link;
        bool ordered = false;
        std::int32_t listLevel = 0;
        std::int32_t nextNumber = 1;
        std::int32_t columnWidth = 0;
        bool block = false;
        std::int32_t endOfItemLevel = -1;
    };

    bool LoadDocument(const TiXmlElement& root);
    void WalkChildren(const TiXmlNode& node);
    void OpenElement(const TiXmlElement& element);
    void ApplyFont(const TiXmlElement& element, SFrame& frame);
    void AddImage(const TiXmlElement& element, const SFrame& frame);
    void AddListItem(const TiXmlElement& element, SFrame& frame);
    void CloseElement();
    void AddTextRun(const std::string& text);
    void AddText(std::u16string text, bool blank);
    void AddLineBreak(bool soft, std::int32_t height, std::int32_t hAlign);
    void Append(std::unique_ptr<CHTMLElement> element);
    void SelectStyleFont(SFrame& frame);
    const SFontEntry* MakeFont(const SFontKey& fontKey);
    std::int32_t TextWidth(const SFrame& frame, const std::u16string& text);
    std::int32_t NumberColumnWidth(const TiXmlElement& element, const SFrame& frame);
    SFrame& Top() { return m_frames.back(); }

    CFlowLayout& m_layout;
    ILinkSink& m_links;
    ImageSource m_imageSource;
    ITextMeasurer* m_measurer = nullptr;
    std::vector<std::unique_ptr<SFontEntry>> m_fonts;
    std::vector<SFrame> m_frames;
    std::uint32_t m_textColour = kDefaultTextColour;
    std::uint32_t m_linkColour = kDefaultLinkColour;
    std::uint32_t m_background = kDefaultBackground;
    std::int32_t m_baseFontHeight = 0;
    bool m_afterBlank = true;
    bool m_parsing = false;
    std::string m_errorText;
};

}  // namespace tw::minihtml
