/*
 * Splits text into words and uses those words both for caret movement and for wrapping text to a
 * pixel width. GetWordLength measures one word of the table, BuildWordRanges chains such words
 * over the text, and the free functions ask the shared table built on first use. NextWordStart and
 * PreviousWordStart search the ranges for the word break procedure, while WrapInstructionText cuts
 * the text at its line feeds, joins words into units and fills lines with them greedily. The
 * ranges must follow one another without gaps and none may be empty, because the loops and the
 * index arithmetic here depend on it.
 */
#include "kelvad/taskpages/DiscTypeWordBreak.h"

#include <wx/window.h>

#include <algorithm>
#include <cstdint>

#include "kelvad/app/DiscNames.h"
#include "vanto/core/String.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::u16string_view kDelimiters = u",.:-;?!+=<>*&%/\\";
constexpr std::int32_t kDiscTypeCount = 20;

int lengthOf(std::u16string_view text) {
    return static_cast<int>(text.size());
}

// The order of the two loops does not affect matching, since AddProtectedName sorts the list again
// after each name.
CDiscTypeWordTable makeDiscTypeWordTable() {
    CDiscTypeWordTable table;
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        table.AddProtectedName(getDiscTypeName(type).toStdU16String());
    }
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        table.AddProtectedName(getDiscTypeShortName(type).toStdU16String());
    }
    return table;
}

// The result is a view into the argument, so the string behind it must stay alive and unchanged
// while the view is used.
std::u16string_view trimTrailingBlanks(std::u16string_view text) {
    while (!text.empty() && CDiscTypeWordTable::IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Units that wrap as one: a line may break after a word that ends in blanks and after a
// delimiter that a word follows ("abc-" and "def"), never before a delimiter that follows a
// word.
std::vector<std::u16string_view> breakUnits(std::u16string_view line) {
    // With DVD+R as a protected name, "DVD+R, abc-def" has the words "DVD+R", ", ", "abc", "-" and
    // "def". They become the units "DVD+R, ", "abc-" and "def".
    std::vector<std::u16string_view> units;
    const std::vector<SWordRange> ranges = BuildWordRanges(line);
    std::size_t unitStart = 0;
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        const SWordRange& before = ranges[i - 1];
        const bool afterBlank =
            CDiscTypeWordTable::IsBlank(line[static_cast<std::size_t>(before.end - 1)]);
        // The first unit of a word tells whether it is a delimiter, as blanks may follow it. A run
        // such as "?!" stays together, because the word after the "?" is itself a delimiter.
        const bool afterDelimiter =
            CDiscTypeWordTable::IsDelimiter(line[static_cast<std::size_t>(before.start)]) &&
            !CDiscTypeWordTable::IsDelimiter(line[static_cast<std::size_t>(ranges[i].start)]);
        if (afterBlank || afterDelimiter) {
            const auto start = static_cast<std::size_t>(ranges[unitStart].start);
            units.push_back(line.substr(start, static_cast<std::size_t>(before.end) - start));
            unitStart = i;
        }
    }
    // The loop closes a unit only when another word follows it, so the last unit is added here. An
    // empty line has no ranges and gives no units.
    if (!ranges.empty()) {
        const auto start = static_cast<std::size_t>(ranges[unitStart].start);
        units.push_back(line.substr(start));
    }
    return units;
}

// Appends one source line to out, broken where needed but without a final line feed, which the
// caller adds. With a measure that counts characters and a maxWidth of 5, "ab cd ef" gives "ab
// cd", a line feed and "ef".
void wrapLine(std::u16string_view line, int maxWidth, const TextMeasure& measure,
              std::u16string& out) {
    std::u16string current;
    for (const std::u16string_view unit : breakUnits(line)) {
        if (!current.empty()) {
            std::u16string candidate = current;
            candidate.append(unit);
            // The candidate is measured as a whole and without its trailing blanks, so a blank
            // that would be dropped at the line end cannot force a break.
            if (measure(trimTrailingBlanks(candidate)) > maxWidth) {
                out.append(trimTrailingBlanks(current));
                out.push_back(u'\n');
                current.assign(unit);
                continue;
            }
            current = std::move(candidate);
        } else {
            // The first unit of a line is taken unmeasured. This gives a unit wider than maxWidth
            // its own line and keeps an empty line from being written before it.
            current.assign(unit);
        }
    }
    out.append(trimTrailingBlanks(current));
}

}  // namespace

bool LongerNameFirst(const std::u16string& left, const std::u16string& right) {
    if (left.size() != right.size()) {
        return left.size() > right.size();
    }
    return left < right;
}

bool CDiscTypeWordTable::IsDelimiter(char16_t unit) {
    return kDelimiters.find(unit) != std::u16string_view::npos;
}

void CDiscTypeWordTable::AddProtectedName(std::u16string_view name) {
    // An empty name would match at every position. At a delimiter GetWordLength would then return
    // 0, and the loop of BuildWordRanges would not advance.
    if (name.empty() || (name.size() == 1 && IsBlank(name.front()))) {
        return;
    }
    m_names.emplace_back(name);
    // GetWordLength takes the first name that fits, so longer names must come first. Otherwise
    // "DVD+R" would match at the start of "DVD+R DL", as a blank follows it, and split the longer
    // name.
    std::stable_sort(m_names.begin(), m_names.end(), LongerNameFirst);
}

