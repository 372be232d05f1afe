#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"

class TiXmlDocument;
class TiXmlElement;

namespace vanto {

// The value store kept in an XML file: the UTF-8 byte-order mark, then the root element
// ("valuestore" when the store made it) printed with one tab per level and line feeds. Values
// are attributes of a store's element (or, with valuesAsAttributes off, child elements holding
// the text); groups are child elements. Keys are encoded as names by encodeXmlStoreKey.
// Value texts: strings as they are (without the characters XML cannot hold), integers in
// decimal, booleans "true" and "false", doubles in the shortest form that reads back as the
// same double (always with "."), byte blocks in Base64.
//
// Every change rewrites the file at once; the file is replaced as a whole, so it holds the
// old or the new content whatever happens meanwhile. The access mode is reported, not
// enforced. A store and its groups serve one thread at a time.
class CXmlValueStore : public CObject, public IValueStore {
public:
    // Root store over an XML file; the file is read when it exists.
    CXmlValueStore(const P<IURI>& uri, std::int32_t mode);
    // Group store over an element of the parent's document.
    CXmlValueStore(const P<CXmlValueStore>& parent, const std::shared_ptr<TiXmlDocument>& document,
                   TiXmlElement* element, std::int32_t mode);
    // In-memory store over the XML that the stream holds; mode 3; never written by flush.
    explicit CXmlValueStore(const P<IInStream>& stream);
    // Empty in-memory store with the root element "valuestore"; mode 3; values as child
    // elements.
    CXmlValueStore();
    ~CXmlValueStore() override;
    CXmlValueStore(const CXmlValueStore&) = delete;
    CXmlValueStore& operator=(const CXmlValueStore&) = delete;

    // CMethodNotImplementedError "CXmlValueStore::load" / "CXmlValueStore::store".
    void load(const P<IInStream>& stream) override;
    void store(const P<IOutStream>& stream) override;
    std::int32_t getAccessMode() override;

    void setString(const String& key, const String& value) override;
    void setInt(const String& key, std::int32_t value) override;
    void setInt64(const String& key, std::int64_t value) override;
    void setBool(const String& key, bool value) override;
    void setDouble(const String& key, double value) override;
    // CMethodNotImplementedError without a method name.
    void storeMemoryBlock(const String& key, const P<IMemoryBlock>& block) override;
    void storeBinary(const String& key, const void* bytes, std::int32_t count) override;

    // A missing key gives the default itself. A present one: getInt and getInt64 read 0 from
    // the empty text and raise CParseError "Error parsing integer." for other text that is no
    // decimal number; getDouble likewise ("Error parsing floating point value."); getBool is
    // true only for the exact text "true".
    String getString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    std::int32_t getInt(const String& key, std::int32_t defaultValue,
                        bool* found = nullptr) override;
    std::int64_t getInt64(const String& key, std::int64_t defaultValue,
                          bool* found = nullptr) override;
    bool getBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                               bool* found = nullptr) override;

    P<IValueStore> openGroup(const String& key, std::int32_t accessMode) override;
    // hasKey and getKeys look at attributes only, whatever valuesAsAttributes says.
    bool hasKey(const String& key) override;
    bool hasGroup(const String& key) override;
    P<IConstEnum> getKeys() override;
    P<IConstEnum> getGroups() override;
    void removeKey(const String& key) override;
    void removeGroup(const String& key) override;

    // A group store flushes its root; a root store writes its file when it was changed.
    void flush() override;
    // Reads the file again; when it cannot be read or parsed the store keeps its content.
    // Group stores opened before raise CInvalidObjectStateError afterwards.
    void reload() override;
    // CMethodNotImplementedError "CXmlValueStore::assignTo".
    void assignTo(IValueStore& target) override;

    void setValuesAsAttributes(bool valuesAsAttributes);
    // Writes the document in the file format to the stream (nothing when it is closed).
    void writeTo(const P<IOutStream>& stream, bool withByteOrderMark);

private:
    TiXmlElement& element();
    void changed();
    void loadFrom(IInStream& stream);
    // The first child element of the store's element with the name, or null.
    TiXmlElement* findChild(const std::string& name);
    void childAdded(TiXmlElement* child);

    std::shared_ptr<TiXmlDocument> m_document;
    TiXmlElement* m_element = nullptr;
    P<CXmlValueStore> m_parent;
    P<IURI> m_uri;
    bool m_dirty = false;
    std::int32_t m_mode;
    bool m_valuesAsAttributes = true;
    // The root store's children by name (the first of each), built on first use: a settings
    // file may hold thousands of groups, which are looked up one by one.
    std::unique_ptr<std::unordered_map<std::string, TiXmlElement*>> m_childIndex;
};

// Makes XML stores for "file" URIs with the extension ".xml" (both ignoring case).
class CXmlValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const P<IURI>& uri, std::int32_t accessMode) override;
};

}  // namespace vanto
