/*
 * Shows RTF text as styled content: SetRTF turns the text into bytes, reads them into paragraphs
 * and runs, and replays these through WriteRun and WritePlain. Styles nest, a paragraph's tab
 * stops outside, a run's format inside and a link's look innermost, so each BeginStyle needs its
 * EndStyle in reverse order. Links are searched for run by run, so an address whose format changes
 * midway is not joined.
 */
#include "kelvad/textviews/MyRichEditCtrl.h"

#include <array>
#include <string_view>

#include <wx/strconv.h>

#include "kelvad/textviews/RtfStream.h"

namespace {

// Kept in lower case: startsWithAt folds A to Z in the text but not in the prefix.
constexpr std::array<std::u16string_view, 3> kLinkPrefixes = {u"http://", u"https://", u"file:"};

bool startsWithAt(const std::u16string& text, std::size_t at, std::u16string_view prefix) {
    // Needs at to be no greater than text.size(), or the unsigned subtraction wraps.
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[at + i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Also used for the character before an address, to tell whether a word starts there.
bool endsLink(char16_t c) {
    return c <= u' ' || c == u'<' || c == u'>' || c == u'"' || c == 0x7F;
}

bool isTrailingPunctuation(char16_t c) {
    return std::u16string_view(u".,;:!?)").find(c) != std::u16string_view::npos;
}

wxString toWx(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    // The constructor takes a length in bytes, hence the factor for the two-byte units.
    return wxString(reinterpret_cast<const char*>(text.data()), wxMBConvUTF16(),
                    text.size() * sizeof(char16_t));
}

// Twips to the control's tenths of a millimetre.
int tenthsOfMillimetre(std::int32_t twips) {
    // An inch is 1440 twips or 254 tenths of a millimetre, so 2820 twips give 497. The product is
    // taken in 64 bits because it passes the 32-bit range above about 8.4 million twips.
    return static_cast<int>(static_cast<std::int64_t>(twips) * 254 / 1440);
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> findLinks(const std::u16string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> links;
    std::size_t at = 0;
    while (at < text.size()) {
        const bool wordStart = at == 0 || endsLink(text[at - 1]) || text[at - 1] == u'(';
        bool found = false;
        if (wordStart) {
            for (const std::u16string_view prefix : kLinkPrefixes) {
                if (startsWithAt(text, at, prefix)) {
                    found = true;
                    std::size_t end = at + prefix.size();
                    while (end < text.size() && !endsLink(text[end])) {
                        ++end;
                    }
                    // The bound keeps the prefix whole: the ":" of a bare "file:" would otherwise
                    // be trimmed too. A prefix with nothing after it gives no link.
                    while (end > at + prefix.size() && isTrailingPunctuation(text[end - 1])) {
                        --end;
                    }
                    if (end > at + prefix.size()) {
                        links.emplace_back(at, end);
                    }
                    // Going on from the trimmed end leaves the dropped punctuation to be scanned
                    // as plain text, and still moves past the prefix, so the loop ends.
                    at = end;
                    break;
                }
            }
        }
        if (!found) {
            ++at;
        }
    }
    return links;
}

CMyRichEditCtrl::CMyRichEditCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size)
    : wxRichTextCtrl(parent, id, wxEmptyString, position, size,
                     wxRE_MULTILINE | wxRE_READONLY | wxVSCROLL | wxBORDER_THEME) {
    SetEditable(false);
}

void CMyRichEditCtrl::SetRTF(const std::u16string& text) {
    m_text = rtfStreamBytes(text);
    m_document = readRtf(m_text);

    // Painting is held back until Thaw, so the half-built content does not flicker.
    Freeze();
    Clear();
    for (const SRtfParagraph& paragraph : m_document.paragraphs) {
        wxRichTextAttr paragraphStyle;
        if (!paragraph.tabStops.empty()) {
            wxArrayInt tabs;
            for (const std::int32_t stop : paragraph.tabStops) {
                tabs.Add(tenthsOfMillimetre(stop));
            }
            paragraphStyle.SetTabs(tabs);
            BeginStyle(paragraphStyle);
        }
        for (const SRtfRun& run : paragraph.runs) {
            WriteRun(run);
        }
        // The open last paragraph gets no new line, which would add an empty paragraph.
        if (paragraph.ended) {
            Newline();
        }
        // Must test the same condition as the BeginStyle above to keep the styles balanced.
        if (!paragraph.tabStops.empty()) {
            EndStyle();
        }
    }
    SetInsertionPoint(0);
    Thaw();
    ShowPosition(0);
}

void CMyRichEditCtrl::WriteRun(const SRtfRun& run) {
    const SRtfCharFormat& format = run.format;
    wxRichTextAttr style;
    style.SetFontWeight(format.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    style.SetFontStyle(format.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    style.SetFontUnderlined(format.underline);
    // Half-points round up to whole points: 17 gives 9. The floor of 1 guards against sizes that
    // come out as zero.
    style.SetFontPointSize(std::max(1, (format.halfPoints + 1) / 2));
    if (format.hasColour) {
        style.SetTextColour(wxColour(static_cast<unsigned char>(format.colour >> 16),
                                     static_cast<unsigned char>(format.colour >> 8),
                                     static_cast<unsigned char>(format.colour)));
    }
    if (!format.fontName.empty()) {
        style.SetFontFaceName(toWx(format.fontName));
    }
    BeginStyle(style);
    std::size_t done = 0;
    const auto links =
        m_detectLinks ? findLinks(run.text) : std::vector<std::pair<std::size_t, std::size_t>>{};
    for (const auto& [start, end] : links) {
        const std::u16string_view text(run.text);
        WritePlain(toWx(text.substr(done, start - done)));
        const wxString address = toWx(text.substr(start, end - start));
        wxRichTextAttr linkStyle;
        linkStyle.SetTextColour(wxColour(0x00, 0x66, 0xCC));
        linkStyle.SetFontUnderlined(true);
        BeginStyle(linkStyle);
        BeginURL(address);
        WriteText(address);
        EndURL();
        EndStyle();
        done = end;
    }
    WritePlain(toWx(std::u16string_view(run.text).substr(done)));
    EndStyle();
}

void CMyRichEditCtrl::WritePlain(const wxString& text) {
    // Line breaks inside a paragraph stay inside it.
    std::size_t start = 0;
    // Empty pieces are not written, but their breaks are: "a\n\nb" becomes "a", two line breaks
    // and "b".
    while (true) {
        const std::size_t breakAt = text.find('\n', start);
        const wxString piece =
            text.Mid(start, breakAt == wxString::npos ? wxString::npos : breakAt - start);
        if (!piece.empty()) {
            WriteText(piece);
        }
        if (breakAt == wxString::npos) {
            break;
        }
        LineBreak();
        start = breakAt + 1;
    }
}
