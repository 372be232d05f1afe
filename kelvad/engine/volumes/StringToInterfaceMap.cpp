/*
 * Keeps engine objects under the UTF-16 text of their names and hands them out through the
 * interface asked for.
 */
#include "kelvad/engine/volumes/StringToInterfaceMap.h"

namespace {
// A key without a text counts as the empty string.
std::u16string keyText(vorx::IString* key) {
    const char16_t* text = key ? key->GetWideText() : nullptr;
    return text ? std::u16string(text) : std::u16string();
}
}  // namespace

bool CStringToInterfaceMap_Impl::Set(vorx::IString* key, vorx::IInterface* value) {
    if (!key) {
        return false;
    }
    auto [it, added] = m_entries.try_emplace(keyText(key));
    // Replacing a value keeps the first key object.
    if (added) {
        it->second.key = vorx::Ref<vorx::IString>::share(key);
    }
    it->second.value = vorx::Ref<vorx::IInterface>::share(value);
    return true;
}

vorx::IInterface* CStringToInterfaceMap_Impl::Get(vorx::IString* key, int32_t id) {
    if (!key) {
        return nullptr;
    }
    const auto it = m_entries.find(keyText(key));
    if (it == m_entries.end() || !it->second.value) {
        return nullptr;
    }
    void* out = nullptr;
    // The caller owns the reference QueryInterface adds.
    return it->second.value->QueryInterface(id, &out) ? static_cast<vorx::IInterface*>(out)
                                                      : nullptr;
}
