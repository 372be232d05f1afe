#pragma once
// The video service portal "Youtube": Google's OAuth 2 login (implicit grant) and the
// resumable upload of one local video: a JSON POST announces it, a PUT to the address the
// answer names sends the file as it is read. No file system.

#include <vector>

#include "portal/PortalOAuth.h"
#include "portal/PortalTransfer.h"

namespace portal::youtube {

// Settings, empty by default: the API host that takes uploads and YouTube's web host with its
// www label (host[:port], HTTPS), and the login's redirect address (a URL); Google's accounts
// host is the shared kSettingGoogleAccountsHost. While one is empty, login and upload raise
// code 102 and send nothing.
inline constexpr const char16_t* kSettingApiHost = u"YoutubeApiHost";
inline constexpr const char16_t* kSettingWebHost = u"YoutubeWebHost";
inline constexpr const char16_t* kSettingRedirectUri = u"YoutubeRedirectUri";

inline constexpr const char16_t* kErrorTitle = u"portal.youtube.exception";

class IVideo : public virtual vanto::IBase {
public:
    // The video's watch page.
    virtual vanto::P<vanto::IURI> getUri() const = 0;
};

class CVideo : public vanto::CObject, public IVideo {
public:
    explicit CVideo(const vanto::IURI& uri) : m_uri(uri.clone()) {}
    vanto::P<vanto::IURI> getUri() const override { return m_uri; }

private:
    const vanto::P<vanto::IURI> m_uri;
};

class IYoutube : public virtual IPortal {
public:
    // Uploads the local file as a public video; null when the service names no id. Failures
    // raise CPortalException with the HTTP status as code.
    virtual vanto::P<IVideo> uploadVideo(const vanto::IURI& file, const vanto::String& title,
                                         const vanto::String& description,
                                         const std::vector<vanto::String>& tags) = 0;
};

class CYoutube : public TPortalHTTPListener<CPortalBaseOAuth2>, public IYoutube {
public:
    CYoutube();
    ~CYoutube() override;

    vanto::String getName() const override { return u"Youtube"; }
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100 and 101 (code 101), the optional scope 103; window 1025 x 630.
    bool login(vanto::gui::IWindow* parent) override;
    // Both requests carry the bearer token. The file goes only to an https address on the API
    // host: another "Location" fails the upload (code 102, naming it) and nothing goes there.
    // Progress reaches the listeners during the PUT; a listener's false aborts it.
    vanto::P<IVideo> uploadVideo(const vanto::IURI& file, const vanto::String& title,
                                 const vanto::String& description,
                                 const std::vector<vanto::String>& tags) override;

private:
    void requireHosts() const;

    vanto::String m_accountsHost;
    vanto::String m_apiHost;
    vanto::String m_webHost;
    vanto::String m_redirectUri;
    vanto::P<curlpp::http::IHTTPClient> m_client;
};

// "youtube"; serves http and https addresses on the web host (the www host only).
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"youtube"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::youtube
