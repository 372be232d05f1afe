#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/gui/GUIBuilderInternals.h"

namespace vanto::gui {

std::string lowerAscii(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

void raiseBuilderError(const char16_t* key, const char16_t* english, const char16_t* placeholder,
                       const String& value) {
    String message = lookupText(String(key), String(english));
    if (placeholder) {
        message = message.replaceAll(String(placeholder), value);
    }
    throw CError(message);
}

void raiseBuilderParseError(const char16_t* key, const char16_t* english, const String& file,
                            std::int32_t line, const String& description, const String& name) {
    String message =
        lookupText(String(key), String(english))
            .replaceAll(String(u"%FILE%"), file)
            .replaceAll(String(u"%NAME%"), name)
            .replaceAll(String(u"%LINE%"), line > 0 ? String::fromInt(line) : String(u"?"));
    if (!description.isNull()) {
        message += String(u"\n\n") + description;
    }
    throw CParseError(message);
}

namespace {

// The whole content of the stream.
std::string readAll(IInStream& stream) {
    std::string content;
    char buffer[16384];
    for (;;) {
        const std::int32_t count = stream.read(buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

// Parses the bytes into a document named by the text; a parse error raises the builder's.
std::unique_ptr<TiXmlDocument> parse(const std::string& bytes, const String& name,
                                     TiXmlEncoding encoding) {
    auto xml = std::make_unique<TiXmlDocument>(name.toStdString());
    xml->Parse(bytes.c_str(), nullptr, encoding);
    if (xml->Error()) {
        // TinyXML counts rows from 1 already (0: no row known).
        raiseBuilderParseError(u"vanto.gui.CGUIBuilder.XMLParseError",
                               u"XML Parse Error in file '%FILE%', line %LINE%.", name,
                               xml->ErrorRow(), String::fromUTF8(xml->ErrorDesc()));
    }
    if (!xml->RootElement()) {
        raiseBuilderParseError(u"vanto.gui.CGUIBuilder.XMLParseError",
                               u"XML Parse Error in file '%FILE%', line %LINE%.", name, 0,
                               String(u"The document has no root element."));
    }
    return xml;
}

}  // namespace

CGUIBuilder::CGUIBuilder() = default;

CGUIBuilder::~CGUIBuilder() = default;

P<IGUIBuilder> newGUIBuilder() {
    return newObject<CGUIBuilder>();
}

void CGUIBuilder::setBaseURI(const IURI* uri) {
    m_baseURI = uri ? uri->clone() : nullptr;
}

P<IURI> CGUIBuilder::getBaseURI() const {
    return m_baseURI;
}

P<IURI> CGUIBuilder::resolve(const IURI& uri) const {
    P<IURI> resolved = uri.clone();
    if (m_baseURI) {
        resolved->resolve(*m_baseURI);
    }
    return resolved;
}

void CGUIBuilder::clear() {
    m_searchList.clear();
    m_cache.clear();
    m_documents.clear();
}

void CGUIBuilder::lowerCaseAttributes(TiXmlElement& element) {
    for (TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        a->SetName(lowerAscii(a->Name()).c_str());
    }
    for (TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        lowerCaseAttributes(*child);
    }
}

std::size_t CGUIBuilder::addDocument(std::unique_ptr<SDocument> document) {
    lowerCaseAttributes(*document->xml->RootElement());
    m_documents.push_back(std::move(document));
    return m_documents.size() - 1;
}

std::size_t CGUIBuilder::loadDocument(const P<IURI>& uri) {
    const String name = uri->toString();
    const std::u16string key = name.toStdU16String();
    if (const auto cached = m_cache.find(key); cached != m_cache.end()) {
        return cached->second;
    }
    std::string bytes;
    {
        const P<IInStream> stream = getStreamManager()->createInStream(*uri, 1);
        bytes = readAll(*stream);
    }
    auto document = std::make_unique<SDocument>();
    document->xml = parse(bytes, name, TIXML_ENCODING_UNKNOWN);
    document->uri = uri;
    document->name = name;
    const std::size_t index = addDocument(std::move(document));
    m_cache[key] = index;
    return index;
}

std::size_t CGUIBuilder::includedDocument(std::size_t document, const TiXmlElement& include) {
    const SDocument& including = *m_documents[document];
    const char* const uriText = include.Attribute("uri");
    if (!uriText) {
        raiseBuilderParseError(
            u"vanto.gui.CGUIBuilder.MissingAttribute",
            u"Error parsing GUI file (file '%FILE%', line %LINE%). No attribute '%NAME%' was "
            u"found.",
            including.name, include.Row(), String(null), String(u"uri"));
    }
    P<IURI> uri = newObject<CURI>(String::fromUTF8(uriText));
    if (including.uri) {
        uri->resolve(*including.uri);
    }
    return loadDocument(resolve(*uri));
}

void CGUIBuilder::loadIncludes(std::size_t document, std::vector<std::u16string>& loading) {
    const std::u16string self = m_documents[document]->name.toStdU16String();
    loading.push_back(self);
    std::vector<const TiXmlElement*> pending{m_documents[document]->xml->RootElement()};
    while (!pending.empty()) {
        const TiXmlElement* const element = pending.back();
        pending.pop_back();
        for (const TiXmlElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (lowerAscii(child->Value()) != "include") {
                pending.push_back(child);
                continue;
            }
            const std::size_t included = includedDocument(document, *child);
            const std::u16string name = m_documents[included]->name.toStdU16String();
            if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
                // Expanding it would never end.
                raiseBuilderParseError(
                    u"vanto.gui.CGUIBuilder.XMLParseError",
                    u"XML Parse Error in file '%FILE%', line %LINE%.", m_documents[document]->name,
                    child->Row(),
                    lookupText(String(u"vanto.gui.CGUIBuilder.includeCycle"),
                               String(u"The description includes itself through '%URI%'."))
                        .replaceAll(String(u"%URI%"), m_documents[included]->name));
            }
            loadIncludes(included, loading);
        }
    }
    loading.pop_back();
}

void CGUIBuilder::loadFile(const IURI& uri) {
    const std::size_t document = loadDocument(resolve(uri));
    std::vector<std::u16string> loading;
    loadIncludes(document, loading);
    m_searchList.push_back(document);
}

void CGUIBuilder::loadFromString(const String& text) {
    auto document = std::make_unique<SDocument>();
    document->name = String(u"(text)");
    // The whitespace setting is process-wide: restore it for every later parse.
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    try {
        document->xml = parse(text.toStdString(), document->name, TIXML_ENCODING_UTF8);
    } catch (...) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        throw;
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    const std::size_t index = addDocument(std::move(document));
    std::vector<std::u16string> loading;
    loadIncludes(index, loading);
    m_searchList.push_back(index);
}

void CGUIBuilder::forEachChild(std::size_t document, const TiXmlElement& parent,
                               const std::function<void(std::size_t, const TiXmlElement&)>& visit) {
    for (const TiXmlElement* child = parent.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (lowerAscii(child->Value()) == "include") {
            const std::size_t included = includedDocument(document, *child);
            forEachChild(included, *m_documents[included]->xml->RootElement(), visit);
        } else {
            visit(document, *child);
        }
    }
}

}  // namespace vanto::gui
