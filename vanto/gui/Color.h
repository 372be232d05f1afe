#pragma once

#include <cstdint>

#include "vanto/core/String.h"

namespace vanto {

// A colour as the 32-bit value 0x00BBGGRR: red in the lowest byte, then green and blue, the
// top byte 0. A plain value; any thread.
class CColor {
public:
    constexpr CColor() = default;
    constexpr CColor(std::uint32_t value) : m_value(value) {}

    static constexpr CColor fromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return CColor(std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16);
    }

    constexpr std::uint32_t getValue() const { return m_value; }
    constexpr operator std::uint32_t() const { return m_value; }
    constexpr std::uint8_t getRed() const { return static_cast<std::uint8_t>(m_value); }
    constexpr std::uint8_t getGreen() const { return static_cast<std::uint8_t>(m_value >> 8); }
    constexpr std::uint8_t getBlue() const { return static_cast<std::uint8_t>(m_value >> 16); }

    constexpr bool operator==(const CColor&) const = default;

    // The colour of a text "#RRGGBB" (exactly seven characters, six hexadecimal digits).
    // Raises CParseError (key "vanto.CColor.parseError") for any other text.
    static std::uint32_t parse(const String& text);

private:
    std::uint32_t m_value = 0;
};

}  // namespace vanto
