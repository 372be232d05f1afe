#pragma once

#include <array>
#include <cstdint>

#include "vanto/core/GUID.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The 16 bytes of a GUID in the system's layout: data1 to data3 are numbers (printed as 8, 4
// and 4 hexadecimal digits), data4 eight bytes (printed as 4 and 12 digits).
struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    bool operator==(const GUID&) const = default;
};

class IWin32GUID : public IGUID {
public:
    virtual GUID getGUID() const = 0;
};

class CGUID : public CObject, public IWin32GUID {
public:
    explicit CGUID(const GUID& value) : m_value(value) {}

    // A new random GUID.
    static P<CGUID> create();
    // The GUID of a text as IGUIDFactory::createGUID takes it; raises CException "Error create
    // GUID" (title "OS Error") for a bad text.
    static P<CGUID> fromText(const String& text);

    String toString() const override;
    bool equals(const P<IGUID>& other) const override;
    P<IGUID> parse(const String& text) const override;
    GUID getGUID() const override { return m_value; }

private:
    GUID m_value;
};

class CGUIDFactory : public CObject, public IGUIDFactory {
public:
    P<IGUID> createGUID() override;
    P<IGUID> createGUID(const String& text) override;
};

}  // namespace vanto::win32
