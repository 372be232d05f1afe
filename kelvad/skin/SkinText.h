#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "vanto/core/String.h"

// A framework text holding its own copy of the UTF-16 text.
inline vanto::String textOf(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// Decimal digits of a number as UTF-16 text.
inline std::u16string decimalText(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Whether two narrow texts are equal ignoring the case of ASCII letters.
inline bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
