#pragma once
// The photo service portal "Flickr": OAuth 1.0a login with read permission, the photo
// catalogue of the account (FlickrCatalogue.h) and its file system "flickr"
// (FlickrFileSystem.h).

#include "portal/PortalOAuth.h"

namespace portal::flickr {

// Settings (host[:port], HTTPS), empty by default: then login raises code 102 and nothing is
// sent. Photo contents come from "farm<N>." + the photo host.
inline constexpr const char16_t* kSettingWebHost = u"FlickrWebHost";
inline constexpr const char16_t* kSettingApiHost = u"FlickrApiHost";
inline constexpr const char16_t* kSettingPhotoHost = u"FlickrPhotoHost";

class CPhotosets;

class CPortal : public CPortalBaseOAuth {
public:
    CPortal();
    ~CPortal() override;

    vanto::String getName() const override { return u"Flickr"; }
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100, 101 (code 101) and 102 (code 100) are checked before anything changes;
    // a successful login starts a new, empty catalogue.
    bool login(vanto::gui::IWindow* parent) override;
    // Clears the stored tokens and the catalogue's list of photosets.
    void logout() override;
    vanto::P<vanto::IFileSystem> createFileSystem() override;

    // The catalogue of the logged-in account; null before the first login.
    const vanto::P<CPhotosets>& getPhotosets() const { return m_photosets; }
    vanto::String getApiHost() const { return m_apiHost; }
    vanto::String getPhotoHost() const { return m_photoHost; }

private:
    vanto::String m_webHost;
    vanto::String m_apiHost;
    vanto::String m_photoHost;
    vanto::P<CPhotosets> m_photosets;
};

class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"Flickr"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

inline constexpr const char16_t* kErrorTitle = u"portal.flickr.exception";

}  // namespace portal::flickr
