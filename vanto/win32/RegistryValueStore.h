#pragma once

#include <cstdint>
#include <optional>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"
#include "vanto/win32/Registry.h"

namespace vanto::win32 {

// A key of a registry: its root and the levels below it.
struct RegistryKey {
    P<CRegistry> registry;
    RegistryRoot root = RegistryRoot::kCurrentUser;
    RegistryPath path;
};

// The root key of a base-key name ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
// "HKEY_CLASSES_ROOT", "HKEY_USERS", compared exactly) in the given registry (the process-wide
// one when null). Another name raises CError "Unknown registry base key: %KEY%" (text key
// "vanto.win32.CRegistryValueStore.unknownBaseKey").
RegistryKey registryRootKey(const String& baseKeyName, const P<CRegistry>& registry = nullptr);

// The value store over one registry key: the key's values are the store's keys, its subkeys
// the store's groups. Every change acts on the registry at once.
//
// Value kinds: strings are kRegSz (UTF-16LE with a terminating null), ints and bools kRegDword
// (4 bytes, little-endian), int64s kRegQword (8 bytes), doubles kRegBinary (the 8 bytes of the
// double), byte blocks kRegBinary. A value of another kind, or shorter than its kind, reads as
// missing; one longer than a fixed-size kind raises the error of code kErrorMoreData.
//
// The access mode works like the rights of a key handle: reading (getters, getKeys,
// getGroups) needs the read bit and writing (setters, removals) the write bit, else the error
// of kErrorAccessDenied; hasKey without the read bit is false.
class CRegistryValueStore : public CObject, public IValueStore {
public:
    // The store over the key at keyPath (levels separated by "\") below the given key. With
    // the write bit the key and its missing levels are created; without it a missing key
    // leaves the store empty for its whole life.
    CRegistryValueStore(const RegistryKey& rootKey, const String& keyPath, std::int32_t accessMode);

    // CMethodNotImplementedError "CRegistryValueStore::load" / "CRegistryValueStore::store".
    void load(const P<IInStream>& stream) override;
    void store(const P<IOutStream>& stream) override;
    std::int32_t getAccessMode() override;

    void setString(const String& key, const String& value) override;
    void setInt(const String& key, std::int32_t value) override;
    void setInt64(const String& key, std::int64_t value) override;
    void setBool(const String& key, bool value) override;
    void setDouble(const String& key, double value) override;
    void storeMemoryBlock(const String& key, const P<IMemoryBlock>& block) override;
    void storeBinary(const String& key, const void* bytes, std::int32_t count) override;

    String getString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    std::int32_t getInt(const String& key, std::int32_t defaultValue,
                        bool* found = nullptr) override;
    std::int64_t getInt64(const String& key, std::int64_t defaultValue,
                          bool* found = nullptr) override;
    bool getBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                               bool* found = nullptr) override;

    // Null when this store has no key or the subkey is missing and mode lacks the write bit.
    P<IValueStore> openGroup(const String& key, std::int32_t accessMode) override;
    bool hasKey(const String& key) override;
    bool hasGroup(const String& key) override;
    P<IConstEnum> getKeys() override;
    P<IConstEnum> getGroups() override;
    // A missing value or subkey raises CFileNotFoundError; removeGroup takes everything below
    // the subkey with it.
    void removeKey(const String& key) override;
    void removeGroup(const String& key) override;

    // Nothing to do: every change is written at once.
    void flush() override;
    void reload() override;
    // Copies values (before groups, in enumeration order) and the subkey tree. Expandable
    // strings and big-endian DWORDs go across with their text and number; into another
    // registry store they keep their kind.
    void assignTo(IValueStore& target) override;

    // The key of this store; empty when the key did not exist when it was opened for reading.
    const std::optional<RegistryKey>& getKey() const { return m_key; }
    // Writes a value of any kind as it stands.
    void setRawValue(const String& name, const RegistryValue& value);

private:
    void requireRead() const;
    void requireWrite() const;
    std::optional<RegistryValue> query(const String& name) const;
    // The value's bytes when it is of the kind and exactly size bytes long; raises for a
    // value longer than size.
    std::optional<RegistryValue> queryFixed(const String& name, std::uint32_t type,
                                            std::size_t size) const;

    std::optional<RegistryKey> m_key;
    std::int32_t m_accessMode;
};

// Makes registry stores for "registry" URIs: registry:<base key>/<level>/<level>...
class CRegistryValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    // The registry the stores use; the process-wide one when null.
    explicit CRegistryValueStoreFactory(const P<CRegistry>& registry = nullptr);

    P<IValueStore> createValueStore(const P<IURI>& uri, std::int32_t accessMode) override;

private:
    P<CRegistry> m_registry;
};

}  // namespace vanto::win32
