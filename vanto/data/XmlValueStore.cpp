/*
 * Keeps values and groups in a TinyXML document, with one store object per opened element. Typed
 * setters turn their value into text for setString, and typed getters parse what getString finds.
 * A change marks the store and its parents dirty, then flush climbs to the root store, the one
 * that knows the file and rewrites it from the whole document. Root and groups share the document
 * through a shared_ptr; element() compares it with the root's, so groups opened before a reload
 * are refused. Loading parses into a new document and swaps it in only on success.
 */
#include "vanto/data/XmlValueStore.h"

#include "vanto/data/XmlSyntaxCheck.h"

#include <tinyxml.h>

#include <charconv>
#include <string>
#include <vector>

#include "vanto/core/BoxedValues.h"
#include "vanto/core/Errors.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/XmlStoreNames.h"
#include "vanto/data/XmlStorePrinter.h"

namespace vanto {
namespace {

// Used only when a document has no root element; a loaded file keeps the root name it came with.
const char* const kRootName = "valuestore";
const char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::int32_t kReadChunk = 65536;

// Setters and lookups must encode keys in the same way, or a stored key would not be found again;
// getKeys and getGroups decode the names.
std::string nameOf(const String& key) {
    return encodeXmlStoreKey(key).toStdString();
}

String textOf(const std::string& utf8) {
    return String::fromUTF8Bytes(std::string_view(utf8));
}

// The shortest text that reads back as the same double, always with ".".
String doubleText(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so to_chars cannot run out of room here.
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return String::fromLatin1(digits, static_cast<std::int32_t>(end - digits));
}

// Afterwards RootElement() is not null, which m_element and writeTo rely on. The document owns the
// new element.
void ensureRoot(TiXmlDocument& document) {
    if (document.RootElement() == nullptr) {
        document.LinkEndChild(new TiXmlElement(kRootName));
    }
}

}  // namespace

// Opening a store over a missing file does not create it: nothing is dirty until the first change.
CXmlValueStore::CXmlValueStore(const P<IURI>& uri, std::int32_t mode)
    : m_document(std::make_shared<TiXmlDocument>()),
      m_uri(uri ? uri->clone() : nullptr),
      m_mode(mode) {
    reload();
    // reload returns early without a usable URI, so the root element has to be ensured here for
    // that case.
    ensureRoot(*m_document);
    m_element = m_document->RootElement();
}

// m_element is owned by the document, which the shared_ptr keeps alive. No URI is set, so a group
// can write only through its parent.
CXmlValueStore::CXmlValueStore(const P<CXmlValueStore>& parent,
                               const std::shared_ptr<TiXmlDocument>& document,
                               TiXmlElement* element, std::int32_t mode)
    : m_document(document), m_element(element), m_parent(parent), m_mode(mode) {}

// loadFrom closes the stream, and raises CParseError when its text cannot be parsed.
CXmlValueStore::CXmlValueStore(const P<IInStream>& stream)
    : m_document(std::make_shared<TiXmlDocument>()), m_mode(kValueStoreReadWrite) {
    loadFrom(*stream);
    m_element = m_document->RootElement();
}

CXmlValueStore::CXmlValueStore()
    : m_document(std::make_shared<TiXmlDocument>()),
      m_mode(kValueStoreReadWrite),
      m_valuesAsAttributes(false) {
    ensureRoot(*m_document);
    m_element = m_document->RootElement();
}

CXmlValueStore::~CXmlValueStore() = default;

TiXmlElement& CXmlValueStore::element() {
    // A group store refers to the document its root had when the group was opened.
    const CXmlValueStore* root = this;
    while (root->m_parent) {
        root = root->m_parent.get();
    }
    // A group keeps its old document alive, so a new one cannot get the same address and pass this
    // test by chance. For a root store the loop does not run and the two are the same.
    if (root->m_document != m_document) {
        throw CInvalidObjectStateError("the value store was reloaded", this);
    }
    return *m_element;
}

// Runs after the document was modified: an exception while writing reaches the caller of the
// setter, with the change already in memory.
void CXmlValueStore::changed() {
    for (CXmlValueStore* store = this; store != nullptr; store = store->m_parent.get()) {
        store->m_dirty = true;
    }
    flush();
}

void CXmlValueStore::load(const P<IInStream>&) {
    throw CMethodNotImplementedError("CXmlValueStore::load", this);
}

void CXmlValueStore::store(const P<IOutStream>&) {
    throw CMethodNotImplementedError("CXmlValueStore::store", this);
}

std::int32_t CXmlValueStore::getAccessMode() {
    return m_mode;
}

void CXmlValueStore::setString(const String& key, const String& value) {
    const std::string name = nameOf(key);
    const std::string text = keepXmlCharacters(value.toStdString());
    if (m_valuesAsAttributes) {
        element().SetAttribute(name, text);
    } else {
        auto* child = new TiXmlElement(name);
        child->LinkEndChild(new TiXmlText(text));
        element().LinkEndChild(child);
        // An index built earlier does not know the new element, and findChild would miss the key.
        childAdded(child);
    }
    changed();
}

void CXmlValueStore::setInt(const String& key, std::int32_t value) {
    setString(key, String::fromInt(value));
}

void CXmlValueStore::setInt64(const String& key, std::int64_t value) {
    setString(key, String::fromInt64(value));
}

void CXmlValueStore::setBool(const String& key, bool value) {
    setString(key, value ? "true" : "false");
}

void CXmlValueStore::setDouble(const String& key, double value) {
    setString(key, doubleText(value));
}

void CXmlValueStore::storeMemoryBlock(const String&, const P<IMemoryBlock>&) {
    throw CMethodNotImplementedError(String(), this);
}

void CXmlValueStore::storeBinary(const String& key, const void* bytes, std::int32_t count) {
    setString(key, base64Encode(bytes, count));
}

// Existence is kept apart from the text: an element such as "<a/>" is found, but GetText gives
// null for it, which becomes the empty string rather than the default.
String CXmlValueStore::getString(const String& key, const String& defaultValue, bool* found) {
    const std::string name = nameOf(key);
    const char* text = nullptr;
    bool exists = false;
    if (m_valuesAsAttributes) {
        text = element().Attribute(name.c_str());
        exists = text != nullptr;
    } else if (const TiXmlElement* child = findChild(name)) {
        exists = true;
        text = child->GetText();
    }
    if (found != nullptr) {
        *found = exists;
    }
    if (!exists) {
        return defaultValue;
    }
    return text != nullptr ? textOf(text) : String();
}

std::int32_t CXmlValueStore::getInt(const String& key, std::int32_t defaultValue, bool* found) {
    // A missing key and an empty value both come back as empty text; only this flag tells them
    // apart, and found may be null.
    bool exists = false;
    const String text = getString(key, String(), &exists);
    if (found != nullptr) {
        *found = exists;
    }
    if (!exists) {
        return defaultValue;
    }
    return text.isEmpty() ? 0 : String::parseInt(text);
}

std::int64_t CXmlValueStore::getInt64(const String& key, std::int64_t defaultValue, bool* found) {
    bool exists = false;
    const String text = getString(key, String(), &exists);
    if (found != nullptr) {
        *found = exists;
    }
    if (!exists) {
        return defaultValue;
    }
    return text.isEmpty() ? 0 : String::parseInt64(text);
}

bool CXmlValueStore::getBool(const String& key, bool defaultValue, bool* found) {
    bool exists = false;
    const String text = getString(key, String(), &exists);
    if (found != nullptr) {
        *found = exists;
    }
    // Any other text, such as "TRUE" or "1", reads as false, with found set to true.
    return exists ? text == "true" : defaultValue;
}

double CXmlValueStore::getDouble(const String& key, double defaultValue, bool* found) {
    bool exists = false;
    const String text = getString(key, String(), &exists);
    if (found != nullptr) {
        *found = exists;
    }
    if (!exists) {
        return defaultValue;
    }
    return text.isEmpty() ? 0.0 : CDouble::parse(text);
}

// Unlike the number getters, this gives the default for a present but empty text too, while found
// still reports true.
P<IMemoryBlock> CXmlValueStore::loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                                           bool* found) {
    const String text = getString(key, String(), found);
    if (text.isEmpty()) {
        return defaultValue;
    }
    const std::u16string units = text.toStdU16String();
    return base64Decode(units.data(), static_cast<std::int32_t>(units.size()));
}

