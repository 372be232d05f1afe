/*
 * Decides whether a text is XML that the loader can keep, and separately whether its elements nest
 * too deeply. For the first, Checker drives one CXmlTextCursor forward through prolog, root
 * element and trailing markup; the first violation is thrown as a Failure, which check() turns
 * into a Fault. The names of open elements, the attribute names of the current tag and the
 * entities declared by the document type are shared between its methods, so the document type must
 * be read before the root. For the second, nestsTooDeep uses no cursor and only jumps from one "<"
 * to the next.
 */
#include "vanto/data/XmlSyntaxCheck.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "vanto/data/XmlCharacters.h"
#include "vanto/data/XmlDocumentTypeCheck.h"
#include "vanto/data/XmlTextCursor.h"

namespace vanto {
namespace {

bool isPredefinedEntity(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

bool isDigits(std::string_view text) {
    // The empty case matters for the version: "1." and ".0" would otherwise pass, since all_of
    // holds for an empty range.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isEncodingName(std::string_view name) {
    // Tests the form only, not whether the encoding is supported: "UTF-8" passes and "8859-1"
    // fails on its first character. The casts are needed because the ctype functions are undefined
    // for negative char values.
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ||
                      c == '-';
           });
}

// The document: prolog, root element, what follows it.
class Checker {
public:
    Checker(std::string_view text, std::vector<CXmlSyntaxCheck::Span>& outsideRoot)
        : m_cursor(text), m_outsideRoot(outsideRoot) {}

    void run() {
        // White space must follow "<?xml", so that a target such as "xml-stylesheet" is left to
        // misc() as an ordinary processing instruction. The test comes before misc() because a
        // declaration may stand only at the very start.
        if (m_cursor.startsWith("<?xml ") || m_cursor.startsWith("<?xml\t") ||
            m_cursor.startsWith("<?xml\n") || m_cursor.startsWith("<?xml\r")) {
            xmlDeclaration();
        }
        misc();
        if (m_cursor.startsWith("<!DOCTYPE")) {
            const std::size_t begin = m_cursor.position();
            CXmlDocumentTypeCheck documentType(m_cursor);
            documentType.read();
            // The names are used again in checkEntity, after documentType has gone out of scope,
            // so they must not refer to storage it owns.
            m_declaredEntities = documentType.getDeclaredEntities();
            m_outsideRoot.push_back({begin, m_cursor.position()});
            misc();
        }
        if (m_cursor.atEnd()) {
            // An empty or comment-only document has no line to point at; false makes check()
            // report -1.
            throw CXmlTextCursor::Failure{"The document has no root element.", false};
        }
        if (m_cursor.peek() != '<') {
            CXmlTextCursor::fail("The document has no root element.");
        }
        // Any "<" leads here, so a second document type declaration fails in startTag, where "!"
        // cannot begin an element name.
        rootElement();
        misc();
        if (!m_cursor.atEnd()) {
            CXmlTextCursor::fail(
                "Only comments and processing instructions may follow the root element.");
        }
    }

    std::int32_t line() const { return m_cursor.line(); }

private:
    void equalsSign() {
        m_cursor.skipSpaces();
        m_cursor.expect("=", "after an attribute name");
        m_cursor.skipSpaces();
    }

    std::string_view plainLiteral(const char* what) {
        return m_cursor.literal(what, [](CXmlTextCursor& cursor) { cursor.nextChar(); });
    }

    void xmlDeclaration() {
        m_cursor.skip("<?xml");
        m_cursor.requireSpaces("in the XML declaration");
        m_cursor.expect("version", "in the XML declaration");
        equalsSign();
        const std::string_view version = plainLiteral("version");
        const std::size_t dot = version.find('.');
        // Splits at the first dot: "1.0" gives "1" and "0", while "1.0.1" leaves "0.1" and is
        // refused.
        if (dot == std::string_view::npos || !isDigits(version.substr(0, dot)) ||
            !isDigits(version.substr(dot + 1))) {
            CXmlTextCursor::fail("The XML version is not a number.");
        }
        // The flag records white space since the last value. Without an encoding it still holds
        // for standalone; if the space is missing, both are passed over and the "?>" check below
        // fails. Testing encoding first also enforces their order.
        bool spaced = m_cursor.skipSpaces();
        if (spaced && m_cursor.skip("encoding")) {
            equalsSign();
            if (!isEncodingName(plainLiteral("encoding"))) {
                CXmlTextCursor::fail("The encoding name of the XML declaration is not valid.");
            }
            spaced = m_cursor.skipSpaces();
        }
        if (spaced && m_cursor.skip("standalone")) {
            equalsSign();
            const std::string_view standalone = plainLiteral("standalone");
            if (standalone != "yes" && standalone != "no") {
                CXmlTextCursor::fail(
                    "The standalone value of the XML declaration must be 'yes' or 'no'.");
            }
            m_cursor.skipSpaces();
        }
        m_cursor.expect("?>", "at the end of the XML declaration");
    }

