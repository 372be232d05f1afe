#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"

namespace vanto {

class CVariantMap;

// An ordered list of variants. Elements may be null (a missing value); copies, texts and the
// JSON printer treat a null element as the null value.
class CVariantArray : public IVariant, public CObject {
public:
    CVariantArray() = default;
    // A deep copy: the clone of every element.
    CVariantArray(const CVariantArray& other);
    CVariantArray& operator=(const CVariantArray&) = delete;

    // Appends the value (one new reference).
    void add(IVariant* value);
    std::int32_t getCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The element at the index; null for an index outside 0 to getCount () - 1.
    P<IVariant> get(std::int32_t index) const;
    // The element's text when it is a string variant, else the default.
    String getString(std::int32_t index, const String& defaultValue) const;
    // The element's value when it is a 64-bit integer variant, else the default.
    std::int64_t getInt64(std::int32_t index, std::int64_t defaultValue) const;
    // The element when it is a map, else the default.
    P<CVariantMap> getMap(std::int32_t index, const P<CVariantMap>& defaultValue = nullptr) const;

    // The elements' texts joined by ", ", without brackets.
    String toText() const override;
    P<IVariant> clone() const override;

    // The element at the index without a new reference; null outside the array.
    const IVariant* at(std::int32_t index) const;

private:
    std::vector<P<IVariant>> m_items;
};

// Variants by text key. Keys are unique and compared exactly, code point by code point (a
// text that is a prefix of another sorts first, upper case before lower case); the entries
// are kept in that order. Every value is held by one reference of the map; replacing or
// removing an entry releases it. Values may be null, as in arrays.
class CVariantMap : public IVariant, public CObject {
public:
    CVariantMap() = default;
    // A deep copy: the clone of every value under the same key.
    CVariantMap(const CVariantMap& other);
    CVariantMap& operator=(const CVariantMap&) = delete;

    // The value, or null when the key is absent.
    P<IVariant> get(const String& key) const;
    bool hasKey(const String& key) const;
    // A new array (growth step 10) of the keys as string objects, in key order.
    P<IArray> getKeys() const;
    std::int32_t getCount() const { return static_cast<std::int32_t>(m_entries.size()); }

    // Stores the value under the key, replacing (and releasing) an earlier value.
    void set(const String& key, IVariant* value);
    void setString(const String& key, const String& value);
    void setBool(const String& key, bool value);
    void setDouble(const String& key, double value);
    void setInt64(const String& key, std::int64_t value);

    // The value of the kind under the key, or the default when the key is absent or holds a
    // value of another kind (an integer is not a double, a digit text is not a number).
    String getString(const String& key, const String& defaultValue) const;
    bool getBool(const String& key, bool defaultValue) const;
    double getDouble(const String& key, double defaultValue) const;
    std::int64_t getInt64(const String& key, std::int64_t defaultValue) const;
    P<CVariantMap> getMap(const String& key, const P<CVariantMap>& defaultValue = nullptr) const;
    P<CVariantArray> getArray(const String& key,
                              const P<CVariantArray>& defaultValue = nullptr) const;

    // Removes the entry when there is one and releases its value.
    void remove(const String& key);

    // Per entry "Key: " key line feed "Value: " value text line feed; empty for no entries.
    String toText() const override;
    P<IVariant> clone() const override;

    // Calls visit (key, value) for every entry in key order; value may be null.
    template <class F>
    void forEach(F&& visit) const {
        for (const auto& [key, value] : m_entries) {
            visit(key.text, value.get());
        }
    }

    // A key kept in UTF-16 together with a view of its units, so that lookups compare units
    // without calls through the string interface.
    struct Key {
        explicit Key(const String& key);
        String text;
        std::u16string_view units;
    };
    // Code-point order of UTF-16 units; accepts keys and unit views alike.
    struct KeyOrder {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
        bool operator()(const Key& a, const Key& b) const { return (*this)(a.units, b.units); }
        bool operator()(const Key& a, std::u16string_view b) const { return (*this)(a.units, b); }
        bool operator()(std::u16string_view a, const Key& b) const { return (*this)(a, b.units); }
    };

private:
    const IVariant* find(const String& key) const;

    std::map<Key, P<IVariant>, KeyOrder> m_entries;
};

// The array's forward enumeration (its createEnum).
P<IEnum> getArrayEnum(const P<IArray>& array);

}  // namespace vanto
