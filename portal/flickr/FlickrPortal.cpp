#include "portal/flickr/FlickrPortal.h"

#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "portal/flickr/FlickrCatalogue.h"
#include "portal/flickr/FlickrFileSystem.h"

namespace portal::flickr {

namespace {

vanto::CURI https(const vanto::String& host, const char16_t* path) {
    return vanto::CURI(vanto::String(u"https://") + host + path);
}

}  // namespace

CPortal::CPortal()
    : m_webHost(readPortalSetting(kSettingWebHost)),
      m_apiHost(readPortalSetting(kSettingApiHost)),
      m_photoHost(readPortalSetting(kSettingPhotoHost)) {
    setParam(kParamConnectTextKey, u"portal.flickr.filesystem.connect");
}

CPortal::~CPortal() {
    if (m_photosets) {
        m_photosets->detachPortal();
    }
}

vanto::P<vanto::IURI> CPortal::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CPortal::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{9D2E6B41-3C7F-4A85-B0D9-5E18F2A7C364}"));
    return id;
}

bool CPortal::login(vanto::gui::IWindow* parent) {
    const vanto::CURI callbackUri(readLoginParameters());
    if (m_webHost.isEmpty() || m_apiHost.isEmpty() || m_photoHost.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                               vanto::String(u"No Flickr host is set."), kErrorTitle);
    }
    return runLogin([&] {
        const auto client = vanto::newObject<oauth::COAuth>(
            https(m_webHost, u"/"), https(m_webHost, u"/services/oauth/request_token"),
            https(m_webHost, u"/services/oauth/authorize?perms=read"),
            https(m_webHost, u"/services/oauth/access_token"), &callbackUri, m_clientId,
            m_clientSecret, getId()->toString(), parent);
        setClient(client);
        client->setLoginWindowSize(640, 720);
        if (!client->login()) {
            return false;
        }
        if (m_photosets) {
            m_photosets->detachPortal();
        }
        m_photosets = vanto::newObject<CPhotosets>(*this);
        return true;
    });
}

void CPortal::logout() {
    if (client()) {
        client()->logout();
    }
    if (m_photosets) {
        m_photosets->clear();
    }
}

vanto::P<vanto::IFileSystem> CPortal::createFileSystem() {
    return vanto::newObject<CFileSystem>(vanto::P<CPortal>(this));
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    return isServiceUri(uri, readPortalSetting(kSettingWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CPortal>();
}

}  // namespace portal::flickr
