#pragma once
// The form-upload portal "zubformupload": a portal without login or file system whose one datum
// is the endpoint of a form upload (parameter 2). Whoever runs an upload for it registers the
// portal on the HTTP client; the portal relays the transfer's progress to its listeners.

#include "portal/PortalTransfer.h"

namespace portal::zubformpost {

// The endpoint used while parameter 2 is not set (a URL); empty by default, and an empty
// endpoint is the empty URI, to which nothing can be sent.
inline constexpr const char16_t* kSettingEndpoint = u"FormUploadEndpoint";

class CZubFormPostPortal : public TPortalHTTPListener<CPortalBase> {
public:
    vanto::String getName() const override { return u"zubformupload"; }
    // Parameter 2 parsed, else the endpoint setting.
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;

protected:
    vanto::String transferName() const override { return vanto::String(u""); }
};

class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"zubformupload"; }
    // Every URI.
    bool canHandle(const vanto::IURI&) const override { return true; }
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::zubformpost
