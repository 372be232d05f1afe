#include "vanto/data/XmlSyntaxCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "vanto/data/XmlCharacters.h"

namespace vanto {
namespace {

// Numeric character references longer than this can only be out of range or padded with
// zeros beyond reason; they are refused before their value could overflow.
constexpr std::size_t kMaxReferenceDigits = 16;

struct Failure {
    std::string description;
    bool atLine = true;  // false: the fault has no place, such as a missing root
};

std::string codePointText(std::uint32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

bool isPredefinedEntity(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

bool isPubidChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '\r' || c == '\n' ||
           std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

class Checker {
public:
    Checker(std::string_view text, std::vector<CXmlSyntaxCheck::Span>& outsideRoot)
        : m_text(text), m_outsideRoot(outsideRoot) {}

    void run() {
        if (startsWith("<?xml") && m_pos + 5 < m_text.size() &&
            isXmlSpace(static_cast<unsigned char>(m_text[m_pos + 5]))) {
            xmlDeclaration();
        }
        misc();
        if (startsWith("<!DOCTYPE")) {
            const std::size_t begin = m_pos;
            documentType();
            m_outsideRoot.push_back({begin, m_pos});
            misc();
        }
        if (atEnd()) {
            throw Failure{"The document has no root element.", false};
        }
        if (m_text[m_pos] != '<') {
            fail("The document has no root element.");
        }
        rootElement();
        misc();
        if (!atEnd()) {
            fail("Only comments and processing instructions may follow the root element.");
        }
    }

    std::int32_t line() const { return m_line; }

private:
    [[noreturn]] static void fail(std::string description) {
        throw Failure{std::move(description)};
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool startsWith(std::string_view prefix) const {
        return m_text.substr(std::min(m_pos, m_text.size())).starts_with(prefix);
    }
    void expect(std::string_view token, const char* what) {
        if (!startsWith(token)) {
            fail(std::string("Expected '") + std::string(token) + "' " + what + ".");
        }
        m_pos += token.size();
    }

    // The next character, which must be one XML allows; counts lines.
    std::uint32_t nextChar() {
        if (atEnd()) {
            fail("The document ends early.");
        }
        const std::optional<std::uint32_t> c = decodeUTF8(m_text, m_pos);
        if (!c) {
            fail("The text is not valid UTF-8.");
        }
        if (!isXmlChar(*c)) {
            fail("The character " + codePointText(*c) + " is not allowed in XML.");
        }
        countLine(*c);
        return *c;
    }

    void countLine(std::uint32_t c) {
        if (c == '\n' || (c == '\r' && (atEnd() || m_text[m_pos] != '\n'))) {
            ++m_line;
        }
    }

    bool skipSpaces() {
        const std::size_t start = m_pos;
        while (!atEnd() && isXmlSpace(static_cast<unsigned char>(m_text[m_pos]))) {
            countLine(static_cast<unsigned char>(m_text[m_pos++]));
        }
        return m_pos != start;
    }

    void requireSpaces(const char* where) {
        if (!skipSpaces()) {
            fail(std::string("Expected white space ") + where + ".");
        }
    }

    std::string_view name(const char* what) {
        const std::size_t start = m_pos;
        if (atEnd()) {
            fail(std::string("Expected ") + what + ".");
        }
        std::size_t at = m_pos;
        const std::optional<std::uint32_t> first = decodeUTF8(m_text, at);
        if (!first || !isXmlNameStartChar(*first)) {
            fail(std::string("Expected ") + what + ".");
        }
        m_pos = at;
        while (!atEnd()) {
            const std::optional<std::uint32_t> c = decodeUTF8(m_text, at);
            if (!c || !isXmlNameChar(*c)) {
                break;
            }
            m_pos = at;
        }
        return m_text.substr(start, m_pos - start);
    }

    // Reads a quoted literal, calling accept on each character; returns its content.
    template <typename Accept>
    std::string_view literal(const char* what, Accept accept) {
        const char quote = atEnd() ? '\0' : m_text[m_pos];
        if (quote != '"' && quote != '\'') {
            fail(std::string("Expected a quoted ") + what + ".");
        }
        const std::size_t start = ++m_pos;
        while (true) {
            if (atEnd()) {
                fail(std::string("The ") + what + " is not closed.");
            }
            if (m_text[m_pos] == quote) {
                break;
            }
            accept(nextChar());
        }
        return m_text.substr(start, m_pos++ - start);
    }

    void equalsSign() {
        skipSpaces();
        expect("=", "after the attribute name");
        skipSpaces();
    }

    void xmlDeclaration() {
        m_pos += 5;
        requireSpaces("in the XML declaration");
        expect("version", "in the XML declaration");
        equalsSign();
        const std::string_view version = literal("version", [](std::uint32_t) {});
        const std::size_t dot = version.find('.');
        const auto digits = [](std::string_view part) {
            return !part.empty() && std::all_of(part.begin(), part.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dot == std::string_view::npos || !digits(version.substr(0, dot)) ||
            !digits(version.substr(dot + 1))) {
            fail("The XML version is not a number.");
        }
        bool spaced = skipSpaces();
        if (spaced && startsWith("encoding")) {
            m_pos += 8;
            equalsSign();
            const std::string_view encoding = literal("encoding", [](std::uint32_t) {});
            const bool valid = !encoding.empty() &&
                               std::isalpha(static_cast<unsigned char>(encoding[0])) &&
                               std::all_of(encoding.begin(), encoding.end(), [](char c) {
                                   return std::isalnum(static_cast<unsigned char>(c)) || c == '.' ||
                                          c == '_' || c == '-';
                               });
            if (!valid) {
                fail("The encoding name of the XML declaration is not valid.");
            }
            spaced = skipSpaces();
        }
        if (spaced && startsWith("standalone")) {
            m_pos += 10;
            equalsSign();
            const std::string_view standalone = literal("standalone", [](std::uint32_t) {});
            if (standalone != "yes" && standalone != "no") {
                fail("The standalone value of the XML declaration must be 'yes' or 'no'.");
            }
            skipSpaces();
        }
        expect("?>", "at the end of the XML declaration");
    }

    // White space, comments and processing instructions before and after the root element.
    void misc() {
        while (true) {
            skipSpaces();
            if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<?")) {
                const std::size_t begin = m_pos;
                processingInstruction();
                m_outsideRoot.push_back({begin, m_pos});
            } else {
                return;
            }
        }
    }

    void comment() {
        m_pos += 4;
        while (true) {
            if (startsWith("--")) {
                if (!startsWith("-->")) {
                    fail("A comment cannot hold '--'.");
                }
                m_pos += 3;
                return;
            }
            if (atEnd()) {
                fail("The comment is not closed.");
            }
            nextChar();
        }
    }

    void processingInstruction() {
        m_pos += 2;
        const std::string_view target = name("the target of a processing instruction");
        if (equalsIgnoringASCIICase(target, "xml")) {
            fail("The XML declaration is allowed only at the start of the document.");
        }
        if (startsWith("?>")) {
            m_pos += 2;
            return;
        }
        requireSpaces("after the target of a processing instruction");
        while (!startsWith("?>")) {
            if (atEnd()) {
                fail("The processing instruction is not closed.");
            }
            nextChar();
        }
        m_pos += 2;
    }

    void documentType() {
        m_pos += 9;
        requireSpaces("in the document type declaration");
        name("the name of the document type");
        bool spaced = skipSpaces();
        if (spaced && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
            externalId();
            skipSpaces();
        }
        if (startsWith("[")) {
            ++m_pos;
            internalSubset();
            skipSpaces();
        }
        expect(">", "at the end of the document type declaration");
    }

    void externalId() {
        const bool isPublic = startsWith("PUBLIC");
        m_pos += 6;
        requireSpaces("in the external identifier");
        if (isPublic) {
            literal("public identifier", [](std::uint32_t c) {
                if (c > 0x7F || !isPubidChar(static_cast<char>(c))) {
                    fail("The public identifier holds a character it cannot hold.");
                }
            });
            requireSpaces("in the external identifier");
        }
        literal("system identifier", [](std::uint32_t) {});
    }

    void internalSubset() {
        while (true) {
            skipSpaces();
            if (startsWith("]")) {
                ++m_pos;
                return;
            }
            if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<?")) {
                processingInstruction();
            } else if (startsWith("%")) {
                ++m_pos;
                name("the name of a parameter entity");
                expect(";", "after the name of a parameter entity");
            } else if (startsWith("<!")) {
                markupDeclaration();
            } else {
                fail(atEnd() ? "The document type declaration is not closed."
                             : "The document type declaration holds markup that is not "
                               "well-formed.");
            }
        }
    }

    // A declaration of an element, attribute list, entity or notation: its keyword and name
    // are checked; the rest is read up to its end, literals as a whole.
    void markupDeclaration() {
        m_pos += 2;
        const bool isEntity = startsWith("ENTITY");
        if (!isEntity && !startsWith("ELEMENT") && !startsWith("ATTLIST") &&
            !startsWith("NOTATION")) {
            fail("The document type declaration holds an unknown declaration.");
        }
        name("a declaration keyword");
        requireSpaces("in a declaration");
        bool general = true;
        if (isEntity && startsWith("%")) {
            ++m_pos;
            requireSpaces("in a parameter entity declaration");
            general = false;
        }
        const std::string_view declared = name("the declared name");
        if (isEntity && general) {
            m_declaredEntities.push_back(declared);
        }
        while (!startsWith(">")) {
            if (atEnd()) {
                fail("A declaration in the document type is not closed.");
            }
            if (m_text[m_pos] == '"' || m_text[m_pos] == '\'') {
                literal("literal", [](std::uint32_t) {});
            } else if (m_text[m_pos] == '<') {
                fail("A declaration in the document type is not closed.");
            } else {
                nextChar();
            }
        }
        ++m_pos;
    }

    void rootElement() {
        startTag();
        while (!m_open.empty()) {
            characterData();
            if (atEnd()) {
                fail("The element '" + std::string(m_open.back()) + "' is not closed.");
            }
            if (m_text[m_pos] == '&') {
                reference();
            } else if (startsWith("</")) {
                endTag();
            } else if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<![CDATA[")) {
                cdata();
            } else if (startsWith("<?")) {
                fail("Processing instructions inside the root element cannot be kept.");
            } else if (startsWith("<!")) {
                fail("Markup declarations are allowed only in the document type declaration.");
            } else {
                startTag();
            }
        }
    }

    // Text up to the next markup or reference.
    void characterData() {
        const std::size_t size = m_text.size();
        while (m_pos < size) {
            const auto byte = static_cast<unsigned char>(m_text[m_pos]);
            if (byte == '<' || byte == '&') {
                return;
            }
            if (byte >= 0x80) {
                nextChar();
                continue;
            }
            if (byte == ']' && startsWith("]]>")) {
                fail("Text cannot hold ']]>'.");
            }
            if (byte < 0x20) {
                nextChar();
                continue;
            }
            ++m_pos;
        }
    }

    void cdata() {
        m_pos += 9;
        while (!startsWith("]]>")) {
            if (atEnd()) {
                fail("The CDATA section is not closed.");
            }
            nextChar();
        }
        m_pos += 3;
    }

    void reference() {
        ++m_pos;
        if (startsWith("#")) {
            ++m_pos;
            const bool hex = startsWith("x");
            m_pos += hex ? 1 : 0;
            const std::size_t start = m_pos;
            std::uint32_t value = 0;
            while (!atEnd() && m_text[m_pos] != ';') {
                const char c = m_text[m_pos];
                std::uint32_t digit = 16;
                if (c >= '0' && c <= '9') {
                    digit = static_cast<std::uint32_t>(c - '0');
                } else if (hex && c >= 'a' && c <= 'f') {
                    digit = static_cast<std::uint32_t>(c - 'a' + 10);
                } else if (hex && c >= 'A' && c <= 'F') {
                    digit = static_cast<std::uint32_t>(c - 'A' + 10);
                }
                if (digit >= (hex ? 16u : 10u) || m_pos - start >= kMaxReferenceDigits) {
                    fail("A character reference is malformed.");
                }
                value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x7FFFFFFF);
                ++m_pos;
            }
            if (atEnd() || m_pos == start) {
                fail("A character reference is malformed.");
            }
            ++m_pos;
            if (!isXmlChar(value)) {
                fail("A character reference names " + codePointText(value) +
                     ", which XML does not allow.");
            }
            return;
        }
        if (atEnd() || (!isXmlNameStartChar(static_cast<unsigned char>(m_text[m_pos])) &&
                        static_cast<unsigned char>(m_text[m_pos]) < 0x80)) {
            fail("A '&' must begin a reference; write '&amp;' for the character itself.");
        }
        const std::string_view entity = name("the name of an entity");
        expect(";", "after the name of an entity");
        if (isPredefinedEntity(entity)) {
            return;
        }
        if (std::find(m_declaredEntities.begin(), m_declaredEntities.end(), entity) !=
            m_declaredEntities.end()) {
            fail("The entity '" + std::string(entity) +
                 "' of the document type cannot be read here.");
        }
        fail("The entity '" + std::string(entity) + "' is not defined.");
    }

    void startTag() {
        ++m_pos;
        const std::string_view element = name("an element name");
        m_attributes.clear();
        while (true) {
            const bool spaced = skipSpaces();
            if (startsWith("/>")) {
                m_pos += 2;
                break;
            }
            if (startsWith(">")) {
                ++m_pos;
                if (static_cast<std::int32_t>(m_open.size()) >= CXmlSyntaxCheck::kMaxNesting) {
                    fail("Elements are nested more than " +
                         std::to_string(CXmlSyntaxCheck::kMaxNesting) + " levels deep.");
                }
                m_open.push_back(element);
                break;
            }
            if (atEnd()) {
                fail("The start tag of '" + std::string(element) + "' is not closed.");
            }
            if (!spaced) {
                fail("Expected white space before an attribute of '" + std::string(element) + "'.");
            }
            m_attributes.push_back(name("an attribute name"));
            equalsSign();
            attributeValue();
        }
        if (m_attributes.size() > 1) {
            std::sort(m_attributes.begin(), m_attributes.end());
            const auto twice = std::adjacent_find(m_attributes.begin(), m_attributes.end());
            if (twice != m_attributes.end()) {
                fail("The attribute '" + std::string(*twice) + "' of '" + std::string(element) +
                     "' is given twice.");
            }
        }
    }

    void attributeValue() {
        const char quote = atEnd() ? '\0' : m_text[m_pos];
        if (quote != '"' && quote != '\'') {
            fail("An attribute value must be in quotes.");
        }
        ++m_pos;
        while (true) {
            if (atEnd()) {
                fail("An attribute value is not closed.");
            }
            const char c = m_text[m_pos];
            if (c == quote) {
                ++m_pos;
                return;
            }
            if (c == '<') {
                fail("An attribute value cannot hold '<'.");
            }
            if (c == '&') {
                reference();
            } else {
                nextChar();
            }
        }
    }

    void endTag() {
        m_pos += 2;
        const std::string_view closed = name("an element name");
        skipSpaces();
        expect(">", "at the end of an end tag");
        if (closed != m_open.back()) {
            fail("The end tag '" + std::string(closed) + "' does not match the start tag '" +
                 std::string(m_open.back()) + "'.");
        }
        m_open.pop_back();
    }

    std::string_view m_text;
    std::vector<CXmlSyntaxCheck::Span>& m_outsideRoot;
    std::size_t m_pos = 0;
    std::int32_t m_line = 1;
    std::vector<std::string_view> m_open;
    std::vector<std::string_view> m_attributes;
    std::vector<std::string_view> m_declaredEntities;
};

}  // namespace

std::optional<CXmlSyntaxCheck::Fault> CXmlSyntaxCheck::check(std::string_view text,
                                                             std::vector<Span>& outsideRoot) {
    Checker checker(text, outsideRoot);
    try {
        checker.run();
    } catch (const Failure& failure) {
        return Fault{failure.atLine ? checker.line() : -1, failure.description};
    }
    return std::nullopt;
}

}  // namespace vanto
