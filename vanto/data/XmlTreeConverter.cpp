/*
 * Walks a node tree depth first and builds the matching TinyXML nodes, stopping with an exception
 * at the first thing that cannot be written. convert calls itself for each child; m_elements holds
 * the names of the elements open at that moment and serves both as the path in messages and as the
 * nesting count. Texts pass checkedUTF8 before they reach a TinyXML node; names, comments and
 * CDATA then get a check of their own form. An exception leaves m_elements as it was, so a
 * converter that has raised one must not be used again.
 */
#include "vanto/data/XmlTreeConverter.h"

#include <cstdio>
#include <optional>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/StringUnits.h"
#include "vanto/data/XmlCharacters.h"
#include "vanto/data/XmlSyntaxCheck.h"

namespace vanto {
namespace {

// The detail goes in after the lookup, so the text that lookupText returns must itself contain
// %DETAIL% for the detail to show.
[[noreturn]] void raiseCannotWrite(const char16_t* key, const char16_t* englishText,
                                   const String& detail) {
    throw CError(
        lookupText(String(key), String(englishText)).replaceAll(String(u"%DETAIL%"), detail));
}

// Element and attribute names are written as they are: they must be XML names.
void checkName(const std::string& name) {
    if (!isXmlName(name)) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidName", u"'%DETAIL%' is no valid XML name.",
                         String::fromUTF8(name.c_str()));
    }
}

// Comments and CDATA are written as they are: they must not end early.
void checkComment(const std::string& text) {
    // "a-" is refused because it would be written as "<!--a--->", with "--" before the closing
    // mark. The test for emptiness guards back(), which needs at least one character; an empty
    // comment passes.
    if (text.find("--") != std::string::npos || (!text.empty() && text.back() == '-')) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidComment",
                         u"An XML comment cannot hold '--' or end in '-': '%DETAIL%'.",
                         String::fromUTF8(text.c_str()));
    }
}

// The first "]]>" closes a section, so whatever followed it in the text would be read as markup.
void checkCData(const std::string& text) {
    if (text.find("]]>") != std::string::npos) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidCData",
                         u"An XML CDATA section cannot hold ']]>': '%DETAIL%'.",
                         String::fromUTF8(text.c_str()));
    }
}

}  // namespace

std::string CXmlTreeConverter::pathOf(const std::string& last) const {
    std::string path;
    for (const std::string& element : m_elements) {
        path += '/';
        path += element;
    }
    if (!last.empty()) {
        path += '/';
        path += last;
    }
    return path.empty() ? "/" : path;
}

std::string CXmlTreeConverter::checkedUTF8(const String& text, const std::string& what,
                                           bool verbatim) const {
    // Texts are held as UTF-16 mostly: seen in place, without a copy.
    String utf16;
    // utf16 must live as long as units, which may point into it.
    const std::u16string_view units = utf16Units(text, utf16);
    std::optional<std::uint32_t> refused = findNonXmlChar(units);
    // Looked for only when nothing else was refused, so a text with both faults is reported for
    // the other character, even if the carriage return comes first.
    if (!refused && verbatim && units.find(u'\r') != std::u16string_view::npos) {
        refused = '\r';
    }
    if (refused) {
        // Large enough for any 32-bit value: "U+", at most eight digits and the final zero. A
        // carriage return gives "U+000D".
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*refused));
        throw CError(lookupText(String(u"vanto.CXmlDocument.InvalidCharacter"),
                                String(u"The XML node %NODE% holds the character %CHAR%, which "
                                       u"XML documents cannot hold."))
                         .replaceAll(String(u"%NODE%"), String::fromUTF8(pathOf(what).c_str()))
                         .replaceAll(String(u"%CHAR%"), String::fromUTF8(code)));
    }
    return text.toStdString();
}

// The caller owns the result. When a child is refused, the unique_ptr frees this node together
// with the children linked so far.
std::unique_ptr<TiXmlNode> CXmlTreeConverter::convert(const CXmlNode& node) {
    std::unique_ptr<TiXmlNode> converted;
    switch (node.getType()) {
        case kXmlElement: {
            const std::string name = checkedUTF8(node.getName(), "*");
            checkName(name);
            // Pushed before the depth test, so the size counts this element too: kMaxNesting
            // levels pass and the next one raises. The attributes and children below need the name
            // on the path as well.
            m_elements.push_back(name);
            if (m_elements.size() > static_cast<std::size_t>(CXmlSyntaxCheck::kMaxNesting)) {
                throw CError(
                    lookupText(String(u"vanto.CXmlDocument.NestedTooDeeply"),
                               String(u"The XML node %NODE% is nested deeper than documents "
                                      u"are read."))
                        .replaceAll(String(u"%NODE%"), String::fromUTF8(pathOf("").c_str())));
            }
            auto element = std::make_unique<TiXmlElement>(name);
            const P<IEnum> properties = node.getPropertyEnum();
            while (properties->hasMore()) {
                const auto* property = strictCast<CXmlProperty>(properties->next().get());
                const std::string attribute = checkedUTF8(property->getName(), "@*");
                checkName(attribute);
                element->SetAttribute(attribute,
                                      checkedUTF8(property->getValue(), "@" + attribute));
            }
            converted = std::move(element);
            break;
        }
        case kXmlText:
            converted = std::make_unique<TiXmlText>(checkedUTF8(node.getName(), "text()"));
            break;
        case kXmlCData: {
            const std::string text = checkedUTF8(node.getName(), "text()", true);
            checkCData(text);
            auto cdata = std::make_unique<TiXmlText>(text);
            // Without the flag TinyXML holds an ordinary text, and the kind of the node would be
            // lost.
            cdata->SetCDATA(true);
            converted = std::move(cdata);
            break;
        }
        case kXmlComment: {
            const std::string text = checkedUTF8(node.getName(), "comment()", true);
            checkComment(text);
            auto comment = std::make_unique<TiXmlComment>();
            comment->SetValue(text);
            converted = std::move(comment);
            break;
        }
        // Children come through here as well, so one such node anywhere in the tree ends the whole
        // conversion.
        default:
            throw CError(String(u"unknown CxmlNode Type"));
    }
    const P<IArray> children = node.getChildElements(String(null));
    for (std::int32_t i = 0; i < children->getCount(); ++i) {
        // LinkEndChild takes ownership of the raw pointer, hence the release.
        converted->LinkEndChild(convert(*strictCast<CXmlNode>(children->get(i))).release());
    }
    // Matches the push above; otherwise the next sibling would appear to lie inside this element,
    // one level deeper.
    if (node.getType() == kXmlElement) {
        m_elements.pop_back();
    }
    return converted;
}

}  // namespace vanto
