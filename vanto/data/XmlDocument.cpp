#include "vanto/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/data/XmlEncoding.h"
#include "vanto/data/XmlPrinter.h"
#include "vanto/data/XmlSyntaxCheck.h"
#include "vanto/data/XmlTreeConverter.h"

namespace vanto {
namespace {

std::string utf8Of(const String& text) {
    return text.toStdString();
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

// Whether UTF-16 units (of the byte order given) hold a surrogate without its partner, which
// the text decoders would drop without a word.
bool holdsUnpairedSurrogate(const std::uint8_t* bytes, std::size_t count, bool bigEndian) {
    bool expectLow = false;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const auto unit = static_cast<std::uint16_t>(bigEndian ? bytes[i] << 8 | bytes[i + 1]
                                                               : bytes[i + 1] << 8 | bytes[i]);
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (low != expectLow) {
            return true;
        }
        expectLow = unit >= 0xD800 && unit <= 0xDBFF;
    }
    return expectLow;
}

// The text of a file's bytes as UTF-8: a byte-order mark selects the encoding, else the
// encoding the declaration names, else UTF-8. UTF-8 is taken as it is (the check that follows
// refuses malformed sequences); other encodings are decoded.
std::string utf8TextOf(IMemoryBlock& content, const P<IURI>& uri) {
    const std::uint8_t* bytes = content.getData();
    const auto count = static_cast<std::size_t>(content.getSize());
    if (!bytes || count == 0) {
        return {};
    }
    const ByteOrderMark mark = detectByteOrderMark(bytes, count);
    const std::int32_t encoding =
        mark == kBomNone ? xmlTextEncodingOfContent(bytes, count) : kTextUTF8;
    if (mark == kBomUTF8 || (mark == kBomNone && encoding == kTextUTF8)) {
        const std::size_t skipped = mark == kBomUTF8 ? 3 : 0;
        return std::string(reinterpret_cast<const char*>(bytes) + skipped, count - skipped);
    }
    const bool utf16 = mark == kBomUTF16LE || mark == kBomUTF16BE || encoding == kTextUTF16LE;
    if (utf16 && holdsUnpairedSurrogate(bytes + byteOrderMarkLength(mark),
                                        count - static_cast<std::size_t>(byteOrderMarkLength(mark)),
                                        mark == kBomUTF16BE)) {
        raiseParseError(uri, -1, String(u"The text is not valid UTF-16."));
    }
    return utf8Of(
        newObject<CTextFileReader>(newObject<CMemoryIOStream>(P<IMemoryBlock>(&content)), encoding)
            ->getText());
}

// Nodes that TinyXML makes of markup it does not know, and declarations inside the root,
// cannot be saved: a document that holds them is not loaded.
void refuseUnsavedMarkup(const TiXmlElement& root, const P<IURI>& uri) {
    std::vector<const TiXmlNode*> pending{&root};
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        if (node->ToUnknown() || node->ToDeclaration()) {
            raiseParseError(
                uri, node->Row(),
                String::fromUTF8(
                    ("Markup that cannot be kept: <" + std::string(node->Value()) + ">").c_str()));
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            pending.push_back(child);
        }
    }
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
    const P<IURI> uri = source->getURI();
    std::string text = utf8TextOf(*content, uri);

    // TinyXML accepts much that is not XML and overflows its stack on deep nesting: the text
    // is checked first, in one pass.
    std::vector<CXmlSyntaxCheck::Span> outsideRoot;
    if (const auto fault = CXmlSyntaxCheck::check(text, outsideRoot)) {
        raiseParseError(uri, fault->line, String::fromUTF8(fault->description.c_str()));
    }
    // The document type and processing instructions are not kept, and TinyXML misreads them
    // when they hold ">": they become white space, lines kept.
    for (const CXmlSyntaxCheck::Span& span : outsideRoot) {
        std::replace_if(
            text.begin() + static_cast<std::ptrdiff_t>(span.begin),
            text.begin() + static_cast<std::ptrdiff_t>(span.end),
            [](char c) { return c != '\n' && c != '\r'; }, ' ');
    }

    TiXmlDocument parsed(utf8Of(fileTextOf(uri)));
    TiXmlBase::SetCondenseWhiteSpace(false);
    parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (parsed.Error()) {
        raiseParseError(uri, parsed.ErrorRow(), String::fromUTF8(parsed.ErrorDesc()));
    }
    const TiXmlElement* rootElement = parsed.RootElement();
    if (!rootElement) {
        raiseParseError(uri, -1, String(u"The document has no root element."));
    }
    refuseUnsavedMarkup(*rootElement, uri);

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
    tree.LinkEndChild(CXmlTreeConverter().convert(*m_root).release());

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
    // Made first: a document that cannot be written leaves an existing file as it was. A local
    // file is replaced through a synced sibling, so that it is whole, old or new, at every
    // moment.
    const std::string bytes = render();
    replaceFileContent(*uri, [&bytes](IOutStream& out) {
        out.write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    });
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
