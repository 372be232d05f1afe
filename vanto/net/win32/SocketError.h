#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"

namespace vanto::net::win32 {

// A socket or host-lookup error with its Windows Sockets code (10061 for a refused connection,
// 11001 for an unknown host, ...). The text is localized by the code's key word
// ("vanto.net.win32.CSocketError." + "ConnectionRefused", ...), with %CODE% filled in; codes
// without a text of their own take the general one. Copies carry the code.
class CSocketError : public CError {
public:
    explicit CSocketError(std::int32_t code);
    std::int32_t getCode() const { return m_code; }

private:
    std::int32_t m_code;
};

// The Windows Sockets code of a system error number (ECONNREFUSED -> 10061, ...); numbers
// without one give 0x20000000 + the number, as the system layer does.
std::int32_t socketErrorCodeOf(int error);
// The code of a failed getaddrinfo (EAI_NONAME -> 11001, EAI_AGAIN -> 11002, ...).
std::int32_t lookupErrorCodeOf(int result, int error);

}  // namespace vanto::net::win32
