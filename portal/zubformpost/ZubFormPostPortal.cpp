#include "portal/zubformpost/ZubFormPostPortal.h"

#include "portal/PortalSettings.h"
#include "vanto/core/URI.h"

namespace portal::zubformpost {

vanto::P<vanto::IURI> CZubFormPostPortal::getUri() const {
    const vanto::String endpoint = getParam(kParamUploadTarget, vanto::String(vanto::null));
    return vanto::newObject<vanto::CURI>(endpoint.isNull() ? readPortalSetting(kSettingEndpoint)
                                                           : endpoint);
}

vanto::P<vanto::IGUID> CZubFormPostPortal::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{4E8B2C17-6A3D-4F90-9C51-D7E0A2B836F4}"));
    return id;
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CZubFormPostPortal>();
}

}  // namespace portal::zubformpost
