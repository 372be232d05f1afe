#pragma once
// Reading the text of a CD-database reply: the two client forms, the status code at its start
// and its lines.

#include <optional>
#include <string>
#include <string_view>

// The two clients read some things apart: the main program's lookup on the select-tracks
// page and the cover editor's lookup.
enum class EFreeDBClient { MainProgram, CoverEditor };

// The status code at the start of a reply. Main program: read as strtol reads a decimal
// number (leading white space and a sign allowed, no digits give 0, an out-of-range number
// is clamped). Cover editor: the run of decimal digits at the very start; none gives no value.
std::optional<int> freedbStatusCode(std::u16string_view reply, EFreeDBClient client);

// The lines of a reply from a start position. A line runs up to the next line feed, without a
// carriage return right before it; the last line may end at the end of the text. After each
// line every following carriage return and line feed is skipped.
class CFreeDBLineReader {
public:
    // Reads from just after the first line feed; without one, atEnd() is true at once and
    // hasBody() false.
    explicit CFreeDBLineReader(std::u16string_view reply);

    bool hasBody() const { return m_hasBody; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // True when the next line is a list end: "." followed by a carriage return, a line feed
    // or the end of the text.
    bool atListEnd() const;
    // The next line; empty at the end.
    std::u16string_view next();

private:
    std::u16string_view m_text;
    std::size_t m_pos = 0;
    bool m_hasBody = false;
};

// The status line: the text up to the first line feed, without a carriage return before it.
std::u16string_view freedbStatusLine(std::u16string_view reply);
