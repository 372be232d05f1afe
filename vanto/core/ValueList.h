#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Named values: each name maps to one framework object (a boxed bool or number, a string, a
// URI, another value list, an array of value lists or any other object). The typed getters
// give their default when the name is absent, its value is null or of another kind; they
// never raise for that. The typed setters box plain values. Names match exactly or, in a
// case-insensitive list, without regard to case.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    virtual bool contains(const String& name) const = 0;
    // The value, null when the name is absent.
    virtual P<IBase> get(const String& name) const = 0;
    // A boxed bool only.
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    // A boxed number of any kind converted to the wanted type; text is never parsed.
    virtual std::int32_t getInt(const String& name, std::int32_t defaultValue) const = 0;
    virtual std::int64_t getInt64(const String& name, std::int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    // A string value; the default also for the null string. A stored empty text is returned.
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const = 0;
    virtual P<IValueList> getValueList(const String& name,
                                       const P<IValueList>& defaultValue) const = 0;
    // A new array (growth step 10) of the value lists of the array stored under the name,
    // in order; null elements stay null and an element that is no value list raises
    // CCastError. Empty when the name is absent or its value is no array.
    virtual P<IArray> getValueListArray(const String& name) const = 0;

    // Stores the value (null is allowed) under the name; true when the name was new. A
    // replaced value keeps the name in the form in which it was first stored.
    virtual bool set(const String& name, IBase* value) = 0;
    virtual bool setInt(const String& name, std::int32_t value) = 0;
    virtual bool setInt64(const String& name, std::int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    // Stores the text's own string object: the text is shared, not copied.
    virtual bool setString(const String& name, const String& value) = 0;
    // Stores the object as it is, exactly as set does.
    virtual bool setObject(const String& name, IBase* object) = 0;
    // Stores a new array (growth step 10) with the elements of the given one that are value
    // lists, and null in place of every other element. A null array stores an empty one.
    virtual bool setValueListArray(const String& name, P<IArray> array) = 0;

    // True when an entry was removed.
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    // The names as string objects, in the table's order (not the order of insertion). The
    // enumeration holds no reference on the list: the list must outlive it and must not
    // change while it is read.
    virtual P<IConstEnum> createNameEnum() const = 0;
    // A new list with the same case sensitivity, names and values (values are shared).
    virtual P<IValueList> clone() const = 0;
    // Makes this list a copy of the other: its case sensitivity, names and shared values.
    virtual void assign(const IValueList& other) = 0;
};

// The framework's value list: a hash table from the lookup key of each name (the name, or
// its lower-case form in a case-insensitive list) to the name as first given and its value.
// It takes no lock; its owner serialises access.
class CValueList : public CObject, public IValueList {
public:
    struct Entry {
        String name;
        P<IBase> value;
    };
    using Table = TSimpleHashTable<String, Entry>;

    explicit CValueList(bool caseSensitive = false);
    // Copies of another list, through assign.
    CValueList(const CValueList& other);
    explicit CValueList(const IValueList& other);
    CValueList& operator=(const CValueList&) = delete;
    ~CValueList() override;

    bool isCaseSensitive() const override;
    bool contains(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    std::int32_t getInt(const String& name, std::int32_t defaultValue) const override;
    std::int64_t getInt64(const String& name, std::int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    // The string value, or the null string when there is none.
    String getString(const String& name) const;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    P<IValueList> getValueList(const String& name,
                               const P<IValueList>& defaultValue) const override;
    P<IArray> getValueListArray(const String& name) const override;

    bool set(const String& name, IBase* value) override;
    bool setInt(const String& name, std::int32_t value) override;
    bool setInt64(const String& name, std::int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool setObject(const String& name, IBase* object) override;
    bool setValueListArray(const String& name, P<IArray> array) override;

    bool remove(const String& name) override;
    void clear() override;
    P<IConstEnum> createNameEnum() const override;
    P<IValueList> clone() const override;
    void assign(const IValueList& other) override;

    // The enumeration of the names of a table, from the first bucket to the last.
    class CNameEnum : public CObject, public IConstEnum {
    public:
        explicit CNameEnum(const Table& table);

        bool hasMore() const override;
        // -1: the enumeration does not count its names.
        std::int32_t getCount() const override;
        PC<IBase> nextConst() override;
        void reset() override;

    private:
        const Table& m_table;
        Table::const_iterator m_current;
    };

private:
    String lookupKey(const String& name) const;
    // The value stored under the name, not referenced; null when absent.
    IBase* find(const String& name) const;

    Table m_table;
    bool m_caseSensitive;
};

}  // namespace vanto