    // White space, comments and processing instructions before and after the root element.
    void misc() {
        while (true) {
            m_cursor.skipSpaces();
            if (m_cursor.startsWith("<!--")) {
                m_cursor.comment();
            } else if (m_cursor.startsWith("<?")) {
                const std::size_t begin = m_cursor.position();
                m_cursor.processingInstruction();
                // Comments are not recorded here, only processing instructions, whose content may
                // hold a ">" that TinyXML would take for their end.
                m_outsideRoot.push_back({begin, m_cursor.position()});
            } else {
                return;
            }
        }
    }

    void rootElement() {
        // A self-closing root such as "<a/>" pushes nothing, so the loop is skipped; otherwise the
        // loop ends when endTag pops the root.
        startTag();
        while (!m_open.empty()) {
            // Stops at "<", "&" or the end of the text without consuming it, so the branches below
            // see the start of the next markup.
            m_cursor.characterData();
            if (m_cursor.atEnd()) {
                CXmlTextCursor::fail("The element '" + std::string(m_open.back()) +
                                     "' is not closed.");
            }
            if (m_cursor.peek() == '&') {
                checkEntity(m_cursor.reference());
            } else if (m_cursor.startsWith("</")) {
                endTag();
            } else if (m_cursor.startsWith("<!--")) {
                m_cursor.comment();
            } else if (m_cursor.skip("<![CDATA[")) {
                cdata();
            } else if (m_cursor.startsWith("<?")) {
                CXmlTextCursor::fail(
                    "Processing instructions inside the root element cannot be kept.");
            } else if (m_cursor.startsWith("<!")) {
                CXmlTextCursor::fail(
                    "Markup declarations are allowed only in the document type declaration.");
            } else {
                startTag();
            }
        }
    }

    void cdata() {
        // Looking for the end first lets an empty section close at once. Reading by nextChar keeps
        // the line count right and refuses characters XML does not allow.
        while (!m_cursor.skip("]]>")) {
            if (m_cursor.atEnd()) {
                CXmlTextCursor::fail("The CDATA section is not closed.");
            }
            m_cursor.nextChar();
        }
    }

    // A reference in content or in an attribute value: the tree holds the predefined
    // entities and characters only.
    void checkEntity(std::string_view entity) const {
        // An empty name stands for a character reference or a plain character, both already
        // checked by the cursor. Predefined names are accepted even when the document type
        // declares them again.
        if (entity.empty() || isPredefinedEntity(entity)) {
            return;
        }
        if (std::find(m_declaredEntities.begin(), m_declaredEntities.end(), entity) !=
            m_declaredEntities.end()) {
            CXmlTextCursor::fail("The entity '" + std::string(entity) +
                                 "' of the document type cannot be read here.");
        }
        CXmlTextCursor::fail("The entity '" + std::string(entity) + "' is not defined.");
    }

    void startTag() {
        m_cursor.skip("<");
        const std::string_view element = m_cursor.name("an element name");
        m_attributes.clear();
        while (true) {
            // White space is optional before "/>" and ">" but required before an attribute, so the
            // flag is tested only after both ends are ruled out: <a b="1"c="2"> fails at c.
            const bool spaced = m_cursor.skipSpaces();
            if (m_cursor.skip("/>")) {
                break;
            }
            if (m_cursor.skip(">")) {
                // Tested before the push, so 1000 elements may be open at once and the next one is
                // refused. A self-closing tag left the loop above and is not counted.
                if (static_cast<std::int32_t>(m_open.size()) >= CXmlSyntaxCheck::kMaxNesting) {
                    CXmlTextCursor::fail("Elements are nested more than " +
                                         std::to_string(CXmlSyntaxCheck::kMaxNesting) +
                                         " levels deep.");
                }
                m_open.push_back(element);
                break;
            }
            if (m_cursor.atEnd()) {
                CXmlTextCursor::fail("The start tag of '" + std::string(element) +
                                     "' is not closed.");
            }
            if (!spaced) {
                CXmlTextCursor::fail("Expected white space before an attribute of '" +
                                     std::string(element) + "'.");
            }
            m_attributes.push_back(m_cursor.name("an attribute name"));
            equalsSign();
            attributeValue();
        }
        if (m_attributes.size() > 1) {
            // Sorting brings equal names side by side, so one pass over neighbours finds a repeat:
            // "b", "a", "b" becomes "a", "b", "b". The names are views, so no text is copied.
            std::sort(m_attributes.begin(), m_attributes.end());
            const auto twice = std::adjacent_find(m_attributes.begin(), m_attributes.end());
            if (twice != m_attributes.end()) {
                CXmlTextCursor::fail("The attribute '" + std::string(*twice) + "' of '" +
                                     std::string(element) + "' is given twice.");
            }
        }
    }

