#include "vanto/data/XmlDocument.h"

#include <tinyxml.h>

#include <memory>
#include <string_view>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/data/XmlEncoding.h"
#include "vanto/data/XmlPrinter.h"

namespace vanto {
namespace {

[[noreturn]] void raiseCannotWrite(const char16_t* key, const char16_t* englishText,
                                   const String& detail) {
    throw CError(
        lookupText(String(key), String(englishText)).replaceAll(String(u"%DETAIL%"), detail));
}

bool isNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Element and attribute names are written as they are: they must be XML names.
void checkName(const std::string& name) {
    bool valid = !name.empty() && isNameStart(name[0]);
    for (std::size_t i = 1; valid && i < name.size(); ++i) {
        valid = isNameChar(name[i]);
    }
    if (!valid) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidName", u"'%DETAIL%' is no valid XML name.",
                         String::fromUTF8(name.c_str()));
    }
}

// Comments and CDATA are written as they are: they must not end early.
void checkComment(const std::string& text) {
    if (text.find("--") != std::string::npos || (!text.empty() && text.back() == '-')) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidComment",
                         u"An XML comment cannot hold '--' or end in '-': '%DETAIL%'.",
                         String::fromUTF8(text.c_str()));
    }
}

void checkCData(const std::string& text) {
    if (text.find("]]>") != std::string::npos) {
        raiseCannotWrite(u"vanto.CXmlDocument.InvalidCData",
                         u"An XML CDATA section cannot hold ']]>': '%DETAIL%'.",
                         String::fromUTF8(text.c_str()));
    }
}

std::string utf8Of(const String& text) {
    return text.toStdString();
}

// The TinyXML node of a node and, appended to it, those of all its children.
std::unique_ptr<TiXmlNode> convert(const CXmlNode& node) {
    std::unique_ptr<TiXmlNode> converted;
    const std::string text = utf8Of(node.getName());
    switch (node.getType()) {
        case kXmlElement: {
            checkName(text);
            auto element = std::make_unique<TiXmlElement>(text);
            const P<IEnum> properties = node.getPropertyEnum();
            while (properties->hasMore()) {
                const auto* property = strictCast<CXmlProperty>(properties->next().get());
                const std::string name = utf8Of(property->getName());
                checkName(name);
                element->SetAttribute(name, utf8Of(property->getValue()));
            }
            converted = std::move(element);
            break;
        }
        case kXmlText:
            converted = std::make_unique<TiXmlText>(text);
            break;
        case kXmlCData: {
            checkCData(text);
            auto cdata = std::make_unique<TiXmlText>(text);
            cdata->SetCDATA(true);
            converted = std::move(cdata);
            break;
        }
        case kXmlComment: {
            checkComment(text);
            auto comment = std::make_unique<TiXmlComment>();
            comment->SetValue(text);
            converted = std::move(comment);
            break;
        }
        default:
            throw CError(String(u"unknown CxmlNode Type"));
    }
    const P<IArray> children = node.getChildElements(String(null));
    for (std::int32_t i = 0; i < children->getCount(); ++i) {
        converted->LinkEndChild(convert(*strictCast<CXmlNode>(children->get(i))).release());
    }
    return converted;
}

String fileTextOf(const P<IURI>& uri) {
    return uri ? uri->toUTF8String() : String(u"");
}

[[noreturn]] void raiseParseError(const P<IURI>& uri, std::int32_t line,
                                  const String& description) {
    String message = uri ? lookupText(String(u"vanto.CXmlDocument.XMLParseError.file_and_line"),
                                      String(u"XML Parse Error in file '%FILE%', line %LINE%."))
                               .replaceAll(String(u"%FILE%"), fileTextOf(uri))
                         : lookupText(String(u"vanto.CXmlDocument.XMLParseError.line"),
                                      String(u"XML Parse Error, line %LINE%."));
    message =
        message.replaceAll(String(u"%LINE%"), line > 0 ? String::fromInt(line) : String(u"?"));
    throw CParseError(message + String(u"\n\n") + description);
}

