#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// A four-part version number, the most significant part first (for a file or system
// version: major, minor, a third number, build). Versions order part by part as signed
// numbers.
class CVersion : public CObject {
public:
    // 0.0.0.0
    CVersion() = default;
    CVersion(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t fourth);
    CVersion(const CVersion& other) = default;
    // Parses a text of up to four dot-separated decimal numbers; missing parts are 0, so
    // "5.2" is 5.2.0.0. A dot at the very end adds no part. An empty part, a part that is no
    // 32-bit decimal number, or a fifth part raises CParseError.
    explicit CVersion(const String& text);
    // As above, but a text that does not parse gives a copy of the fallback's numbers.
    CVersion(const String& text, const CVersion& fallback);
    CVersion& operator=(const CVersion& other) = default;

    // A part by index, 0 the most significant.
    std::int32_t getNumber(std::int32_t index) const { return m_numbers.at(index); }

    // "%d.%d.%d.%d"
    String toString() const override;

    // Negative, 0 or positive as this version orders before, with or after the other.
    std::int32_t compare(const CVersion& other) const;
    std::strong_ordering operator<=>(const CVersion& other) const {
        return m_numbers <=> other.m_numbers;
    }
    bool operator==(const CVersion& other) const { return m_numbers == other.m_numbers; }

private:
    void parse(const String& text);

    std::array<std::int32_t, 4> m_numbers{};
};

// The version of the operating system, with its display text. The text takes no part in
// toString or the order.
class COSVersionInfo : public CVersion {
public:
    COSVersionInfo(const String& displayText, std::int32_t major, std::int32_t minor,
                   std::int32_t third, std::int32_t build);

    String getDisplayText() const { return m_displayText; }

private:
    String m_displayText;
};

}  // namespace vanto
