#include <cstddef>

#include "vanto/core/Cast.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

CVariantArray::CVariantArray(const CVariantArray& other) : IVariant(), CObject() {
    m_items.reserve(other.m_items.size());
    for (const P<IVariant>& item : other.m_items) {
        m_items.push_back(item ? item->clone() : nullptr);
    }
}

void CVariantArray::add(IVariant* value) {
    m_items.emplace_back(value);
}

const IVariant* CVariantArray::at(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index)].get();
}

P<IVariant> CVariantArray::get(std::int32_t index) const {
    return P<IVariant>(const_cast<IVariant*>(at(index)));
}

String CVariantArray::getString(std::int32_t index, const String& defaultValue) const {
    const auto* text = interfaceCast<CVariantString>(at(index));
    return text ? text->getValue() : defaultValue;
}

std::int64_t CVariantArray::getInt64(std::int32_t index, std::int64_t defaultValue) const {
    const auto* number = interfaceCast<CVariantInt64>(at(index));
    return number ? number->getValue() : defaultValue;
}

P<CVariantMap> CVariantArray::getMap(std::int32_t index, const P<CVariantMap>& defaultValue) const {
    auto* map = interfaceCast<CVariantMap>(at(index));
    return map ? P<CVariantMap>(map) : defaultValue;
}

String CVariantArray::toText() const {
    String text;
    bool first = true;
    for (const P<IVariant>& item : m_items) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += variantText(item.get());
    }
    return text;
}

P<IVariant> CVariantArray::clone() const {
    return newObject<CVariantArray>(*this);
}

P<IEnum> getArrayEnum(const P<IArray>& array) {
    return array ? array->createEnum() : nullptr;
}

}  // namespace vanto
