#include "vanto/core/Tokenizer.h"

#include <algorithm>

namespace vanto {
namespace {

// The piece [begin, end) of a UTF-16 buffer as a new text; the null text when it is empty.
String pieceOf(const std::u16string& text, std::size_t begin, std::size_t end) {
    if (begin == end) {
        return String(null);
    }
    return String(text.data() + begin, static_cast<std::int32_t>(end - begin));
}

// Reads the piece at the cursor up to the separator or the end and moves the cursor past the
// separator (or to the end).
String readPiece(const std::u16string& text, std::size_t& current, char16_t separator) {
    if (current >= text.size()) {
        return String(null);
    }
    const std::size_t found = text.find(separator, current);
    const std::size_t end = found == std::u16string::npos ? text.size() : found;
    String piece = pieceOf(text, current, end);
    current = found == std::u16string::npos ? text.size() : found + 1;
    return piece;
}

}  // namespace

CStringTokenizerEnum::CStringTokenizerEnum(const String& text, char16_t separator)
    : m_separator(separator), m_source(text), m_text(text.toStdU16String()) {}

String CStringTokenizerEnum::nextToken() {
    return readPiece(m_text, m_current, m_separator);
}

std::int32_t CStringTokenizerEnum::countTokens() const {
    // A second cursor over the same copy, stepping as nextToken does without copying pieces.
    std::int32_t count = 0;
    for (std::size_t at = 0; at < m_text.size(); ++count) {
        const std::size_t found = m_text.find(m_separator, at);
        at = found == std::u16string::npos ? m_text.size() : found + 1;
    }
    return count;
}

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text)
    : m_text(text.toStdU16String()) {
    std::erase(m_text, u'\r');
}

String CStringLineTokenizerEnum::nextToken() {
    return readPiece(m_text, m_current, u'\n');
}

}  // namespace vanto
