#pragma once
// The video service portal "dailymotion": an OAuth 2 login (implicit grant) and the upload of
// one local video file per call, published in the account with a title and a description.
// No file system.

#include "portal/PortalOAuth.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalTransfer.h"

namespace portal::dailymotion {

// Settings, empty by default: the web and API hosts (host[:port], HTTPS) and the login's
// redirect address (a URL). While one is empty, login and upload raise code 102 and send
// nothing.
inline constexpr const char16_t* kSettingWebHost = u"DailymotionWebHost";
inline constexpr const char16_t* kSettingApiHost = u"DailymotionApiHost";
inline constexpr const char16_t* kSettingRedirectUri = u"DailymotionRedirectUri";

inline constexpr const char16_t* kErrorTitle = u"portal.dailymotion.exception";

class IDailymotion : public virtual IPortal {
public:
    // Uploads the local file and publishes it; title and description may be empty. Failures
    // raise CPortalException with the last HTTP status as code.
    virtual void upload(const vanto::IURI& file, const vanto::String& title,
                        const vanto::String& description) = 0;
};

class CDailymotion : public TPortalHTTPListener<CPortalBaseOAuth2>, public IDailymotion {
public:
    CDailymotion();
    ~CDailymotion() override;

    vanto::String getName() const override { return u"dailymotion"; }
    // The web host as a URI text.
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100 and 101 (code 101), the optional scope 103; window 1025 x 630.
    bool login(vanto::gui::IWindow* parent) override;
    // Every request carries the bearer token; progress reaches the listeners while the file
    // goes, and a listener's false aborts the upload (nothing is published).
    void upload(const vanto::IURI& file, const vanto::String& title,
                const vanto::String& description) override;

private:
    void requireHosts() const;
    vanto::P<curlpp::http::CJsonResponse> send(curlpp::http::IHTTPRequest& request);

    vanto::String m_webHost;
    vanto::String m_apiHost;
    vanto::String m_redirectUri;
    vanto::P<curlpp::http::IHTTPClient> m_client;
    std::int32_t m_lastStatus = -1;
};

// "dailymotion"; serves http and https addresses on the web host.
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"dailymotion"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::dailymotion
