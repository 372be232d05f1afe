#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"
#include "vanto/data/VariantContainers.h"

namespace vanto::testing {

// A variant tree as plain tokens, separated by single blanks, independent of JSON:
//   { n  key value ...   a map of n entries in key order (key: hex UTF-16 units, "-" if empty)
//   [ n  value ...       an array of n elements
//   s HEX                a string as its UTF-16 units, four hex digits each ("-" if empty)
//   i DEC                an integer (any kind: 32-bit, 64-bit, unsigned)
//   d HEX                a double as the 16 hex digits of its bits
//   t  f                 true, false
//   n                    null (also a missing value)
//   ?                    an object of no variant kind
// The same form is written by the Python side of the corpus tests.
inline std::string hexUnits(const String& text) {
    const std::u16string units = text.toStdU16String();
    if (units.empty()) {
        return "-";
    }
    std::string hex;
    char digits[8];
    for (const char16_t unit : units) {
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

inline std::string hexBits(double value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return digits;
}

// jsonView: describe the tree as it reads back from JSON: doubles without a JSON form
// (NaN, infinities) become null, and objects of no kind too.
inline void describe(const IVariant* value, std::string& out, bool jsonView = false) {
    if (!out.empty()) {
        out += ' ';
    }
    if (!value) {
        out += 'n';
    } else if (const auto* map = interfaceCast<CVariantMap>(value)) {
        out += "{ " + std::to_string(map->getCount());
        map->forEach([&](const String& key, const IVariant* item) {
            out += ' ';
            out += hexUnits(key);
            describe(item, out, jsonView);
        });
    } else if (const auto* array = interfaceCast<CVariantArray>(value)) {
        out += "[ " + std::to_string(array->getCount());
        for (std::int32_t i = 0; i < array->getCount(); ++i) {
            describe(array->at(i), out, jsonView);
        }
    } else if (const auto* text = interfaceCast<CVariantString>(value)) {
        out += "s " + hexUnits(text->getValue());
    } else if (const auto* int32 = interfaceCast<CVariantInt32>(value)) {
        out += "i " + std::to_string(int32->getValue());
    } else if (const auto* int64 = interfaceCast<CVariantInt64>(value)) {
        out += "i " + std::to_string(int64->getValue());
    } else if (const auto* uint64 = interfaceCast<CVariantUInt64>(value)) {
        out += "i " + std::to_string(uint64->getValue());
    } else if (const auto* flag = interfaceCast<CVariantBoolean>(value)) {
        out += flag->getValue() ? 't' : 'f';
    } else if (const auto* number = interfaceCast<CVariantDouble>(value)) {
        if (jsonView && !std::isfinite(number->getValue())) {
            out += 'n';
        } else {
            out += "d " + hexBits(number->getValue());
        }
    } else if (interfaceCast<CVariantNull>(value)) {
        out += 'n';
    } else {
        out += jsonView ? 'n' : '?';
    }
}

inline std::string describe(const IVariant* value, bool jsonView = false) {
    std::string out;
    describe(value, out, jsonView);
    return out;
}

template <class T>
std::string describe(const P<T>& value, bool jsonView = false) {
    return describe(static_cast<const IVariant*>(value.get()), jsonView);
}

}  // namespace vanto::testing
