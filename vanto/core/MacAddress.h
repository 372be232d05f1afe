#pragma once

#include <array>
#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// A hardware (MAC) address: eight bytes of which the first six are used.
class CMacAddress : public CObject {
public:
    using Bytes = std::array<std::uint8_t, 8>;

    explicit CMacAddress(const Bytes& bytes) : m_bytes(bytes) {}
    // Parses "00-1A-2B-3C-4D-5E", "00:1A:2B:3C:4D:5E" or "001A2B3C4D5E" (hex digits of either
    // case). Any other form raises CException "Could not parse mac address '<text>'".
    explicit CMacAddress(const String& text);

    const Bytes& getBytes() const { return m_bytes; }

    // The six used bytes as upper-case hex pairs joined by "-".
    String toString() const override;

private:
    Bytes m_bytes{};
};

}  // namespace vanto