// The whole content of the stream.
P<IMemoryBlock> readAll(IInStream& source) {
    const P<IMemoryBlock> content = newObject<CMemoryBlock>();
    newObject<CMemoryIOStream>(content)->writeFrom(source, nullptr, 1024, nullptr);
    return content;
}

}  // namespace

CXmlDocument::CXmlDocument(const String& encoding, const String& version)
    : CXmlNode(nullptr, kXmlDocument, String(u"")),
      m_indent(u"\t"),
      m_encoding(encoding),
      m_version(version) {}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::load(const P<IInStream>& source) {
    const P<IMemoryBlock> content = readAll(*source);
    const std::uint8_t* bytes = content->getData();
    const auto count = static_cast<std::size_t>(content->getSize());
    const std::int32_t encoding = bytes && detectByteOrderMark(bytes, count) == kBomNone
                                      ? xmlTextEncodingOfContent(bytes, count)
                                      : kTextUTF8;
    const String text =
        newObject<CTextFileReader>(newObject<CMemoryIOStream>(content), encoding)->getText();

    const P<IURI> uri = source->getURI();
    TiXmlDocument parsed(utf8Of(fileTextOf(uri)));
    TiXmlBase::SetCondenseWhiteSpace(false);
    // The text is UTF-8 now, whatever the file's declaration says.
    parsed.Parse(utf8Of(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (parsed.Error()) {
        raiseParseError(uri, parsed.ErrorRow(), String::fromUTF8(parsed.ErrorDesc()));
    }
    const TiXmlElement* rootElement = parsed.RootElement();
    if (!rootElement) {
        raiseParseError(uri, -1, String(u"The document has no root element."));
    }

    String newEncoding = m_encoding;
    String newVersion = m_version;
    if (const TiXmlNode* first = parsed.FirstChild(); first && first->ToDeclaration()) {
        newEncoding = String::fromUTF8(first->ToDeclaration()->Encoding());
        newVersion = String::fromUTF8(first->ToDeclaration()->Version());
    }
    // The document changes only once the whole tree has been built.
    const P<CXmlNode> root = newObject<CXmlNode>(*rootElement, nullptr);
    m_encoding = newEncoding;
    m_version = newVersion;
    m_root = root;
}

void CXmlDocument::loadURI(const P<IURI>& uri) {
    load(getStreamManager()->createInStream(*uri, kShareRead));
}

std::string CXmlDocument::render() const {
    if (!m_root) {
        throw CError(lookupText(String(u"vanto.CXmlDocument.NoRoot"),
                                String(u"The XML document has no root element to save.")));
    }
    const CXmlTargetEncoding target = CXmlTargetEncoding::ofName(m_encoding);

    TiXmlDocument tree;
    tree.LinkEndChild(new TiXmlDeclaration(utf8Of(m_version), utf8Of(m_encoding), ""));
    tree.LinkEndChild(convert(*m_root).release());

    TiXmlBase::SetCondenseWhiteSpace(false);
    CXmlPrinter printer(utf8Of(m_indent), "\n", true, target);
    tree.Accept(&printer);
    return target.encode(printer.getOutput());
}

void CXmlDocument::save(const P<IOutStream>& target) {
    const std::string bytes = render();
    target->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    target->flush();
}

void CXmlDocument::saveURI(const P<IURI>& uri) {
    // Made first: a document that cannot be written leaves an existing file as it was.
    const std::string bytes = render();
    const P<IOutStream> target =
        getStreamManager()->createOutStream(*uri, kShareNone, kCreateAnew, false);
    target->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    target->flush();
}

String CXmlDocument::getEncoding() const {
    return m_encoding;
}

String CXmlDocument::getVersion() const {
    return m_version;
}

P<CXmlNode> CXmlDocument::getRoot() const {
    return m_root;
}

void CXmlDocument::setRoot(const P<CXmlNode>& root) {
    m_root = root;
}

P<CXmlDocument> newXmlDocument() {
    return newObject<CXmlDocument>(String(u"utf-8"), String(u"1.0"));
}

}  // namespace vanto
