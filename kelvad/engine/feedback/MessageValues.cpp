/*
 * Reads typed values out of an engine message by trying both spellings of a name until one yields
 * the wanted type. The integer readers all rest on messageBits, and a null property set or name
 * counts as an absent value.
 */
#include "kelvad/engine/feedback/MessageValues.h"

#include <string>

namespace {

template <class Get>
bool findValue(vorx::IProperties* values, const char* name, Get get) {
    if (values == nullptr || name == nullptr) {
        return false;
    }
    // For LASTERROR the keys are "%_LASTERROR%", then "LASTERROR". A first spelling that holds
    // another type does not end the search.
    const std::string driveSpelling = std::string("%_") + name + "%";
    return get(driveSpelling.c_str()) || get(name);
}

}  // namespace

std::optional<uint32_t> messageBits(vorx::IProperties* values, const char* name) {
    std::optional<uint32_t> found;
    findValue(values, name, [&](const char* key) {
        uint32_t unsignedValue = 0;
        int32_t signedValue = 0;
        if (values->GetUInt32(key, &unsignedValue)) {
            found = unsignedValue;
        } else if (values->GetInt32(key, &signedValue)) {
            // A stored -1 becomes 0xFFFFFFFF here, and messageInt turns it back into -1.
            found = static_cast<uint32_t>(signedValue);
        }
        return found.has_value();
    });
    return found;
}

int32_t messageInt(vorx::IProperties* values, const char* name, int32_t defaultValue) {
    const std::optional<uint32_t> bits = messageBits(values, name);
    return bits ? static_cast<int32_t>(*bits) : defaultValue;
}

uint32_t messageUInt(vorx::IProperties* values, const char* name, uint32_t defaultValue) {
    return messageBits(values, name).value_or(defaultValue);
}

std::optional<std::u16string> messageText(vorx::IProperties* values, const char* name) {
    std::optional<std::u16string> found;
    findValue(values, name, [&](const char* key) {
        vorx::IInterface* object = nullptr;
        if (!values->GetInterface(key, &object) || object == nullptr) {
            return false;
        }
        // Takes over the reference that GetInterface handed out, so it is released on every path
        // below.
        const auto held = vorx::Ref<vorx::IInterface>::adopt(object);
        const auto string = vorx::query<vorx::IString>(object, vorx::kIdString);
        if (string) {
            const char16_t* wide = string->GetWideText();
            // A string without wide text counts as found and empty; an object that is no string
            // leaves the value absent.
            found = wide != nullptr ? std::u16string(wide) : std::u16string();
        }
        return found.has_value();
    });
    return found;
}
