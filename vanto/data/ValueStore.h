#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Access modes of value stores, a bit set; the same bits select how openGroup opens a group
// (the write bit lets a missing group be created).
enum ValueStoreAccess : std::int32_t {
    kValueStoreRead = 1,
    kValueStoreWrite = 2,
    kValueStoreReadWrite = 3,
};

// Typed settings under text keys, with nested groups, kept in a file or another backing store.
// A setter replaces what the key held; a getter returns the value in the wanted type, or the
// default when the key is absent (and in the further cases each store names), and sets found,
// when given, to whether the key exists. Keys are not split: nesting is expressed by groups,
// each a store of its own opened from its parent.
class IValueStore : public virtual IBase {
public:
    // Replaces the content with what the stream holds in the store's format.
    virtual void load(const P<IInStream>& stream) = 0;
    // Writes the content to the stream in the store's format.
    virtual void store(const P<IOutStream>& stream) = 0;
    virtual std::int32_t getAccessMode() = 0;

    virtual void setString(const String& key, const String& value) = 0;
    virtual void setInt(const String& key, std::int32_t value) = 0;
    virtual void setInt64(const String& key, std::int64_t value) = 0;
    virtual void setBool(const String& key, bool value) = 0;
    virtual void setDouble(const String& key, double value) = 0;
    virtual void storeMemoryBlock(const String& key, const P<IMemoryBlock>& block) = 0;
    virtual void storeBinary(const String& key, const void* bytes, std::int32_t count) = 0;

    virtual String getString(const String& key, const String& defaultValue,
                             bool* found = nullptr) = 0;
    virtual std::int32_t getInt(const String& key, std::int32_t defaultValue,
                                bool* found = nullptr) = 0;
    virtual std::int64_t getInt64(const String& key, std::int64_t defaultValue,
                                  bool* found = nullptr) = 0;
    virtual bool getBool(const String& key, bool defaultValue, bool* found = nullptr) = 0;
    virtual double getDouble(const String& key, double defaultValue, bool* found = nullptr) = 0;
    virtual P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                                       bool* found = nullptr) = 0;

    // The named group as a store of its own; null when it is absent and the mode lacks the
    // write bit (with the write bit a missing group is created).
    virtual P<IValueStore> openGroup(const String& key, std::int32_t accessMode) = 0;
    virtual bool hasKey(const String& key) = 0;
    virtual bool hasGroup(const String& key) = 0;
    // The keys and the group names as string objects.
    virtual P<IConstEnum> getKeys() = 0;
    virtual P<IConstEnum> getGroups() = 0;
    virtual void removeKey(const String& key) = 0;
    virtual void removeGroup(const String& key) = 0;

    // Writes pending changes to the backing store.
    virtual void flush() = 0;
    // Reads the backing store again in place of the content held.
    virtual void reload() = 0;
    // Copies every value and group into the target.
    virtual void assignTo(IValueStore& target) = 0;
};

// Makes the store for a URI; null when the factory does not handle the URI.
class IValueStoreFactory : public virtual IBase {
public:
    virtual P<IValueStore> createValueStore(const P<IURI>& uri, std::int32_t accessMode) = 0;
};

// The registry of value-store factories, itself a factory: a request goes to the factories in
// the order of their registration and the first store made wins.
class IValueStoreManager : public virtual IValueStoreFactory {
public:
    virtual void addValueStoreFactory(const P<IValueStoreFactory>& factory) = 0;
    virtual void removeValueStoreFactory(const P<IValueStoreFactory>& factory) = 0;
};

// Supplied by the system layer: a manager with the registry, XML and JSON factories, asked in
// this order.
template <>
struct TGlobalObjectCreator<IValueStoreManager> {
    static void create(P<IValueStoreManager>& out);
};

// An enumeration of the texts as string objects, in the given order: what getKeys and
// getGroups of the stores hand out.
P<IConstEnum> enumerateTexts(const std::vector<String>& texts);
// The next element of such an enumeration as a text (the null text for an element that is
// no string object).
String nextText(IConstEnum& texts);

}  // namespace vanto
