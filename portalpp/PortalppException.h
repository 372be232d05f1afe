#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"

namespace portalpp {

// An error the portal library reported: its message, its type as the title, its code.
class CPortalException : public vanto::CException {
public:
    CPortalException(const vanto::String& message, const vanto::String& title, std::int32_t code)
        : vanto::CException(message, title), m_code(code) {}
    std::int32_t getCode() const { return m_code; }
    vanto::P<vanto::CException> clone() const override {
        return vanto::newObject<CPortalException>(*this);
    }

private:
    std::int32_t m_code;
};

}  // namespace portalpp
