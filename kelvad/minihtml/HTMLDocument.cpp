/*
 * Turns HTML text into boxes appended to a flow layout. Load clears the old state, checks the
 * syntax, parses with TinyXML and hands the root to LoadDocument, which reads the body's colours,
 * pushes the first style frame and walks the node tree. Text is split into words and blanks,
 * measured in the top frame's font and passed to Append. Fonts are shared by key and stay until
 * Clear, because boxes and frames point at them.
 */
#include "kelvad/minihtml/HTMLDocument.h"

#include <tinyxml.h>

#include <strings.h>

#include "kelvad/minihtml/HTMLParsing.h"
#include "vanto/data/XmlSyntaxCheck.h"

namespace tw::minihtml {

namespace {

// The text in from must not be empty, as it would match at each position and the string would keep
// growing. The search resumes behind the inserted text, so a replacement is not scanned again.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// TinyXML reads the whitespace of text nodes only while its process-wide switch is off.
class CWhitespaceKept {
public:
    CWhitespaceKept() : m_condensed(TiXmlBase::IsWhiteSpaceCondensed()) {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~CWhitespaceKept() { TiXmlBase::SetCondenseWhiteSpace(m_condensed); }
    CWhitespaceKept(const CWhitespaceKept&) = delete;
    CWhitespaceKept& operator=(const CWhitespaceKept&) = delete;

private:
    bool m_condensed;
};

}  // namespace

void CHTMLDocument::Clear() {
    // The boxes point at entries of m_fonts, so they go before the fonts.
    m_layout.Clear();
    m_errorText.clear();
    m_background = kDefaultBackground;
    m_textColour = kDefaultTextColour;
    m_linkColour = kDefaultLinkColour;
    m_fonts.clear();
    m_frames.clear();
    m_baseFontHeight = 0;
}

bool CHTMLDocument::Load(const std::string& html, ITextMeasurer& measurer) {
    Clear();
    std::string text = html;
    // XML itself does not define nbsp, but the numeric reference is valid. Both have six
    // characters, so positions in the text do not shift.
    replaceAll(text, "&nbsp;", "&#160;");
    // TinyXML takes much malformed text without a word: the syntax check refuses it first.
    std::vector<vanto::CXmlSyntaxCheck::Span> outsideRoot;
    if (const auto fault = vanto::CXmlSyntaxCheck::check(text, outsideRoot)) {
        m_errorText = fault->description;
        if (fault->line > 0) {
            m_errorText += " (line " + std::to_string(fault->line) + ")";
        }
        return false;
    }
    // The document type and instructions outside the root are checked; TinyXML misreads them.
    for (const auto& span : outsideRoot) {
        for (std::size_t i = span.begin; i < span.end && i < text.size(); ++i) {
            // Newlines stay and other bytes become one space each, so offsets and line numbers
            // still match the source.
            if (text[i] != '\n') {
                text[i] = ' ';
            }
        }
    }
    TiXmlDocument document;
    {
        // The block ends right after the parse, which puts the process-wide switch back before the
        // tree is walked.
        const CWhitespaceKept kept;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document.Error()) {
        m_errorText = document.ErrorDesc();
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return false;
    }
    m_measurer = &measurer;
    const bool built = LoadDocument(*root);
    m_measurer = nullptr;
    return built;
}

bool CHTMLDocument::LoadDocument(const TiXmlElement& root) {
    const TiXmlElement* body = root.FirstChildElement("body");
    // The root's name is compared without regard to case, but FirstChildElement matches exactly:
    // HTML passes as the root, while BODY is not found.
    if (strcasecmp(root.Value(), "html") != 0 || body == nullptr) {
        return false;
    }
    m_afterBlank = true;
    // CHTMLControl::Layout does nothing while this is set, so a half-built list of boxes is not
    // laid out.
    m_parsing = true;
    if (const auto colour = ParseColour(body->Attribute("bgcolor"))) {
        m_background = *colour;
    }
    if (const auto colour = ParseColour(body->Attribute("text"))) {
        m_textColour = *colour;
    }
    if (const auto colour = ParseColour(body->Attribute("link"))) {
        m_linkColour = *colour;
    }
    SFrame first;
    first.colour = m_textColour;
    first.font = m_measurer->GetDefaultFont();
    first.fontEntry = MakeFont(first.font);
    if (first.fontEntry == nullptr) {
        // Text is still laid out (with no height of its own) when no font can be made.
        m_fonts.push_back(std::make_unique<SFontEntry>(SFontEntry{first.font, 0, 0, {}}));
        // The first frame thus has an entry that AddText can dereference. It is stored under the
        // default key, so a later MakeFont for that key returns it instead of trying again.
        first.fontEntry = m_fonts.back().get();
    }
    m_baseFontHeight = first.font.height;
    m_frames.push_back(first);
    WalkChildren(*body);
    m_frames.clear();
    m_parsing = false;
    return true;
}

void CHTMLDocument::WalkChildren(const TiXmlNode& node) {
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            OpenElement(*element);
        } else if (const TiXmlText* text = child->ToText()) {
            AddTextRun(text->ValueStr());
        }
    }
}

