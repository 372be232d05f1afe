/*
 * Breaks text greedily by measured width: each input line is cut into pieces that keep their
 * closing separator, and a piece that would push the running width over the limit starts a new
 * line. Widths come from a memory DC, so the constructor selects the font into it before anything
 * is measured.
 */
#include "graphics/TextWrapper.h"

#include <functional>
#include <vector>

namespace graphics {
namespace {

const wxString kTextWrapperSeparators = wxS(" ,:-?..");

// The pieces of text cut after each character that ends one, each keeping it.
std::vector<wxString> piecesEndingWith(const wxString& text,
                                       const std::function<bool(wxUniChar)>& ends) {
    std::vector<wxString> pieces;
    wxString piece;
    for (const wxUniChar ch : text) {
        piece += ch;
        if (ends(ch)) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

CTextWrapper::CTextWrapper(const wxFont& font) : m_bitmap(200, 200), m_dc(m_bitmap) {
    m_dc.SetFont(font);
}

wxString CTextWrapper::wrapText(const wxString& text, int maximumWidth) {
    wxString result;
    for (const wxString& line : piecesEndingWith(text, [](wxUniChar ch) { return ch == '\n'; })) {
        // Restarts for each input line, because the '\n' kept in its last piece already ends it in
        // the result.
        int running = 0;
        for (const wxString& word : piecesEndingWith(line, [](wxUniChar ch) {
                 return kTextWrapperSeparators.Find(ch) != wxNOT_FOUND;
             })) {
            const int width = m_dc.GetTextExtent(word).x;
            // With a limit of 100, pieces of 60 and 40 share a line, since only a larger sum
            // breaks.
            if (running + width > maximumWidth) {
                result += '\n';
                running = 0;
            }
            result += word;
            running += width;
        }
    }
    return result;
}

}  // namespace graphics