// An existing group is opened whatever the mode. A missing one gives null unless the mode has the
// write bit; then it is created and the file is written at once, even if no value follows.
P<IValueStore> CXmlValueStore::openGroup(const String& key, std::int32_t accessMode) {
    const std::string name = nameOf(key);
    TiXmlElement* child = findChild(name);
    if (child == nullptr) {
        if ((accessMode & kValueStoreWrite) == 0) {
            return nullptr;
        }
        child = new TiXmlElement(name);
        element().LinkEndChild(child);
        childAdded(child);
        changed();
    }
    const P<CXmlValueStore> group =
        newObject<CXmlValueStore>(P<CXmlValueStore>(this), m_document, child, accessMode);
    // The constructor leaves the flag at true, so it is copied here. Later changes of the parent's
    // flag do not reach groups already open.
    group->m_valuesAsAttributes = m_valuesAsAttributes;
    return group;
}

bool CXmlValueStore::hasKey(const String& key) {
    return element().Attribute(nameOf(key).c_str()) != nullptr;
}

bool CXmlValueStore::hasGroup(const String& key) {
    return findChild(nameOf(key)) != nullptr;
}

// The names are copied in document order, so changes made while enumerating do not disturb the
// result.
P<IConstEnum> CXmlValueStore::getKeys() {
    std::vector<String> keys;
    for (const TiXmlAttribute* attribute = element().FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        keys.push_back(decodeXmlStoreName(textOf(attribute->NameTStr())));
    }
    return enumerateTexts(keys);
}

