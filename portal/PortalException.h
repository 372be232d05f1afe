#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"

namespace portal {

// The errors of the portals. Codes: 1 another framework error caught during a portal
// operation, 2 no provider of the name, 4 the service refused a request or answered
// incompletely, 100 a login parameter (callback or redirect URI) is missing, 101 the client
// id or secret is missing, 102 a service request failed or returned incomplete data, 103 the
// OAuth client failed. Titles: "portal.exception" (the manager's) or "portal." + the portal's
// lowered name + ".exception", with "->" and the caught error's lowered title after it for a
// rewrapped error. The context is the object that raised the error; it may be null.
class CPortalException : public vanto::CException {
public:
    static constexpr std::int32_t kOther = 1;
    static constexpr std::int32_t kNoProvider = 2;
    static constexpr std::int32_t kRefused = 4;
    static constexpr std::int32_t kLoginParameterMissing = 100;
    static constexpr std::int32_t kClientMissing = 101;
    static constexpr std::int32_t kRequestFailed = 102;
    static constexpr std::int32_t kOAuthFailed = 103;

    CPortalException(std::int32_t code, const vanto::String& message, const vanto::String& title);
    CPortalException(std::int32_t code, const vanto::P<vanto::IBase>& context,
                     const vanto::String& message, const vanto::String& title);

    std::int32_t getCode() const { return m_code; }
    vanto::P<vanto::IBase> getContext() const { return m_context; }
    // A new CPortalException with the same message, title, code and context.
    vanto::P<vanto::CException> clone() const override;

private:
    std::int32_t m_code;
    vanto::P<vanto::IBase> m_context;
};

// The title of a portal's own error: "portal." + lowered name + ".exception", and for an error
// rewrapped from a caught one "->" + its lowered title.
vanto::String portalErrorTitle(const vanto::String& portalName,
                               const vanto::CException* cause = nullptr);

}  // namespace portal
