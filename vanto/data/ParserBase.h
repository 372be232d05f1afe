#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/PeekableInStream.h"

namespace vanto {

// The base of the framework's text parsers: it holds the input of the running parse as a
// peekable stream and scans it as UTF-16 code units, two bytes each, least significant first.
// The scanning operations raise CParseError with their own fixed messages.
class CParserBase : public CObject {
public:
    CParserBase();
    ~CParserBase() override;

    CParserBase(const CParserBase&) = delete;
    CParserBase& operator=(const CParserBase&) = delete;

    // The input of the parse; empty until a parse sets one.
    const P<CPeekableInStream>& getInput() const { return m_input; }
    void setInput(const P<CPeekableInStream>& input) { m_input = input; }

    // Whether a unit (or a part of one) is left.
    bool hasMoreChars();
    // The next unit, not consumed; "unexpected end of stream" at the end. A lone last byte
    // gives a unit of that byte alone.
    char16_t peekChar();
    // Consumes the next unit, which must be the expected one: "unexspected end of stream" at
    // the end, "Expected char '%s' not found at postion %d - found '%s'" for another unit (the
    // position is the stream's after the unit).
    char16_t expectChar(char16_t expected);
    // Expects the upper-case form of the unit when that comes next, else its lower-case form
    // when that comes next, else the unit itself.
    char16_t expectCharIgnoreCase(char16_t expected);
    // Skips tabs, line feeds, carriage returns and spaces; raises "end of stream found while
    // advancing ignored chars" when the input ends there, also when nothing was skipped.
    void skipIgnoredChars();
    // Skips count units.
    void skipChars(std::int32_t count);
    // 0 to 9 for the units "0" to "9"; otherwise -1, or "not a number value" when raise is set.
    static std::int32_t digitValue(char16_t unit, bool raise);
    // Whether the next unit is "0" to "9", "0", or "1" to "9"; false at the end.
    bool isDigit();
    bool isZeroDigit();
    bool isNonZeroDigit();

protected:
    P<CPeekableInStream> m_input;
};

}  // namespace vanto
