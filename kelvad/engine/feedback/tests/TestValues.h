#pragma once
// Property bags of engine messages for the tests.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/PropertyBag.h"
#include "vorx/Properties.h"

// A value stored as a signed integer.
struct SSigned {
    int32_t value;
};

// One named value: an integer (stored unsigned, as the engine's drive layer does), a signed
// integer or a text.
struct STestValue {
    const char* name;
    std::variant<int64_t, std::u16string, SSigned> value;
};

inline vorx::Ref<vorx::IProperties> makeValues(const std::vector<STestValue>& values) {
    if (values.empty()) {
        return {};
    }
    auto bag = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    for (const STestValue& entry : values) {
        if (const auto* signedNumber = std::get_if<SSigned>(&entry.value)) {
            bag->Set(entry.name, static_cast<uintptr_t>(static_cast<uint32_t>(signedNumber->value)),
                     vorx::kPropertyInt32);
        } else if (const auto* number = std::get_if<int64_t>(&entry.value)) {
            bag->Set(entry.name, static_cast<uintptr_t>(static_cast<uint32_t>(*number)),
                     vorx::kPropertyUInt32);
        } else {
            const auto text = vorx::Ref<vorx::IString>::adopt(
                new CString_Impl(std::get<std::u16string>(entry.value).c_str(), -1));
            bag->Set(entry.name,
                     reinterpret_cast<uintptr_t>(static_cast<vorx::IInterface*>(text.get())),
                     vorx::kPropertyInterface);
        }
    }
    return bag;
}

inline std::string narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}
