#include "vanto/core/ValueList.h"

#include <utility>

#include "vanto/core/BoxedValueConversions.h"
#include "vanto/core/BoxedValues.h"
#include "vanto/core/Cast.h"
#include "vanto/core/IString.h"

namespace vanto {

CValueList::CValueList(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

CValueList::CValueList(const CValueList& other)
    : CValueList(static_cast<const IValueList&>(other)) {}

CValueList::CValueList(const IValueList& other) : m_caseSensitive(other.isCaseSensitive()) {
    assign(other);
}

CValueList::~CValueList() = default;

String CValueList::lookupKey(const String& name) const {
    return m_caseSensitive ? name : name.toLowerCase();
}

IBase* CValueList::find(const String& name) const {
    const Entry* entry = m_table.get(lookupKey(name));
    return entry ? entry->value.get() : nullptr;
}

bool CValueList::isCaseSensitive() const {
    return m_caseSensitive;
}

bool CValueList::contains(const String& name) const {
    return m_table.contains(lookupKey(name));
}

P<IBase> CValueList::get(const String& name) const {
    return P<IBase>(find(name));
}

bool CValueList::getBool(const String& name, bool defaultValue) const {
    return toBool(find(name), defaultValue);
}

std::int32_t CValueList::getInt(const String& name, std::int32_t defaultValue) const {
    return toInt(find(name), defaultValue);
}

std::int64_t CValueList::getInt64(const String& name, std::int64_t defaultValue) const {
    return toInt64(find(name), defaultValue);
}

float CValueList::getFloat(const String& name, float defaultValue) const {
    return toFloat(find(name), defaultValue);
}

double CValueList::getDouble(const String& name, double defaultValue) const {
    return toDouble(find(name), defaultValue);
}

String CValueList::getString(const String& name) const {
    return String(interfaceCast<IString>(find(name)));
}

String CValueList::getString(const String& name, const String& defaultValue) const {
    String value = getString(name);
    return value.isNull() ? defaultValue : value;
}

P<IURI> CValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    if (IURI* uri = interfaceCast<IURI>(find(name))) {
        return P<IURI>(uri);
    }
    return defaultValue;
}

P<IValueList> CValueList::getValueList(const String& name,
                                       const P<IValueList>& defaultValue) const {
    if (IValueList* list = interfaceCast<IValueList>(find(name))) {
        return P<IValueList>(list);
    }
    return defaultValue;
}

P<IArray> CValueList::getValueListArray(const String& name) const {
    P<IArray> result = CArray::create(10);
    if (const IArray* array = interfaceCast<IArray>(find(name))) {
        const std::int32_t count = array->getCount();
        for (std::int32_t i = 0; i < count; ++i) {
            // A null element stays null; any other element must be a value list.
            result->add(strictCast<IValueList>(array->get(i)));
        }
    }
    return result;
}

bool CValueList::set(const String& name, IBase* value) {
    const String key = lookupKey(name);
    if (Entry* entry = m_table.get(key)) {
        entry->value = value;
        return false;
    }
    m_table.put(key, Entry{name, P<IBase>(value)});
    return true;
}

bool CValueList::setInt(const String& name, std::int32_t value) {
    return set(name, newObject<CInt>(value).get());
}

bool CValueList::setInt64(const String& name, std::int64_t value) {
    return set(name, newObject<CInt64>(value).get());
}

bool CValueList::setBool(const String& name, bool value) {
    return set(name, newObject<CBool>(value).get());
}

bool CValueList::setDouble(const String& name, double value) {
    return set(name, newObject<CDouble>(value).get());
}

bool CValueList::setFloat(const String& name, float value) {
    return set(name, newObject<CFloat>(value).get());
}

bool CValueList::setString(const String& name, const String& value) {
    return set(name, value.get());
}

bool CValueList::setObject(const String& name, IBase* object) {
    return set(name, object);
}

bool CValueList::setValueListArray(const String& name, P<IArray> array) {
    P<IArray> lists = CArray::create(10);
    if (array) {
        const std::int32_t count = array->getCount();
        for (std::int32_t i = 0; i < count; ++i) {
            lists->add(dynamic_cast<IValueList*>(array->get(i)));
        }
    }
    array = nullptr;
    return set(name, lists.get());
}

bool CValueList::remove(const String& name) {
    return m_table.remove(lookupKey(name));
}

void CValueList::clear() {
    m_table.clear();
}

P<IConstEnum> CValueList::createNameEnum() const {
    return newObject<CNameEnum>(m_table);
}

P<IValueList> CValueList::clone() const {
    return newObject<CValueList>(*this);
}

void CValueList::assign(const IValueList& other) {
    // Clearing first would empty the very list that is to be copied.
    if (static_cast<const IBase*>(&other) == static_cast<const IBase*>(this)) {
        return;
    }
    clear();
    m_caseSensitive = other.isCaseSensitive();
    const P<IConstEnum> names = other.createNameEnum();
    while (names->hasMore()) {
        const String name(interfaceCast<IString>(names->nextConst().get()));
        set(name, other.get(name).get());
    }
}

CValueList::CNameEnum::CNameEnum(const Table& table) : m_table(table), m_current(table.begin()) {}

bool CValueList::CNameEnum::hasMore() const {
    return m_current != m_table.end();
}

std::int32_t CValueList::CNameEnum::getCount() const {
    return -1;
}

PC<IBase> CValueList::CNameEnum::nextConst() {
    if (m_current == m_table.end()) {
        throw CEndOfEnumError(nullptr);
    }
    const PC<IBase> name(m_current->value.name.get());
    ++m_current;
    return name;
}

void CValueList::CNameEnum::reset() {
    m_current = m_table.begin();
}

}  // namespace vanto
