/*
 * Breaks a text greedily into lines, asking a measuring function for the width of each attempt.
 * The text is cut into paragraphs at its own line breaks, each paragraph into pieces after which a
 * line may end, and pieces are gathered until the next one would not fit. The wxString overload
 * converts to UTF-16, measures in the label's font and runs the same code. Nothing is kept between
 * calls.
 */
#include "kelvad/taskpages/MediumTextWrap.h"

#include <wx/window.h>

#include <vector>

#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

// Tabs and other control units count as blanks too; a no-break space (160) does not, so no line
// ends at one.
bool isBlank(char16_t unit) {
    return unit <= 32 && unit != u'\n';
}

bool isSeparator(char16_t unit) {
    return unit == u'/' || unit == u'\\';
}

// The pieces of one paragraph: each ends after a run of blanks or after a separator, so a
// line may end after every piece. A separator that begins a piece stays with what follows
// ("/media/" is one piece): a line never ends in a lone "/".
std::vector<std::u16string_view> pieces(std::u16string_view paragraph) {
    std::vector<std::u16string_view> out;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        if (isSeparator(paragraph[at])) {
            ++at;
            // A separator that opens a piece does not close it: "/home/ann" gives "/home/" and
            // "ann".
            if (at == start + 1) {
                continue;
            }
        } else if (isBlank(paragraph[at])) {
            while (at < paragraph.size() && isBlank(paragraph[at])) {
                ++at;
            }
        } else {
            ++at;
            continue;
        }
        out.push_back(paragraph.substr(start, at - start));
        start = at;
    }
    if (start < paragraph.size()) {
        out.push_back(paragraph.substr(start));
    }
    return out;
}

std::u16string_view withoutTrailingBlanks(std::u16string_view line) {
    while (!line.empty() && isBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

void wrapParagraph(std::u16string_view paragraph, int maxWidth, const TextMeasure& measure,
                   std::u16string& out) {
    if (maxWidth <= 0) {
        out += withoutTrailingBlanks(paragraph);
        return;
    }
    std::u16string line;
    for (const std::u16string_view piece : pieces(paragraph)) {
        std::u16string candidate = line;
        candidate += piece;
        // Trailing blanks are not measured, so "disc " fits wherever "disc" does. The first piece
        // is taken unmeasured, which avoids an empty line ahead of a wide one.
        if (line.empty() || measure(withoutTrailingBlanks(candidate)) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        out += withoutTrailingBlanks(line);
        out += u'\n';
        // The piece that did not fit opens the next line unmeasured; one wider than maxWidth is
        // therefore never split.
        line.assign(piece);
    }
    out += withoutTrailingBlanks(line);
}

}  // namespace

std::u16string WrapMediumText(std::u16string_view text, int maxWidth, const TextMeasure& measure) {
    std::u16string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        std::u16string_view paragraph = text.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == u'\r') {
            paragraph.remove_suffix(1);
        }
        wrapParagraph(paragraph, maxWidth, measure, out);
        // A text that ends in a line break yields a last, empty paragraph: "a\n" comes back as
        // "a\n".
        if (end == std::u16string_view::npos) {
            return out;
        }
        out += u'\n';
        start = end + 1;
    }
}

wxString WrapMediumText(const wxString& text, int maxWidth, const wxWindow& label) {
    const std::u16string units = wxutil::fromWxString(text).toStdU16String();
    const TextMeasure measure = [&label](std::u16string_view fragment) {
        const vanto::String fragmentText(fragment.data(),
                                         static_cast<std::int32_t>(fragment.size()));
        return label.GetTextExtent(wxutil::toWxString(fragmentText)).GetWidth();
    };
    const std::u16string wrapped = WrapMediumText(units, maxWidth, measure);
    return wxutil::toWxString(
        vanto::String(wrapped.data(), static_cast<std::int32_t>(wrapped.size())));
}