// Gives null and stores nothing when the font cannot be made. Entries are held by pointer, so the
// addresses handed out stay valid while m_fonts grows.
const SFontEntry* CHTMLDocument::MakeFont(const SFontKey& fontKey) {
    for (const auto& entry : m_fonts) {
        if (entry->fontKey == fontKey) {
            return entry.get();
        }
    }
    auto entry = std::make_unique<SFontEntry>();
    if (!m_measurer->CreateFont(fontKey, *entry)) {
        return nullptr;
    }
    entry->fontKey = fontKey;
    m_fonts.push_back(std::move(entry));
    return m_fonts.back().get();
}

// On failure the frame keeps its former entry although frame.font already holds the new key, so
// its text is still measured and drawn with a usable entry.
void CHTMLDocument::SelectStyleFont(SFrame& frame) {
    if (const SFontEntry* entry = MakeFont(frame.font)) {
        frame.fontEntry = entry;
    }
}

std::int32_t CHTMLDocument::TextWidth(const SFrame& frame, const std::u16string& text) {
    return m_measurer->MeasureText(*frame.fontEntry, text).width;
}

void CHTMLDocument::Append(std::unique_ptr<CHTMLElement> element) {
    switch (element->GetKind()) {
        case kKindText:
            m_afterBlank = static_cast<const CHTMLText&>(*element).IsBlank();
            break;
        case kKindLineBreak:
            m_afterBlank = true;
            break;
        case kKindImage:
        case kKindListSymbol:
            m_afterBlank = false;
            break;
        // The marker leaves m_afterBlank as the box before it set it.
        case kKindEndOfItem:
            break;
    }
    m_layout.Append(std::move(element));
}

void CHTMLDocument::AddLineBreak(bool soft, std::int32_t height, std::int32_t hAlign) {
    auto lineBreak = std::make_unique<CHTMLLineBreak>(&m_links, soft);
    lineBreak->SetSize(0, height);
    lineBreak->SetMetrics(height, 0);
    lineBreak->SetHAlign(hAlign);
    Append(std::move(lineBreak));
}

void CHTMLDocument::AddTextRun(const std::string& text) {
    for (const STextPiece& piece : SplitTextRuns(text, m_afterBlank)) {
        if (piece.blank) {
            AddText(u" ", true);
        } else {
            AddText(DecodeRunText(piece.word), false);
        }
    }
}

void CHTMLDocument::AddText(std::u16string text, bool blank) {
    const SFrame& frame = Top();
    const STextExtent extent = m_measurer->MeasureText(*frame.fontEntry, text);
    auto run = std::make_unique<CHTMLText>(&m_links, std::move(text), blank, frame.fontEntry,
                                           frame.colour);
    std::int32_t ascent = frame.fontEntry->ascent;
    const std::int32_t descent = frame.fontEntry->descent;
    // A measured height above the font's own goes to the ascent: with ascent 10, descent 3 and a
    // measured height of 16, the ascent becomes 13 and the box is 16 high.
    if (ascent + descent < extent.height) {
        ascent = extent.height - descent;
    }
    run->SetSize(extent.width, ascent + descent);
    run->SetMetrics(ascent, descent);
    run->SetHAlign(frame.hAlign);
    run->SetLink(frame.link);
    Append(std::move(run));
}

}  // namespace tw::minihtml
