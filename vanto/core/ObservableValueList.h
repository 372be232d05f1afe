#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/ValueList.h"

namespace vanto {

// Told about the changes of an observable value list.
class IValueListListener : public virtual IBase {
public:
    // The value of an existing name was replaced.
    virtual void onValueReplaced(IValueList& list, const String& name) = 0;
    // A new name was stored.
    virtual void onNameAdded(IValueList& list, const String& name) = 0;
    virtual void onNameRemoved(IValueList& list, const String& name) = 0;
    virtual void onListCleared(IValueList& list) = 0;
};

// A value list that tells its listeners about changes.
class IObservableValueList : public IValueList {
public:
    // A listener that is only pointed to: it removes itself before it is destroyed.
    virtual void addListener(IValueListListener* listener) = 0;
    // A listener that the list holds by a reference.
    virtual void addOwnedListener(IValueListListener* listener) = 0;
    // Removes the first registration of the listener; true when there was one.
    virtual bool removeListener(const IValueListListener* listener) = 0;

    using IValueList::assign;
    // assign of another observable list; returns this list.
    virtual IObservableValueList& assign(const IObservableValueList& other) = 0;
};

// A CValueList with listeners. set, remove and clear called on this list are told to every
// listener, the last registered first, after the change was made: set tells "added" or
// "replaced", remove "removed" when an entry went, clear "cleared" (also for an empty list).
// The typed setters and assign change the inner list without telling anyone.
class CObservableValueList : public CObject, public IObservableValueList {
public:
    explicit CObservableValueList(bool caseSensitive = false);
    // Copies of another list's case sensitivity, names and values; listeners are not copied.
    explicit CObservableValueList(const IValueList& other);
    CObservableValueList(const CObservableValueList& other);
    CObservableValueList& operator=(const CObservableValueList&) = delete;
    ~CObservableValueList() override;

    bool isCaseSensitive() const override;
    bool contains(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    std::int32_t getInt(const String& name, std::int32_t defaultValue) const override;
    std::int64_t getInt64(const String& name, std::int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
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
    // Names of the inner list: the same rules as for CValueList apply.
    P<IConstEnum> createNameEnum() const override;
    // A new observable list with the same case sensitivity, names and values, without
    // listeners.
    P<IValueList> clone() const override;
    void assign(const IValueList& other) override;
    IObservableValueList& assign(const IObservableValueList& other) override;

    void addListener(IValueListListener* listener) override;
    void addOwnedListener(IValueListListener* listener) override;
    bool removeListener(const IValueListListener* listener) override;

private:
    // Tells "added" for a new name, "replaced" otherwise, and passes the flag on.
    bool notifySet(const String& name, bool added);

    CValueList m_list;
    TFrailArray<IValueListListener> m_listeners;
};

}  // namespace vanto
