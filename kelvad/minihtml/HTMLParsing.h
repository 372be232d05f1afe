#pragma once
// The small readers of the HTML control: colours, font sizes, the text of a run, the word
// breaking of text nodes and the numbering of ordered lists. Pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

namespace tw::minihtml {

// "#rrggbb" (either case; anything after the six digits ignored) as 0x00BBGGRR; none for
// shorter forms or a non-hex digit.
std::optional<std::uint32_t> ParseColour(const char* text);

// A "size" attribute: "+n" and "-n" relative to current, else n; 0 or no number rejects it;
// the result is clamped to 1..7.
std::optional<std::int32_t> ParseFontSize(const char* text, std::int32_t current);

// The character height of an HTML font size 1..7 from the document's base height, rounded
// half away from zero, at least 7 pixels either way.
std::int32_t FontHeightForSize(std::int32_t baseHeight, std::int32_t size);

// An integer attribute as the control reads it; none when absent or not a whole number.
std::optional<std::int32_t> ParseInteger(const char* text);

// UTF-8 bytes as UTF-16: a byte that does not start a complete valid sequence is dropped;
// code points above U+FFFF become one surrogate pair (one character); U+00A0 becomes a blank.
std::u16string DecodeRunText(std::string_view bytes);

// One piece of a text node: a word (its bytes) or a blank run.
struct STextPiece {
    bool blank = false;
    std::string_view word;
};

// Breaks a text node into words and blanks: whitespace collapses into one blank, none when
// afterBlank holds (the last element was a blank or a line break); ".,:-+!?" end the word
// they close, " \t\r\n/" start a new one (a slash begins the next word). afterBlank is
// updated as the pieces are added.
std::vector<STextPiece> SplitTextRuns(std::string_view text, bool& afterBlank);

// The highest item number of an ol element whose numbering starts at start ("value"
// attributes restart it; nested lists are not counted); 0 without items.
std::int32_t HighestItemNumber(const TiXmlElement& element, std::int32_t start);

}  // namespace tw::minihtml
