#include "portal/PortalException.h"

namespace portal {

CPortalException::CPortalException(std::int32_t code, const vanto::String& message,
                                   const vanto::String& title)
    : CPortalException(code, nullptr, message, title) {}

CPortalException::CPortalException(std::int32_t code, const vanto::P<vanto::IBase>& context,
                                   const vanto::String& message, const vanto::String& title)
    : vanto::CException(message, title), m_code(code), m_context(context) {}

vanto::P<vanto::CException> CPortalException::clone() const {
    return vanto::newObject<CPortalException>(*this);
}

vanto::String portalErrorTitle(const vanto::String& portalName, const vanto::CException* cause) {
    vanto::String title = vanto::String(u"portal.") + portalName.toLowerCase() + u".exception";
    if (cause != nullptr) {
        title += u"->";
        title += cause->getTitle().toLowerCase();
    }
    return title;
}

}  // namespace portal