// With values kept as child elements, their keys are listed here as well, since they look the same
// as groups.
P<IConstEnum> CXmlValueStore::getGroups() {
    std::vector<String> groups;
    for (const TiXmlElement* child = element().FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        groups.push_back(decodeXmlStoreName(textOf(child->ValueStr())));
    }
    return enumerateTexts(groups);
}

void CXmlValueStore::removeKey(const String& key) {
    element().RemoveAttribute(nameOf(key));
    changed();
}

void CXmlValueStore::removeGroup(const String& key) {
    if (TiXmlElement* child = findChild(nameOf(key))) {
        // The index may point to the element that RemoveChild deletes. It is dropped as a whole
        // because a later child of the same name may now be the first, which the next lookup finds
        // by rebuilding.
        m_childIndex.reset();
        element().RemoveChild(child);
        changed();
    }
}

void CXmlValueStore::flush() {
    if (m_parent) {
        m_parent->flush();
        return;
    }
    // Stores without a URI stay in memory, however often they change.
    if (!m_dirty || !m_uri || m_uri->isEmpty()) {
        return;
    }
    // The whole document is printed each time, so the cost of a single change grows with the size
    // of the file.
    replaceFileContent(*m_uri, [this](IOutStream& out) { writeTo(P<IOutStream>(&out), true); });
}

// Does nothing for a group store, which has no URI. When the file no longer exists, the current
// content stays.
void CXmlValueStore::reload() {
    if (!m_uri || m_uri->isEmpty()) {
        return;
    }
    if (globalObject<IPathes>()->fileExists(*m_uri)) {
        const P<IInStream> stream = getStreamManager()->createInStream(*m_uri, kShareRead);
        loadFrom(*stream);
    }
    ensureRoot(*m_document);
    m_element = m_document->RootElement();
}