// Tries a protected name first, then a single delimiter, then a plain run of other units. For a
// position inside the text the result is at least 1; outside it is 0.
int CDiscTypeWordTable::GetWordLength(std::u16string_view text, int position) const {
    const int length = lengthOf(text);
    if (position < 0 || position >= length) {
        return 0;
    }
    const std::u16string_view rest = text.substr(static_cast<std::size_t>(position));
    for (const std::u16string& name : m_names) {
        if (!rest.starts_with(name)) {
            continue;
        }
        const int after = position + lengthOf(name);
        // A name counts only when the text ends after it or a delimiter or blank follows. "CD-R"
        // is therefore not found in "CD-RW", where a "W" follows.
        if (after == length || IsDelimiter(text[static_cast<std::size_t>(after)]) ||
            IsBlank(text[static_cast<std::size_t>(after)])) {
            return lengthOf(name) + CountLeadingBlanks(text, after);
        }
    }
    if (IsDelimiter(rest.front())) {
        return 1 + CountLeadingBlanks(text, position + 1);
    }
    // The unit at position belongs to the word already, so the search starts one further. From
    // position 0, "abc, def" gives 3, and "abc  def" gives 3 + 2 = 5 with its two blanks.
    for (int i = position + 1; i < length; ++i) {
        const char16_t unit = text[static_cast<std::size_t>(i)];
        if (IsDelimiter(unit)) {
            return i - position;
        }
        if (IsBlank(unit)) {
            return i - position + CountLeadingBlanks(text, i);
        }
    }
    return length - position;
}

std::vector<SWordRange> CDiscTypeWordTable::BuildWordRanges(std::u16string_view text) const {
    std::vector<SWordRange> ranges;
    const int length = lengthOf(text);
    int position = 0;
    while (position < length) {
        const int n = GetWordLength(text, position);
        ranges.push_back({position, position + n});
        position += n;
    }
    return ranges;
}

const CDiscTypeWordTable& GetDiscTypeWordTable() {
    static const CDiscTypeWordTable table = makeDiscTypeWordTable();
    return table;
}

std::vector<SWordRange> BuildWordRanges(std::u16string_view text) {
    return GetDiscTypeWordTable().BuildWordRanges(text);
}

int GetWordLength(std::u16string_view text, int position) {
    return GetDiscTypeWordTable().GetWordLength(text, position);
}

int CountLeadingBlanks(std::u16string_view text, int position) {
    int count = 0;
    // A negative position counts from the start of the text, and one at or past the end gives 0.
    // GetWordLength relies on the latter when a delimiter is the last unit.
    for (int i = std::max(position, 0); i < lengthOf(text); ++i) {
        if (!CDiscTypeWordTable::IsBlank(text[static_cast<std::size_t>(i)])) {
            break;
        }
        ++count;
    }
    return count;
}

int NextWordStart(std::u16string_view text, int position) {
    if (position <= 0 || text.empty()) {
        return 0;
    }
    const std::vector<SWordRange> ranges = BuildWordRanges(text);
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        // A position on the boundary counts as the end of the earlier word. In "abc def", with the
        // words 0-4 and 4-7, positions 2 and 4 both give 4, while position 5 falls through to the
        // end, 7.
        if (ranges[i].start < position && position <= ranges[i].end) {
            return ranges[i + 1].start;
        }
    }
    return ranges.back().end;
}

// In "abc def", position 5 gives 4, the start of its own word, and position 4 gives 0, the start
// of the word before. Position 7, the end of the text, lies in no range and gives the last word's
// start, 4.
int PreviousWordStart(std::u16string_view text, int position) {
    const std::vector<SWordRange> ranges = BuildWordRanges(text);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].start < position && position < ranges[i].end) {
            return ranges[i].start;
        }
        if (ranges[i].start == position) {
            return i == 0 ? ranges[i].start : ranges[i - 1].start;
        }
    }
    if (position <= 0 || ranges.empty()) {
        return 0;
    }
    return ranges.back().start;
}

int InsertTextWordBreakProc(const char16_t* text, int position, int /*length*/, int code) {
    // A null text is treated as empty, for which both directions answer 0.
    const std::u16string_view view = text == nullptr ? std::u16string_view() : text;
    switch (code) {
        case kWordBreakLeft:
            return PreviousWordStart(view, position);
        case kWordBreakRight:
            return NextWordStart(view, position);
        default:
            return 0;
    }
}

std::u16string WrapInstructionText(std::u16string_view text, int maxWidth,
                                   const TextMeasure& measure) {
    std::u16string out;
    std::size_t lineStart = 0;
    while (true) {
        // After a final line feed lineStart equals the text's size. Both find and substr accept
        // that, so the last pass adds an empty line and the trailing break is kept.
        const std::size_t feed = text.find(u'\n', lineStart);
        std::u16string_view line =
            text.substr(lineStart, feed == std::u16string_view::npos ? std::u16string_view::npos
                                                                     : feed - lineStart);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        // Without a width the line is copied as it is, trailing blanks included, and measure is
        // not called.
        if (maxWidth <= 0) {
            out.append(line);
        } else {
            wrapLine(line, maxWidth, measure, out);
        }
        if (feed == std::u16string_view::npos) {
            break;
        }
        out.push_back(u'\n');
        lineStart = feed + 1;
    }
    return out;
}

wxString WrapInstructionText(const wxString& text, int maxWidth, const wxWindow& label) {
    const std::u16string units = wxutil::fromWxString(text).toStdU16String();
    // The lambda refers to the label, which is enough because the measure is used only during this
    // call.
    const TextMeasure measure = [&label](std::u16string_view fragment) {
        const vanto::String fragmentText(fragment.data(),
                                         static_cast<std::int32_t>(fragment.size()));
        return label.GetTextExtent(wxutil::toWxString(fragmentText)).GetWidth();
    };
    const std::u16string wrapped = WrapInstructionText(units, maxWidth, measure);
    return wxutil::toWxString(
        vanto::String(wrapped.data(), static_cast<std::int32_t>(wrapped.size())));
}
