#include <algorithm>
#include <cstddef>

#include "vanto/core/Cast.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

namespace {

// The UTF-16 units of a text; the text must be UTF-16.
std::u16string_view unitsOf(const String& utf16) {
    const auto* data = static_cast<const char16_t*>(utf16->getData());
    const auto count = static_cast<std::size_t>(utf16->getByteLength()) / 2;
    return data ? std::u16string_view(data, count) : std::u16string_view();
}

// Maps a UTF-16 unit so that units compare in the order of the code points they encode:
// surrogates (code points above U+FFFF) move above the rest of the basic plane.
constexpr std::uint32_t codePointRank(char16_t unit) {
    if (unit < 0xD800) {
        return unit;
    }
    return unit >= 0xE000 ? unit - 0x800u : unit + 0x2000u;
}

}  // namespace

CVariantMap::Key::Key(const String& key)
    : text(key->hasEncoding(kTagUTF16) ? key : key.asUTF16()), units(unitsOf(text)) {}

bool CVariantMap::KeyOrder::operator()(std::u16string_view a, std::u16string_view b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return codePointRank(a[i]) < codePointRank(b[i]);
        }
    }
    return a.size() < b.size();
}

CVariantMap::CVariantMap(const CVariantMap& other) : IVariant(), CObject() {
    for (const auto& [key, value] : other.m_entries) {
        m_entries.emplace_hint(m_entries.end(), key, value ? value->clone() : nullptr);
    }
}

const IVariant* CVariantMap::find(const String& key) const {
    const Key lookup(key);
    const auto found = m_entries.find(lookup.units);
    return found == m_entries.end() ? nullptr : found->second.get();
}

P<IVariant> CVariantMap::get(const String& key) const {
    return P<IVariant>(const_cast<IVariant*>(find(key)));
}

bool CVariantMap::hasKey(const String& key) const {
    const Key lookup(key);
    return m_entries.find(lookup.units) != m_entries.end();
}

P<IArray> CVariantMap::getKeys() const {
    P<IArray> keys = CArray::create(10);
    for (const auto& entry : m_entries) {
        keys->add(entry.first.text.get());
    }
    return keys;
}

void CVariantMap::set(const String& key, IVariant* value) {
    Key entryKey(key);
    const auto found = m_entries.find(entryKey.units);
    if (found != m_entries.end()) {
        // The old value is released after the new one is referenced, so storing the value
        // that the entry already holds keeps it alive.
        found->second = value;
    } else {
        m_entries.emplace(std::move(entryKey), P<IVariant>(value));
    }
}

void CVariantMap::setString(const String& key, const String& value) {
    set(key, newObject<CVariantString>(value).get());
}

void CVariantMap::setBool(const String& key, bool value) {
    set(key, newObject<CVariantBoolean>(value).get());
}

void CVariantMap::setDouble(const String& key, double value) {
    set(key, newObject<CVariantDouble>(value).get());
}

void CVariantMap::setInt64(const String& key, std::int64_t value) {
    set(key, newObject<CVariantInt64>(value).get());
}

String CVariantMap::getString(const String& key, const String& defaultValue) const {
    const auto* text = interfaceCast<CVariantString>(find(key));
    return text ? text->getValue() : defaultValue;
}

bool CVariantMap::getBool(const String& key, bool defaultValue) const {
    const auto* flag = interfaceCast<CVariantBoolean>(find(key));
    return flag ? flag->getValue() : defaultValue;
}

double CVariantMap::getDouble(const String& key, double defaultValue) const {
    const auto* number = interfaceCast<CVariantDouble>(find(key));
    return number ? number->getValue() : defaultValue;
}

std::int64_t CVariantMap::getInt64(const String& key, std::int64_t defaultValue) const {
    const auto* number = interfaceCast<CVariantInt64>(find(key));
    return number ? number->getValue() : defaultValue;
}

P<CVariantMap> CVariantMap::getMap(const String& key, const P<CVariantMap>& defaultValue) const {
    auto* map = interfaceCast<CVariantMap>(find(key));
    return map ? P<CVariantMap>(map) : defaultValue;
}

P<CVariantArray> CVariantMap::getArray(const String& key,
                                       const P<CVariantArray>& defaultValue) const {
    auto* array = interfaceCast<CVariantArray>(find(key));
    return array ? P<CVariantArray>(array) : defaultValue;
}

void CVariantMap::remove(const String& key) {
    const Key lookup(key);
    const auto found = m_entries.find(lookup.units);
    if (found != m_entries.end()) {
        // Taken out of the map before it is released, so that a destructor reaching back
        // into this map finds it consistent.
        const P<IVariant> value = std::move(found->second);
        m_entries.erase(found);
    }
}

String CVariantMap::toText() const {
    String text;
    for (const auto& [key, value] : m_entries) {
        text += "Key: ";
        text += key.text;
        text += "\nValue: ";
        text += variantText(value.get());
        text += "\n";
    }
    return text;
}

P<IVariant> CVariantMap::clone() const {
    return newObject<CVariantMap>(*this);
}

}  // namespace vanto
