#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto {

// Reads a UTF-8 text for the well-formedness checks of XML documents: the position and line,
// characters (which must be well-formed UTF-8 and allowed in XML), white space, names,
// quoted literals, references, and the markup that may stand both in a document and in its
// document type declaration (comments, processing instructions). A fault raises Failure
// with its description; the line of the position tells where.
//
// Refers to the text without copying it; belongs to one check on one thread.
class CXmlTextCursor {
public:
    struct Failure {
        std::string description;
        bool atLine = true;  // false: the fault has no place, such as a missing root
    };

    explicit CXmlTextCursor(std::string_view text) : m_text(text) {}

    [[noreturn]] static void fail(std::string description);

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The byte at the position; 0 at the end.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    std::size_t position() const { return m_pos; }
    std::int32_t line() const { return m_line; }
    bool startsWith(std::string_view prefix) const {
        return m_text.substr(m_pos).starts_with(prefix);
    }
    // Moves past the token when the text goes on with it.
    bool skip(std::string_view token);
    // Moves past the token, which must follow; what says where it was expected.
    void expect(std::string_view token, const char* what);

    // The next character; counts lines.
    std::uint32_t nextChar();
    bool skipSpaces();
    void requireSpaces(const char* where);
    std::string_view name(const char* what);
    std::string_view nameToken(const char* what);
    // A quoted literal, each character passed to accept (which may raise); its content.
    template <typename Accept>
    std::string_view literal(const char* what, Accept accept);

    // A character or entity reference at "&": the name of an entity, or empty for a
    // character reference (whose character XML must allow).
    std::string_view reference();
    // A reference at "&", else the next character: the name of an entity, else empty.
    std::string_view referenceOrChar();
    // "<!--" ... "-->", without "--" inside.
    void comment();
    // "<?" target ... "?>"; the target "xml" in any case is refused.
    void processingInstruction();
    // Text up to the next "<" or "&", without "]]>".
    void characterData();

private:
    void countLine(std::uint32_t c);
    void skipNameChars();

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::int32_t m_line = 1;
};

template <typename Accept>
std::string_view CXmlTextCursor::literal(const char* what, Accept accept) {
    const char quote = peek();
    if (quote != '"' && quote != '\'') {
        fail(std::string("Expected a quoted ") + what + ".");
    }
    const std::size_t start = ++m_pos;
    while (peek() != quote) {
        if (atEnd()) {
            fail(std::string("The ") + what + " is not closed.");
        }
        accept(*this);
    }
    return m_text.substr(start, m_pos++ - start);
}

}  // namespace vanto
