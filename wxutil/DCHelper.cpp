/*
 * Measures, draws, shortens and wraps texts, and resamples images. Texts are cut into lines, words
 * or style runs, and each piece is measured on a device context before its place or the next break
 * is decided. Drawing and measuring share one path, chosen by measureOnly, so that a measured
 * block matches the drawn one. Calls without a target work on the helper's own device context,
 * whose font stays from one call to the next when an invalid font is passed.
 */
#include "wxutil/DCHelper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "vanto/gui/ImageScaling.h"
#include "wxutil/DCStyle.h"

namespace wxutil {
namespace {

// The size of the helper's own drawing surface; it is only measured on.
constexpr int kMeasuringSize = 100;

const wxString kDots = "...";

void applyFont(wxDC& dc, const wxFont& font) {
    if (font.IsOk()) {
        dc.SetFont(font);
    }
}

// The extent of one line. An empty line is as high as a line with a blank, so that a block
// keeps the room of its empty lines.
wxSize lineExtent(wxDC& dc, const wxString& line) {
    wxCoord width = 0;
    wxCoord height = 0;
    if (line.empty()) {
        dc.GetTextExtent(" ", &width, &height);
        return {0, height};
    }
    dc.GetTextExtent(line, &width, &height);
    return {width, height};
}

int textWidth(wxDC& dc, const wxString& text) {
    return text.empty() ? 0 : lineExtent(dc, text).GetWidth();
}

// If the text consists of nothing but these characters, the search finds no other and the whole
// text is erased. For "ab" with two blanks the last hit is 1, so erasing starts at 2.
void trimTrailing(wxString& text, const wxString& characters) {
    const size_t last = text.find_last_not_of(characters);
    text.erase(last == wxString::npos ? 0 : last + 1);
}

void trimTrailingBlanks(wxString& text) {
    trimTrailing(text, " \t");
}

void trimTrailingWhiteSpace(wxString& text) {
    trimTrailing(text, " \t\r\n");
}

wxString withoutLineBreaks(wxString text) {
    text.Replace("\n", wxEmptyString);
    return text;
}

// The pieces of the text, each keeping the separator that ends it.
std::vector<wxString> splitKeeping(const wxString& text, wxUniChar separator) {
    // "a\n\nb" gives "a\n", "\n" and "b". The pieces joined together are the text again, and a
    // separator at the very end is followed by no empty piece.
    std::vector<wxString> pieces;
    size_t start = 0;
    while (start < text.length()) {
        const size_t end = text.find(separator, start);
        if (end == wxString::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return pieces;
}

// The longest prefix of line that fits into available pixels, from the cumulative widths.
size_t fittingPrefix(const wxArrayInt& widths, int available) {
    // Each entry is the width up to and including that character, so the scan can stop at the
    // first one that is too large. Widths 6, 12, 18 with 13 available give 2.
    size_t count = 0;
    while (count < widths.size() && widths[count] <= available) {
        ++count;
    }
    return count;
}

}  // namespace

// The bitmap is declared before the device context, so it already exists when the context selects
// it.
CDCHelper::CDCHelper()
    : m_measuringBitmap(kMeasuringSize, kMeasuringSize),
      m_measuringDC(std::make_unique<wxMemoryDC>(m_measuringBitmap)) {
    m_measuringDC->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

// wx wants a bitmap selected out of its device context before the bitmap is destroyed.
CDCHelper::~CDCHelper() {
    m_measuringDC->SelectObject(wxNullBitmap);
}

wxSize CDCHelper::drawTextCentred(wxDC& dc, const wxString& text, int x, int y, int boxWidth,
                                  const wxFont& font, bool measureOnly) {
    applyFont(dc, font);
    int blockWidth = 0;
    int blockHeight = 0;
    for (wxString line : splitKeeping(text, '\n')) {
        if (line.EndsWith("\n")) {
            line.RemoveLast();
        }
        const wxSize extent = lineExtent(dc, line);
        if (!measureOnly && !line.empty()) {
            // Both halves are rounded down: a box of 100 and a line of 31 give x + 50 - 15 = x +
            // 35. A line wider than the box sticks out on both sides; 60 in a box of 40 starts at
            // x - 10.
            dc.DrawText(line, x + boxWidth / 2 - extent.GetWidth() / 2, y + blockHeight);
        }
        blockWidth = std::max(blockWidth, extent.GetWidth());
        blockHeight += extent.GetHeight();
    }
    return {blockWidth, blockHeight};
}

wxSize CDCHelper::drawText(wxDC& dc, const wxString& text, int x, int y, const wxFont& font,
                           bool measureOnly) {
    applyFont(dc, font);
    int blockWidth = 0;
    int blockHeight = 0;
    // Empty lines between two line breaks count; nothing follows a final line break.
    for (const wxString& line : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY)) {
        const wxSize extent = lineExtent(dc, line);
        if (!measureOnly && !line.empty()) {
            dc.DrawText(line, x, y + blockHeight);
        }
        blockWidth = std::max(blockWidth, extent.GetWidth());
        blockHeight += extent.GetHeight();
    }
    return {blockWidth, blockHeight};
}

// Nothing is drawn, so the position does not matter. The font stays selected in the measuring
// context.
wxSize CDCHelper::measureText(const wxString& text, const wxFont& font) {
    return drawText(*m_measuringDC, text, 0, 0, font, true);
}

// White space at the end goes first, so the last line is one with visible text. Everything up to
// its line break is kept aside in before, and only the rest is measured and cut.
wxString CDCHelper::ellipsize(const wxString& text, int maxWidth, const wxFont& font) {
    if (text.empty()) {
        return text;
    }
    wxString trimmed = text;
    trimTrailingWhiteSpace(trimmed);
    if (trimmed.empty()) {
        return trimmed;
    }
    wxDC& dc = *m_measuringDC;
    applyFont(dc, font);
    const size_t lastBreak = trimmed.find_last_of('\n');
    const wxString before =
        lastBreak == wxString::npos ? wxString() : trimmed.substr(0, lastBreak + 1);
    const wxString line = lastBreak == wxString::npos ? trimmed : trimmed.substr(lastBreak + 1);

    // The room left beside the dots. If the dots alone fill the width, the last line is dropped
    // and the earlier lines are returned with their final line break.
    const int available = maxWidth - textWidth(dc, kDots);
    if (available <= 0) {
        return before;
    }
    wxArrayInt widths;
    // All prefix widths come from one call. They are used only when there is one for each
    // character, because the count found in them is taken as an index into the line; otherwise the
    // slower way below measures again.
    if (dc.GetPartialTextExtents(line, widths) && widths.size() == line.length()) {
        if (widths.empty() || widths.back() <= maxWidth) {
            return before + line;
        }
        // With widths 10, 20, 30, 40, dots of 9 and a maxWidth of 35, 26 are available: two
        // characters are kept, and 20 + 9 = 29 fits.
        const size_t keep = fittingPrefix(widths, available);
        return keep == 0 ? before : before + line.substr(0, keep) + kDots;
    }
    if (textWidth(dc, line) <= maxWidth) {
        return before + line;
    }
    // Takes one character off the end at a time and measures the rest together with the dots,
    // until it fits or nothing is left.
    wxString kept = line;
    while (!kept.empty() && textWidth(dc, kept + kDots) > maxWidth) {
        kept.RemoveLast();
    }
    return kept.empty() ? before : before + kept + kDots;
}

wxString CDCHelper::wrapText(const wxString& text, int maxWidth, const wxFont& font) {
    wxDC& dc = *m_measuringDC;
    applyFont(dc, font);
    wxString result;
    // The pieces keep their line breaks and blanks, so the text's own breaks reach the result
    // without extra code, and the width count starts again at 0 for each source line.
    for (const wxString& sourceLine : splitKeeping(text, '\n')) {
        int lineWidth = 0;
        for (const wxString& word : splitKeeping(sourceLine, ' ')) {
            const wxString drawn = withoutLineBreaks(word);
            // Blanks at the end of a line are trimmed away, so they need no room on it: a
            // word fits when its letters do, and its blank counts once the next word follows.
            wxString letters = drawn;
            trimTrailingBlanks(letters);
            const int fitWidth = textWidth(dc, letters);
            const int width = textWidth(dc, drawn);
            // At 10 pixels a character, "aaa " takes 40. A following "bbb " needs 30 for its
            // letters, so it stays on the line at a maxWidth of 70, though 80 are used with its
            // blank. At 60 the line is broken, and the blank before the break is removed.
            if (lineWidth > 0 && lineWidth + fitWidth > maxWidth) {
                trimTrailingBlanks(result);
                result += '\n';
                lineWidth = 0;
            }
            // On a line already begun, the test above has shown that the word fits; on a fresh
            // line it must fit by itself.
            if (lineWidth > 0 || fitWidth <= maxWidth) {
                result += word;
                lineWidth += width;
                continue;
            }
            // A word wider than a whole line is broken between its characters.
            wxString chunk;
            // A chunk holds at least one character, even if that one is wider than maxWidth, so
            // the loop always moves on. A line break never opens a new chunk, as it takes no
            // width. At 10 pixels a character and a maxWidth of 50, "abcdefgh" becomes "abcde" and
            // "fgh".
            for (const wxUniChar character : word) {
                if (character != '\n' && !chunk.empty() &&
                    textWidth(dc, withoutLineBreaks(chunk + character)) > maxWidth) {
                    result += chunk;
                    trimTrailingBlanks(result);
                    result += '\n';
                    chunk.clear();
                }
                chunk += character;
            }
            result += chunk;
            // The last chunk stays open: its width is carried over, so the next word may follow on
            // the same line.
            lineWidth = textWidth(dc, withoutLineBreaks(chunk));
        }
    }
    // This also removes line breaks at the end of the source text.
    trimTrailingWhiteSpace(result);
    return result;
}

// The pen runs on from one run to the next, so runs of different fonts can share a line; a line
// break sets it back to x and moves it down. The size comes from the furthest right and lowest
// points reached.
wxSize CDCHelper::drawStyledText(wxDC& dc, const wxString& text, int x, int y,
                                 const CDCStyle& style, bool measureOnly) {
    int penX = x;
    int penY = y;
    int maxX = x;
    int maxY = y;
    const int textLength = static_cast<int>(text.length());
    for (auto run = style.getFirstRun(); run; run = run->m_next) {
        // An empty piece measures 0 by 0, as drawText finds no line in it. The height of these
        // letters in the run's font gives such a line its room.
        const int minimumHeight = drawStyledRun(dc, "Qq", 0, 0, *run, true).GetHeight();
        const int start = std::clamp(run->m_start, 0, textLength);
        // A negative length means up to the end of the text. The limits keep substr inside the
        // text: with 10 characters, a run of 5 from 8 is drawn as 2.
        const int length =
            run->m_length < 0 ? textLength - start : std::min(run->m_length, textLength - start);
        int runLineHeight = 0;
        for (const wxString& piece : splitKeeping(text.substr(start, length), '\n')) {
            const bool endsLine = piece.EndsWith("\n");
            const wxString drawn = endsLine ? piece.substr(0, piece.length() - 1) : piece;
            const wxSize size = drawStyledRun(dc, drawn, penX, penY, *run, measureOnly);
            penX += size.GetWidth();
            maxX = std::max(maxX, penX);
            runLineHeight = std::max({runLineHeight, size.GetHeight(), minimumHeight});
            maxY = std::max(maxY, penY + runLineHeight);
            if (endsLine) {
                penX = x;
                penY += runLineHeight;
                runLineHeight = 0;
            }
        }
    }
    return {maxX - x, maxY - y};
}

wxSize CDCHelper::drawStyledRun(wxDC& dc, const wxString& text, int x, int y,
                                const CDCStyleItem& run, bool measureOnly) {
    // Saved before anything is set, because the same device context serves the next run, which may
    // have no colours of its own.
    const wxColour oldForeground = dc.GetTextForeground();
    const wxColour oldBackground = dc.GetTextBackground();
    const int oldMode = dc.GetBackgroundMode();
    const wxFont oldFont = dc.GetFont();
    if (run.m_hasForeground) {
        dc.SetTextForeground(run.getForeground());
    }
    if (run.m_hasBackground) {
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetTextBackground(run.getBackground());
    }
    const wxSize size = drawText(dc, text, x, y, run.getFont(), measureOnly);
    // Bit 1 draws a line along the lowest pixel row, bit 2 one just below the middle. For y = 10
    // and a height of 16 these are rows 25 and 19.
    if (!measureOnly && run.m_hasFlags && (run.m_flags & 3) != 0) {
        const wxPen oldPen = dc.GetPen();
        dc.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
        const int right = x + size.GetWidth() - 1;
        if ((run.m_flags & 1) != 0) {
            const int lineY = y + size.GetHeight() - 1;
            dc.DrawLine(x, lineY, right, lineY);
        }
        if ((run.m_flags & 2) != 0) {
            const int lineY = y + size.GetHeight() / 2 + 1;
            dc.DrawLine(x, lineY, right, lineY);
        }
        dc.SetPen(oldPen);
    }
    dc.SetBackgroundMode(oldMode);
    dc.SetTextBackground(oldBackground);
    dc.SetTextForeground(oldForeground);
    // A device context may have had no valid font before; then there is none to put back.
    if (oldFont.IsOk()) {
        dc.SetFont(oldFont);
    }
    return {std::max(size.GetWidth(), 0), std::max(size.GetHeight(), 0)};
}

void CDCHelper::resampleImage(wxImage& image, const wxSize& targetSize) {
    if (!image.IsOk() || targetSize.GetWidth() <= 0 || targetSize.GetHeight() <= 0) {
        return;
    }
    // The loops below read an alpha value for each pixel, so the image needs an alpha plane.
    // InitAlpha makes it opaque, or takes it from the mask if there is one.
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<std::uint8_t> source(count * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    // wx keeps colour and alpha in separate planes, while the scaler takes four bytes a pixel with
    // rows of width * 4 bytes. The loop after the scaling takes them apart in the same order.
    for (size_t i = 0; i < count; ++i) {
        source[i * 4] = rgb[i * 3];
        source[i * 4 + 1] = rgb[i * 3 + 1];
        source[i * 4 + 2] = rgb[i * 3 + 2];
        source[i * 4 + 3] = alpha[i];
    }
    const int targetWidth = targetSize.GetWidth();
    const int targetHeight = targetSize.GetHeight();
    std::vector<std::uint8_t> target(static_cast<size_t>(targetWidth) * targetHeight * 4, 0);
    vanto::gui::scaleBilinear32(source.data(), width, height, width * 4, target.data(), 0, 0,
                                targetWidth, targetHeight, targetWidth * 4);
    // The new image is not cleared, since each of its pixels is written below.
    wxImage resampled(targetWidth, targetHeight, false);
    resampled.InitAlpha();
    unsigned char* targetRgb = resampled.GetData();
    unsigned char* targetAlpha = resampled.GetAlpha();
    for (size_t i = 0; i < static_cast<size_t>(targetWidth) * targetHeight; ++i) {
        targetRgb[i * 3] = target[i * 4];
        targetRgb[i * 3 + 1] = target[i * 4 + 1];
        targetRgb[i * 3 + 2] = target[i * 4 + 2];
        targetAlpha[i] = target[i * 4 + 3];
    }
    image = resampled;
}

CDCHelper& getDCHelper() {
    return *vanto::globalObject<CDCHelper>();
}

}  // namespace wxutil

// A member of a full specialisation is defined without template<>, and it has to stand outside
// namespace wxutil.
void vanto::TGlobalObjectCreator<wxutil::CDCHelper>::create(vanto::P<wxutil::CDCHelper>& out) {
    out = vanto::newObject<wxutil::CDCHelper>();
}
