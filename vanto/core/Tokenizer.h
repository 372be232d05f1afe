#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// Cuts a text into pieces at one separator character. A forward-only cursor over a private
// UTF-16 copy of the text, so the source may change while it is read.
//
// An empty piece is the null text: a leading separator and two separators in a row each give
// one null piece; a trailing separator gives no piece after it; the empty text gives none.
class CStringTokenizerEnum : public CObject {
public:
    CStringTokenizerEnum(const String& text, char16_t separator);

    // True while the cursor has not reached the end of the text.
    bool hasMoreTokens() const { return m_current < m_text.size(); }
    // The next piece as a new UTF-16 text, or the null text for an empty piece and at the end.
    String nextToken();
    // The number of nextToken calls the whole text takes, counted from its beginning
    // whatever has been read already.
    std::int32_t countTokens() const;

private:
    char16_t m_separator;
    String m_source;
    std::u16string m_text;
    std::size_t m_current = 0;
};

// Cuts a text into lines at line feeds; every carriage return is dropped first. An empty line
// is the null text; a final line without a line feed is returned, and a text that ends with a
// line feed yields no empty last line.
class CStringLineTokenizerEnum : public CObject {
public:
    explicit CStringLineTokenizerEnum(const String& text);

    bool hasMoreTokens() const { return m_current < m_text.size(); }
    String nextToken();

private:
    std::u16string m_text;
    std::size_t m_current = 0;
};

}  // namespace vanto
