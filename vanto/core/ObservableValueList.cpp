/*
 * Wraps an inner CValueList and reports some of its changes to registered listeners. Reads and the
 * typed setters go straight to the inner list. set, remove and clear change the inner list first
 * and then walk m_listeners, passing this wrapper, so a listener that reads it back sees the new
 * state. Code that must be observed therefore has to use those three calls.
 */
#include "vanto/core/ObservableValueList.h"

#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/IString.h"

namespace vanto {

CObservableValueList::CObservableValueList(bool caseSensitive) : m_list(caseSensitive) {}

CObservableValueList::CObservableValueList(const IValueList& other) : m_list(other) {}

// The cast selects the IValueList constructor; without it this constructor would delegate to
// itself.
CObservableValueList::CObservableValueList(const CObservableValueList& other)
    : CObservableValueList(static_cast<const IValueList&>(other)) {}

// m_listeners is declared after m_list and so is destroyed first. Listeners get no call about the
// list's end.
CObservableValueList::~CObservableValueList() = default;

bool CObservableValueList::isCaseSensitive() const {
    return m_list.isCaseSensitive();
}

bool CObservableValueList::contains(const String& name) const {
    return m_list.contains(name);
}

P<IBase> CObservableValueList::get(const String& name) const {
    return m_list.get(name);
}

bool CObservableValueList::getBool(const String& name, bool defaultValue) const {
    return m_list.getBool(name, defaultValue);
}

std::int32_t CObservableValueList::getInt(const String& name, std::int32_t defaultValue) const {
    return m_list.getInt(name, defaultValue);
}

std::int64_t CObservableValueList::getInt64(const String& name, std::int64_t defaultValue) const {
    return m_list.getInt64(name, defaultValue);
}

float CObservableValueList::getFloat(const String& name, float defaultValue) const {
    return m_list.getFloat(name, defaultValue);
}

double CObservableValueList::getDouble(const String& name, double defaultValue) const {
    return m_list.getDouble(name, defaultValue);
}

String CObservableValueList::getString(const String& name, const String& defaultValue) const {
    return m_list.getString(name, defaultValue);
}

P<IURI> CObservableValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    return m_list.getURI(name, defaultValue);
}

P<IValueList> CObservableValueList::getValueList(const String& name,
                                                 const P<IValueList>& defaultValue) const {
    return m_list.getValueList(name, defaultValue);
}

P<IArray> CObservableValueList::getValueListArray(const String& name) const {
    return m_list.getValueListArray(name);
}

// The caller must already have made the change. added is the result of the inner set, true when
// the name was new.
bool CObservableValueList::notifySet(const String& name, bool added) {
    m_listeners.notify([&](IValueListListener& listener) {
        if (added) {
            listener.onNameAdded(*this, name);
        } else {
            listener.onValueReplaced(*this, name);
        }
    });
    return added;
}

bool CObservableValueList::set(const String& name, IBase* value) {
    // The inner set runs first, as an argument. Storing a value under a new name tells onNameAdded
    // and returns true; storing again under that name tells onValueReplaced and returns false,
    // even if the value is the same.
    return notifySet(name, m_list.set(name, value));
}

// The typed setters and assign change the inner list without telling the listeners; only set,
// remove and clear are announced.
bool CObservableValueList::setInt(const String& name, std::int32_t value) {
    return m_list.setInt(name, value);
}

bool CObservableValueList::setInt64(const String& name, std::int64_t value) {
    return m_list.setInt64(name, value);
}

bool CObservableValueList::setBool(const String& name, bool value) {
    return m_list.setBool(name, value);
}

bool CObservableValueList::setDouble(const String& name, double value) {
    return m_list.setDouble(name, value);
}

bool CObservableValueList::setFloat(const String& name, float value) {
    return m_list.setFloat(name, value);
}

bool CObservableValueList::setString(const String& name, const String& value) {
    return m_list.setString(name, value);
}

bool CObservableValueList::setObject(const String& name, IBase* object) {
    // Takes the same arguments as set but stays silent, so the two are not interchangeable when
    // listeners matter.
    return m_list.setObject(name, object);
}

bool CObservableValueList::setValueListArray(const String& name, P<IArray> array) {
    // The array arrives by value and is moved on, which saves an extra pair of reference count
    // changes.
    return m_list.setValueListArray(name, std::move(array));
}

bool CObservableValueList::remove(const String& name) {
    // A name that is not in the list returns false here, and no listener is called.
    if (!m_list.remove(name)) {
        return false;
    }
    m_listeners.notify([&](IValueListListener& listener) { listener.onNameRemoved(*this, name); });
    return true;
}

void CObservableValueList::clear() {
    m_list.clear();
    // Listeners get this single call, not an onNameRemoved for each entry, so one that tracks
    // names has to drop them all here.
    m_listeners.notify([&](IValueListListener& listener) { listener.onListCleared(*this); });
}

P<IConstEnum> CObservableValueList::createNameEnum() const {
    return m_list.createNameEnum();
}

P<IValueList> CObservableValueList::clone() const {
    // Copies from the inner list through the IValueList constructor, which leaves the clone's
    // m_listeners empty.
    return newObject<CObservableValueList>(static_cast<const IValueList&>(m_list));
}

// Both sides are compared as IBase, the one virtual base part of an object, so the same object is
// recognised whichever interface it was passed through.
void CObservableValueList::assign(const IValueList& other) {
    // Assigning the list to itself changes nothing (and must not clear it).
    if (static_cast<const IBase*>(&other) != static_cast<const IBase*>(this)) {
        m_list.assign(other);
    }
}

IObservableValueList& CObservableValueList::assign(const IObservableValueList& other) {
    // The cast picks the IValueList overload, which holds the check for self-assignment; without
    // it this method would call itself endlessly.
    assign(static_cast<const IValueList&>(other));
    return *this;
}

void CObservableValueList::addListener(IValueListListener* listener) {
    // The flag is false, so the entry takes no reference and does not keep the listener alive.
    m_listeners.add(listener, false);
}

void CObservableValueList::addOwnedListener(IValueListListener* listener) {
    m_listeners.add(listener, true);
}

bool CObservableValueList::removeListener(const IValueListListener* listener) {
    // One call undoes one registration, so a listener that was added twice must be removed twice.
    return m_listeners.remove(listener);
}

}  // namespace vanto
