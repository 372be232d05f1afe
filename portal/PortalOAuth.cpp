#include "portal/PortalOAuth.h"

#include "curl/HttpInStream.h"
#include "vanto/core/Exception.h"

namespace portal {

namespace {

bool isWebScheme(const vanto::IURI& uri) {
    const vanto::String scheme = uri.getScheme().toLowerCase();
    return scheme == vanto::String(u"http") || scheme == vanto::String(u"https");
}

}  // namespace

vanto::P<vanto::IInStream> CStreamFactoryBaseOAuth::tryCreateInStream(const vanto::IURI& uri,
                                                                      std::int32_t shareMode) {
    return isWebScheme(uri) ? createInStream(uri, shareMode) : nullptr;
}

vanto::P<vanto::IInStream> CStreamFactoryBaseOAuth::createInStream(const vanto::IURI& uri,
                                                                   std::int32_t) {
    if (!isWebScheme(uri)) {
        throw vanto::CException(vanto::String(u"Unknown Uri Scheme: ") + uri.getScheme(),
                                vanto::String(vanto::null));
    }
    vanto::String url = uri.toString();
    if (m_portal) {
        if (const vanto::P<oauth::COAuth> client = m_portal->getOAuth()) {
            url = client->signURI(uri, vanto::String(u"GET"));
        }
    }
    return vanto::newObject<curl::CHttpInStream>(url);
}

}  // namespace portal
