/*
 * Checks a document type declaration by recursive descent, one method per grammar rule, without
 * building a tree. The methods share one cursor: each starts where the last one stopped, and a
 * fault leaves through the cursor's fail. read takes the name and external identifier, then
 * internalSubset picks a method by the opening characters of each declaration. The one result kept
 * is the list of general entity names, which is complete only after read has returned normally.
 */
#include "vanto/data/XmlDocumentTypeCheck.h"

#include <string>

namespace vanto {
namespace {

// Content models are groups within groups; deeper ones are refused like deep elements.
constexpr std::int32_t kMaxGroupNesting = 1000;

bool isPubidChar(std::uint32_t c) {
    // The test against 0x80 must come before the cast: U+0121 cut to a char would be 0x21, "!",
    // and pass as an allowed character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '\r' || c == '\n' ||
           (c < 0x80 && std::string_view("-'()+,./:=?;!*#@$_%").find(static_cast<char>(c)) !=
                            std::string_view::npos);
}

}  // namespace

void CXmlDocumentTypeCheck::read() {
    m_cursor.expect("<!DOCTYPE", "");
    m_cursor.requireSpaces("in the document type declaration");
    m_cursor.name("the name of the document type");
    const bool spaced = m_cursor.skipSpaces();
    // startsWith leaves the keyword in place because externalId reads it itself. Without white
    // space after the name, only "[" or ">" can follow.
    if (spaced && (m_cursor.startsWith("SYSTEM") || m_cursor.startsWith("PUBLIC"))) {
        externalId(false);
        m_cursor.skipSpaces();
    }
    if (m_cursor.skip("[")) {
        internalSubset();
        m_cursor.skipSpaces();
    }
    m_cursor.expect(">", "at the end of the document type declaration");
}

// With publicIdAlone, which notations pass, PUBLIC may end after its first literal; document types
// and entities need the system identifier as well.
void CXmlDocumentTypeCheck::externalId(bool publicIdAlone) {
    const bool isPublic = m_cursor.skip("PUBLIC");
    if (!isPublic) {
        m_cursor.expect("SYSTEM", "for an external identifier");
    }
    m_cursor.requireSpaces("in an external identifier");
    if (isPublic) {
        m_cursor.literal("public identifier", [](CXmlTextCursor& cursor) {
            if (!isPubidChar(cursor.nextChar())) {
                CXmlTextCursor::fail("A public identifier holds a character it cannot hold.");
            }
        });
        const bool spaced = m_cursor.skipSpaces();
        // White space has been read by now, so ">" means that no system identifier follows.
        // Anything else directly after the literal is left to the caller, whose expect of ">"
        // refuses it.
        if (publicIdAlone && (m_cursor.peek() == '>' || !spaced)) {
            return;
        }
        if (!spaced) {
            CXmlTextCursor::fail("Expected white space before the system identifier.");
        }
    }
    m_cursor.literal("system identifier", [](CXmlTextCursor& cursor) { cursor.nextChar(); });
}

// Entered with "[" already read; reads up to and including "]". Each branch finishes its whole
// declaration, so the next turn starts between declarations again.
void CXmlDocumentTypeCheck::internalSubset() {
    while (true) {
        m_cursor.skipSpaces();
        if (m_cursor.skip("]")) {
            return;
        }
        if (m_cursor.startsWith("<!--")) {
            m_cursor.comment();
        } else if (m_cursor.startsWith("<?")) {
            m_cursor.processingInstruction();
        } else if (m_cursor.skip("%")) {
            // A parameter entity reference is checked for its form alone: it is not expanded, and
            // its name is not compared with the declared ones.
            m_cursor.name("the name of a parameter entity");
            m_cursor.expect(";", "after the name of a parameter entity");
        } else if (m_cursor.skip("<!ELEMENT")) {
            elementDeclaration();
        } else if (m_cursor.skip("<!ATTLIST")) {
            attributeListDeclaration();
        } else if (m_cursor.skip("<!ENTITY")) {
            entityDeclaration();
        } else if (m_cursor.skip("<!NOTATION")) {
            notationDeclaration();
        } else if (m_cursor.atEnd()) {
            // The end of the text gets a message of its own, apart from the one for unknown
            // markup.
            CXmlTextCursor::fail("The document type declaration is not closed.");
        } else {
            CXmlTextCursor::fail(
                "The document type declaration holds markup that is not "
                "well-formed.");
        }
    }
}

void CXmlDocumentTypeCheck::elementDeclaration() {
    m_cursor.requireSpaces("in an element declaration");
    m_cursor.name("the name of the declared element");
    m_cursor.requireSpaces("in an element declaration");
    // No test for the end of the keyword is needed: after EMPTY or ANY only white space and ">"
    // are accepted, so "EMPTYX" fails below.
    if (!m_cursor.skip("EMPTY") && !m_cursor.skip("ANY")) {
        // Both kinds of content begin with "(", so it is read here, and group starts behind it.
        m_cursor.expect("(", "for the content of the declared element");
        m_cursor.skipSpaces();
        if (m_cursor.skip("#PCDATA")) {
            // Mixed content: (#PCDATA | a | b)* or (#PCDATA).
            m_cursor.skipSpaces();
            bool alternatives = false;
            while (m_cursor.skip("|")) {
                m_cursor.skipSpaces();
                m_cursor.name("an element name");
                m_cursor.skipSpaces();
                alternatives = true;
            }
            m_cursor.expect(")", "at the end of mixed content");
            // The star is optional for "(#PCDATA)" but required once a name was listed:
            // "(#PCDATA|b)" is refused, "(#PCDATA|b)*" passes. skip comes first so that a star is
            // read in either case.
            if (!m_cursor.skip("*") && alternatives) {
                CXmlTextCursor::fail("Mixed content with element names must end in ')*'.");
            }
        } else {
            group(0);
            occurrence();
        }
    }
    m_cursor.skipSpaces();
    m_cursor.expect(">", "at the end of an element declaration");
}

void CXmlDocumentTypeCheck::group(std::int32_t depth) {
    // group and contentParticle call each other, so this limit bounds the stack that a hostile or
    // broken model can use. The outermost group has depth 0: 1000 nested groups pass and the next
    // one is refused.
    if (depth >= kMaxGroupNesting) {
        CXmlTextCursor::fail("A content model is nested too deeply.");
    }
    // Stays '\0' until the first separator, which then binds the whole group. In "(a,b|c)" the ","
    // is stored and the "|" refused; an inner group has its own variable, so "(a,(b|c))" passes.
    char separator = '\0';
    while (true) {
        m_cursor.skipSpaces();
        contentParticle(depth);
        m_cursor.skipSpaces();
        const char next = m_cursor.peek();
        if (next != '|' && next != ',') {
            break;
        }
        if (separator != '\0' && next != separator) {
            CXmlTextCursor::fail("A content model mixes '|' and ','.");
        }
        separator = next;
        m_cursor.nextChar();
    }
    m_cursor.expect(")", "at the end of a content model group");
}

void CXmlDocumentTypeCheck::contentParticle(std::int32_t depth) {
    if (m_cursor.skip("(")) {
        // The inner group reads its own ")", so the occurrence below belongs to the group as a
        // whole, as in "(a,b)*".
        group(depth + 1);
    } else {
        m_cursor.name("an element name in a content model");
    }
    occurrence();
}

void CXmlDocumentTypeCheck::occurrence() {
    if (!m_cursor.skip("?") && !m_cursor.skip("*")) {
        m_cursor.skip("+");
    }
}

void CXmlDocumentTypeCheck::attributeListDeclaration() {
    m_cursor.requireSpaces("in an attribute list declaration");
    m_cursor.name("the name of an element");
    while (true) {
        // White space is optional before ">" but required before each attribute, so its presence
        // is remembered until ">" has been ruled out. A list without attributes, "<!ATTLIST a>",
        // is accepted.
        const bool spaced = m_cursor.skipSpaces();
        if (m_cursor.skip(">")) {
            return;
        }
        if (!spaced) {
            CXmlTextCursor::fail("Expected white space in an attribute list declaration.");
        }
        m_cursor.name("the name of a declared attribute");
        m_cursor.requireSpaces("in an attribute list declaration");
        const bool notation = m_cursor.skip("NOTATION");
        if (notation) {
            m_cursor.requireSpaces("after NOTATION");
        }
        if (m_cursor.skip("(")) {
            do {
                m_cursor.skipSpaces();
                // Notations must be full names, while the values of a plain enumeration need only
                // be name tokens.
                if (notation) {
                    m_cursor.name("a notation name");
                } else {
                    m_cursor.nameToken("a name token");
                }
                m_cursor.skipSpaces();
            } while (m_cursor.skip("|"));
            m_cursor.expect(")", "at the end of an enumeration");
        } else if (notation) {
            CXmlTextCursor::fail("Expected the notations of a NOTATION attribute.");
        } else {
            // The type is read as a whole name before it is compared, so "IDREFS" is not cut short
            // at "ID", and a longer unknown word is refused.
            const std::string_view type = m_cursor.name("an attribute type");
            if (type != "CDATA" && type != "ID" && type != "IDREF" && type != "IDREFS" &&
                type != "ENTITY" && type != "ENTITIES" && type != "NMTOKEN" && type != "NMTOKENS") {
                CXmlTextCursor::fail("'" + std::string(type) + "' is no attribute type.");
            }
        }
        m_cursor.requireSpaces("before the default of an attribute");
        attributeDefault();
    }
}

void CXmlDocumentTypeCheck::attributeDefault() {
    if (m_cursor.skip("#REQUIRED") || m_cursor.skip("#IMPLIED")) {
        return;
    }
    // "#FIXED" must be followed by a value, so it goes on to the literal, as does an attribute
    // that gives only a default value.
    if (m_cursor.skip("#FIXED")) {
        m_cursor.requireSpaces("after #FIXED");
    }
    m_cursor.literal("attribute default", [](CXmlTextCursor& cursor) {
        // Tested before anything is read, so only a raw "<" is refused; "&lt;" begins with "&" and
        // goes on to referenceOrChar.
        if (cursor.peek() == '<') {
            CXmlTextCursor::fail("An attribute value cannot hold '<'.");
        }
        cursor.referenceOrChar();
    });
}

void CXmlDocumentTypeCheck::entityDeclaration() {
    m_cursor.requireSpaces("in an entity declaration");
    // A "%" here marks the declaration of a parameter entity; it must stand apart from the name,
    // unlike in a reference such as "%name;".
    const bool parameter = m_cursor.skip("%");
    if (parameter) {
        m_cursor.requireSpaces("in a parameter entity declaration");
    }
    const std::string_view declared = m_cursor.name("the name of the declared entity");
    if (!parameter) {
        // Parameter entities are left out because general references cannot name them. The view is
        // stored without copying the characters, so the text behind it must outlive the list; a
        // name declared twice is listed twice.
        m_entities.push_back(declared);
    }
    m_cursor.requireSpaces("in an entity declaration");
    // A quote begins the replacement text itself; anything else must be an external identifier.
    if (m_cursor.peek() == '"' || m_cursor.peek() == '\'') {
        entityValue();
    } else {
        externalId(false);
        const bool spaced = m_cursor.skipSpaces();
        // NDATA is read only for a general entity and after white space. In other cases it stays
        // unread, and the expect of ">" below refuses it.
        if (spaced && !parameter && m_cursor.skip("NDATA")) {
            m_cursor.requireSpaces("after NDATA");
            m_cursor.name("the name of a notation");
        }
    }
    m_cursor.skipSpaces();
    m_cursor.expect(">", "at the end of an entity declaration");
}

void CXmlDocumentTypeCheck::entityValue() {
    m_cursor.literal("entity value", [](CXmlTextCursor& cursor) {
        // A "%" is refused even where it begins no reference; a value can hold it as "&#37;",
        // which starts with "&".
        if (cursor.peek() == '%') {
            CXmlTextCursor::fail(
                "Parameter entity references cannot stand within declarations "
                "of the internal subset.");
        }
        cursor.referenceOrChar();
    });
}

void CXmlDocumentTypeCheck::notationDeclaration() {
    m_cursor.requireSpaces("in a notation declaration");
    m_cursor.name("the name of the notation");
    m_cursor.requireSpaces("in a notation declaration");
    // True lets a notation end after its public identifier; externalId may then have read the
    // white space already, which the optional skip below allows for.
    externalId(true);
    m_cursor.skipSpaces();
    m_cursor.expect(">", "at the end of a notation declaration");
}

}  // namespace vanto
