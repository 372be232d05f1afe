#pragma once
// Line breaking of the insert windows' instruction text ("Please insert an empty CD-R or
// DVD+R DL (Double Layer)."): every disc-type name is one word, the rest of the text splits at
// a fixed set of delimiter characters and at blanks. A blank is any character of code 32 or
// less; a word takes the blanks that follow it, so the words cover the text without gaps.
// Positions and lengths count UTF-16 code units.

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class wxWindow;

// One word of a text: the units from start up to, not including, end.
struct SWordRange {
    int start = 0;
    int end = 0;
    bool operator==(const SWordRange&) const = default;
};

// The order of the protected names: longer names first, names of equal length in ascending
// code-unit order.
bool LongerNameFirst(const std::u16string& left, const std::u16string& right);

// The delimiters (',' '.' ':' '-' ';' '?' '!' '+' '=' '<' '>' '*' '&' '%' '/' '\') and the
// protected names of the word breaking.
class CDiscTypeWordTable {
public:
    static bool IsDelimiter(char16_t unit);
    static bool IsBlank(char16_t unit) { return unit <= 32; }

    // Appends the name (duplicates too) and sorts the list by LongerNameFirst; an empty name
    // and a name of one blank are skipped.
    void AddProtectedName(std::u16string_view name);
    const std::vector<std::u16string>& GetProtectedNames() const { return m_names; }

    // The length of the word at position, the blanks after it included.
    int GetWordLength(std::u16string_view text, int position) const;
    std::vector<SWordRange> BuildWordRanges(std::u16string_view text) const;

private:
    std::vector<std::u16string> m_names;
};

// The process-wide table: the long names of the disc types 0-19 and then their short names,
// in the language current at the first call. Filled once (any thread may make the first
// call) and never changed afterwards; the insert windows make the first call when they are
// constructed.
const CDiscTypeWordTable& GetDiscTypeWordTable();

// The operations of the process-wide table.
std::vector<SWordRange> BuildWordRanges(std::u16string_view text);
int GetWordLength(std::u16string_view text, int position);
// The number of blanks from position up to the first other unit or the end.
int CountLeadingBlanks(std::u16string_view text, int position);
// The start of the word after the one that holds position (the end of the text after the
// last word); 0 for a position of 0 or less and for an empty text.
int NextWordStart(std::u16string_view text, int position);
// The start of the word that holds position, or of the word before it when position starts a
// word; 0 for a position of 0 or less and for an empty text.
int PreviousWordStart(std::u16string_view text, int position);

// The codes of a word-break procedure's question.
inline constexpr int kWordBreakLeft = 0;
inline constexpr int kWordBreakRight = 1;
inline constexpr int kWordBreakIsDelimiter = 2;

// A word-break procedure over the disc-type words: code kWordBreakLeft answers
// PreviousWordStart, kWordBreakRight NextWordStart, any other code 0 (no unit is a delimiter
// for the text control). The text is read up to its terminating zero; length is not used.
int InsertTextWordBreakProc(const char16_t* text, int position, int length, int code);

// The width of a run of text in pixels.
using TextMeasure = std::function<int(std::u16string_view text)>;

// The text in lines that fit maxWidth: lines end at the text's own line breaks ("\r\n" and
// "\n" become "\n") and between words. A line is broken only after a blank or a delimiter
// that stands on its own, never before a delimiter that follows a word ("DVD+R," stays
// together), and never inside a disc-type name; a word wider than maxWidth gets a line of its
// own. The blanks at the end of a line are dropped. A maxWidth of 0 or less breaks only at
// the text's own line breaks.
std::u16string WrapInstructionText(std::u16string_view text, int maxWidth,
                                   const TextMeasure& measure);
// The same, measured in the font of the label that shows the text.
wxString WrapInstructionText(const wxString& text, int maxWidth, const wxWindow& label);
