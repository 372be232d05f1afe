#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

// The value store kept in a JSON file: one object, UTF-8 without a byte-order mark, members
// in key order, groups as nested objects. Integers are JSON integers, doubles are written in
// the shortest form that reads back as the same double. The whole content is one variant map;
// a group store shares the sub-map its parent holds.
//
// The access mode is enforced: getInt, getInt64, getBool, getDouble and loadBinary need the
// read bit, the setters, removals and flush the write bit, else CFileAccessDeniedError
// "No read access" / "No write access". Changes stay in memory until the root store is
// flushed; the file is then replaced as a whole. A store and its groups serve one thread at
// a time.
class CJsonValueStore : public CObject, public IValueStore {
public:
    // Root store over a JSON file; read at once when the mode has the read bit.
    CJsonValueStore(const P<IURI>& uri, std::int32_t mode);
    // Group store over a sub-map.
    CJsonValueStore(const P<CVariantMap>& map, std::int32_t mode);

    // Replaces the content with the stream's JSON and detaches the store from its file.
    void load(const P<IInStream>& stream) override;
    // Writes the content as UTF-8 JSON and flushes the stream.
    void store(const P<IOutStream>& stream) override;
    std::int32_t getAccessMode() override;

    void setString(const String& key, const String& value) override;
    // Kept as a 64-bit integer.
    void setInt(const String& key, std::int32_t value) override;
    void setInt64(const String& key, std::int64_t value) override;
    void setBool(const String& key, bool value) override;
    void setDouble(const String& key, double value) override;
    // CException "Not implemented".
    void storeMemoryBlock(const String& key, const P<IMemoryBlock>& block) override;
    void storeBinary(const String& key, const void* bytes, std::int32_t count) override;

    // The value of the wanted kind, else the default: getInt gives the default for an
    // integer outside 32 bits, getDouble also reads integers, getBool also reads the text
    // "true" (any other text is false).
    String getString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    std::int32_t getInt(const String& key, std::int32_t defaultValue,
                        bool* found = nullptr) override;
    std::int64_t getInt64(const String& key, std::int64_t defaultValue,
                          bool* found = nullptr) override;
    bool getBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    // CMethodNotImplementedError "CJsonValueStore::loadBinary".
    P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                               bool* found = nullptr) override;

    P<IValueStore> openGroup(const String& key, std::int32_t accessMode) override;
    bool hasKey(const String& key) override;
    bool hasGroup(const String& key) override;
    // Every key, group keys included, in key order.
    P<IConstEnum> getKeys() override;
    P<IConstEnum> getGroups() override;
    void removeKey(const String& key) override;
    void removeGroup(const String& key) override;

    // A root store with a file writes it; a group store writes nothing.
    void flush() override;
    // Reads the file again (root stores with a file and the read bit). A file that cannot be
    // read or parsed raises its error and the store keeps its content; a missing file, or one
    // that holds no object, gives an empty store.
    void reload() override;
    // Copies integers, strings, doubles, booleans and groups; other values are skipped.
    void assignTo(IValueStore& target) override;

    // Whether the file is written indented (the default) or on one line.
    void setIndent(bool indent) { m_indent = indent; }

private:
    void requireRead() const;
    void requireWrite() const;

    bool m_indent = true;
    std::int32_t m_mode;
    P<IURI> m_uri;
    P<CVariantMap> m_map;
};

// Makes JSON stores for "file" URIs with the extension ".json" (both ignoring case).
class CJsonValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const P<IURI>& uri, std::int32_t accessMode) override;
};

}  // namespace vanto