    void attributeValue() {
        if (m_cursor.peek() != '"' && m_cursor.peek() != '\'') {
            CXmlTextCursor::fail("An attribute value must be in quotes.");
        }
        m_cursor.literal("attribute value", [this](CXmlTextCursor& cursor) {
            if (cursor.peek() == '<') {
                CXmlTextCursor::fail("An attribute value cannot hold '<'.");
            }
            // In "x&amp;y" the letters yield empty names, which pass, and the reference yields
            // "amp", which is predefined.
            checkEntity(cursor.referenceOrChar());
        });
    }

    void endTag() {
        m_cursor.skip("</");
        const std::string_view closed = m_cursor.name("an element name");
        m_cursor.skipSpaces();
        m_cursor.expect(">", "at the end of an end tag");
        // Only the innermost open element may close: in "<a><b></a>" the name "a" meets "b" and
        // fails. The stack is not empty here, because rootElement calls this only while an element
        // is open.
        if (closed != m_open.back()) {
            CXmlTextCursor::fail("The end tag '" + std::string(closed) +
                                 "' does not match the start tag '" + std::string(m_open.back()) +
                                 "'.");
        }
        m_open.pop_back();
    }

    CXmlTextCursor m_cursor;
    std::vector<CXmlSyntaxCheck::Span>& m_outsideRoot;
    // These views point into the checked text, which must outlive the checker.
    std::vector<std::string_view> m_open;
    std::vector<std::string_view> m_attributes;
    std::vector<std::string_view> m_declaredEntities;
};

}  // namespace

std::optional<CXmlSyntaxCheck::Fault> CXmlSyntaxCheck::check(std::string_view text,
                                                             std::vector<Span>& outsideRoot) {
    // Declared outside the try block so that the handler can still ask for the line where reading
    // stopped. Spans are appended to outsideRoot as they are found, so a failed run may leave some
    // in it.
    Checker checker(text, outsideRoot);
    try {
        checker.run();
    } catch (const CXmlTextCursor::Failure& failure) {
        return Fault{failure.atLine ? checker.line() : -1, failure.description};
    }
    return std::nullopt;
}

namespace {

// The position after the first occurrence of the terminator at or after from, or the end.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// The position after the ">" that closes the tag starting at from; quoted values may hold ">".
// selfClosing tells whether "/" stood right before it.
std::size_t skipTag(std::string_view text, std::size_t from, bool& selfClosing) {
    char quote = 0;
    char previous = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            // Only the same kind of quote ends a value, so an apostrophe inside double quotes
            // changes nothing.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // In <a b="/"> the character before ">" is the quote, so the tag is not self-closing;
            // in <a b="x>y"/> the first ">" is hidden by the quotes and "/" stands before the
            // second.
            selfClosing = previous == '/';
            return at + 1;
        }
        previous = c;
    }
    selfClosing = false;
    return text.size();
}

// The position after a declaration such as a document type, whose internal subset in brackets
// may hold ">" of its own.
std::size_t skipDeclaration(std::string_view text, std::size_t from) {
    std::int32_t brackets = 0;
    char quote = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            // In <!DOCTYPE a [<!ENTITY b "c">]> the first ">" is met with one bracket open and
            // passed over; the second ends the declaration. A stray "]" makes the count negative,
            // which still lets ">" end it.
            return at + 1;
        }
    }
    return text.size();
}

}  // namespace

bool CXmlSyntaxCheck::nestsTooDeep(std::string_view text) {
    std::int32_t depth = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            // The search starts behind the opening characters so that they cannot serve as the end
            // too: "<!-->" does not close itself. Unclosed markup moves to the end of the text,
            // which ends the loop.
            at = skipPast(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = skipPast(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = skipPast(text, at + 2, "?>");
        } else if (rest.starts_with("<!")) {
            at = skipDeclaration(text, at + 2);
        } else if (rest.starts_with("</")) {
            // A stray end tag must not push the depth below zero, or it would hide a later level
            // of nesting.
            depth = std::max(depth - 1, 0);
            at = skipPast(text, at + 2, ">");
        } else {
            bool selfClosing = false;
            at = skipTag(text, at + 1, selfClosing);
            // The depth rises only for tags left open: "<a><b/></a>" goes to 1, stays there and
            // returns to 0. The scan stops at the first element beyond the limit.
            if (!selfClosing && ++depth > kMaxNesting) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace vanto