void CXmlValueStore::loadFrom(IInStream& stream) {
    std::string buffer;
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        const std::int32_t count = stream.read(chunk.data(), kReadChunk);
        if (count <= 0) {
            break;
        }
        buffer.append(chunk.data(), count);
    }
    // Taken before the stream is closed; it serves only to name the file in the error message.
    const P<IURI> source = stream.getURI();
    stream.close();

    // The new document replaces the current one only when it could be parsed.
    auto document = std::make_shared<TiXmlDocument>();
    // The parser goes one call deeper per level of elements: a file nested too deeply is
    // refused before it can exhaust the stack.
    const bool tooDeep = CXmlSyntaxCheck::nestsTooDeep(buffer);
    if (!tooDeep) {
        // With no encoding given, TinyXML goes by the byte-order mark or the XML declaration, so
        // files written with the mark are read as UTF-8.
        document->Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    }
    if (tooDeep || document->Error()) {
        // When the text nests too deeply, Parse never ran and there is no row to ask for. Rows
        // count from 1, so anything lower is shown as "?".
        const int row = tooDeep ? -1 : document->ErrorRow();
        const String fileName = source ? source->getFileName() : String();
        // The file name goes in last, so a name that happens to contain "%LINE%" is left as it is.
        throw CParseError(lookupText("vanto.gui.CGUIBuilder.XMLParseError",
                                     "XML Parse Error in file '%FILE%', line %LINE%.")
                              .replaceAll("%LINE%", row > 0 ? String::fromInt(row) : String("?"))
                              .replaceAll("%FILE%", fileName.isEmpty() ? String("?") : fileName));
    }
    // A text may parse without any element, for instance when it holds just a comment.
    ensureRoot(*document);
    // The index points into the old document, which is freed by the assignment below unless group
    // stores still hold it.
    m_childIndex.reset();
    m_document = std::move(document);
    m_element = m_document->RootElement();
}

TiXmlElement* CXmlValueStore::findChild(const std::string& name) {
    TiXmlElement& parent = element();
    // Only the root store indexes its children: no other store changes them, so the index
    // cannot miss a change. Group stores may be opened twice over one element.
    if (m_parent || &parent != m_document->RootElement()) {
        return parent.FirstChildElement(name.c_str());
    }
    if (!m_childIndex) {
        m_childIndex = std::make_unique<std::unordered_map<std::string, TiXmlElement*>>();
        for (TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            // emplace leaves an existing entry alone: for the children a, b, a the entry "a" stays
            // with the first one.
            m_childIndex->emplace(child->ValueStr(), child);
        }
    }
    const auto found = m_childIndex->find(name);
    return found == m_childIndex->end() ? nullptr : found->second;
}

void CXmlValueStore::childAdded(TiXmlElement* child) {
    // The index keeps the first child of each name, as FirstChildElement finds it.
    if (m_childIndex) {
        m_childIndex->emplace(child->ValueStr(), child);
    }
}

void CXmlValueStore::assignTo(IValueStore&) {
    throw CMethodNotImplementedError("CXmlValueStore::assignTo", this);
}

// Affects later calls only; values already stored are not converted to the other form.
void CXmlValueStore::setValuesAsAttributes(bool valuesAsAttributes) {
    m_valuesAsAttributes = valuesAsAttributes;
}

// Prints from the document's root, so calling it on a group store writes the whole document, not
// just the group.
void CXmlValueStore::writeTo(const P<IOutStream>& stream, bool withByteOrderMark) {
    if (stream->isClosed()) {
        return;
    }
    std::string text = withByteOrderMark ? kByteOrderMark : "";
    text += printXmlElement(*m_document->RootElement());
    stream->write(text.data(), static_cast<std::int32_t>(text.size()));
}

// Null means that this factory does not serve the URI. A file that exists but cannot be parsed
// raises CParseError from the constructor instead.
P<IValueStore> CXmlValueStoreFactory::createValueStore(const P<IURI>& uri,
                                                       std::int32_t accessMode) {
    if (!uri || !uri->isScheme("file") || !uri->isExtension(".xml")) {
        return nullptr;
    }
    return newObject<CXmlValueStore>(uri, accessMode);
}

}  // namespace vanto
