#pragma once
// The portals that log in through OAuth 1.0a or OAuth 2, their bases, and the stream factory
// that opens their web content.

#include "oauth/OAuth.h"
#include "oauth/OAuthException.h"
#include "oauth2/OAuth2.h"
#include "oauth2/OAuthException.h"
#include "portal/PortalBase.h"
#include "portal/PortalException.h"
#include "vanto/data/StreamFactoryBase.h"

namespace portal {

class IPortalOAuth : public virtual IPortal {
public:
    // The OAuth 1.0a client; null before the first login.
    virtual vanto::P<oauth::COAuth> getOAuth() const = 0;
};

class IPortalOAuth2 : public virtual IPortal {
public:
    // The OAuth 2 client; null before the first login.
    virtual vanto::P<oauth2::COAuth2> getOAuth2() const = 0;
};

// The provider's login copies the client id and secret (parameters 100, 101) and sets the
// client it made; logout clears the client's tokens and keeps the client.
template <class Interface, class Client>
class TPortalBaseOAuth : public CPortalBase, public Interface {
public:
    void logout() override {
        if (m_client) {
            m_client->logout();
        }
    }

protected:
    const vanto::P<Client>& client() const { return m_client; }

    // Parameters 100 and 101 into the client id and secret: CPortalException code 101
    // "Invalid client id or secret" when either was never set (an empty one passes).
    void readClientParameters() {
        m_clientId = this->getParam(kParamClientId, vanto::String(vanto::null));
        m_clientSecret = this->getParam(kParamClientSecret, vanto::String(vanto::null));
        if (m_clientId.isNull() || m_clientSecret.isNull()) {
            throw CPortalException(CPortalException::kClientMissing, vanto::P<vanto::IBase>(this),
                                   vanto::String(u"Invalid client id or secret"),
                                   portalErrorTitle(this->getName()));
        }
    }
    // readClientParameters, then the callback, parameter 102: code 100 "Callback URL is
    // missing" when it was never set.
    vanto::String readLoginParameters() {
        readClientParameters();
        const vanto::String callback =
            this->getParam(kParamRedirectUri, vanto::String(vanto::null));
        if (callback.isNull()) {
            throw CPortalException(
                CPortalException::kLoginParameterMissing, vanto::P<vanto::IBase>(this),
                vanto::String(u"Callback URL is missing"), portalErrorTitle(this->getName()));
        }
        return callback;
    }
    // The login's answer; the OAuth clients' errors become code 103, other framework errors
    // code 1, titled "portal." + lowered name + ".exception->" + the caught title lowered.
    template <class Login>
    bool runLogin(Login&& login) {
        try {
            return login();
        } catch (const CPortalException&) {
            throw;
        } catch (const oauth2::COAuthException& error) {
            throw CPortalException(CPortalException::kOAuthFailed, error.getMessage(),
                                   portalErrorTitle(this->getName(), &error));
        } catch (const oauth::COAuthException& error) {
            throw CPortalException(CPortalException::kOAuthFailed, error.getMessage(),
                                   portalErrorTitle(this->getName(), &error));
        } catch (const vanto::CException& error) {
            throw CPortalException(CPortalException::kOther, error.getMessage(),
                                   portalErrorTitle(this->getName(), &error));
        }
    }
    void setClient(const vanto::P<Client>& client) { m_client = client; }

    vanto::String m_clientId{u""};
    vanto::String m_clientSecret{u""};

private:
    vanto::P<Client> m_client;
};

class CPortalBaseOAuth : public TPortalBaseOAuth<IPortalOAuth, oauth::COAuth> {
public:
    vanto::P<oauth::COAuth> getOAuth() const override { return client(); }
};

class CPortalBaseOAuth2 : public TPortalBaseOAuth<IPortalOAuth2, oauth2::COAuth2> {
public:
    vanto::P<oauth2::COAuth2> getOAuth2() const override { return client(); }
};

// Opens "http" and "https" content as download streams: signed with the portal's OAuth 1.0a
// client when made with a portal, unchanged without. Other schemes: tryCreateInStream answers
// null, createInStream raises "Unknown Uri Scheme: " + the scheme; the other stream kinds are
// never made.
class CStreamFactoryBaseOAuth : public vanto::CStreamFactoryBase {
public:
    CStreamFactoryBaseOAuth() = default;
    explicit CStreamFactoryBaseOAuth(const vanto::P<IPortalOAuth>& portal) : m_portal(portal) {}

    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t shareMode) override;
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t shareMode) override;
    vanto::P<vanto::IResetableInStream> tryCreateResetableInStream(const vanto::IURI&,
                                                                   std::int32_t) override {
        return nullptr;
    }
    vanto::P<vanto::ISeekableInStream> tryCreateSeekableInStream(const vanto::IURI&,
                                                                 std::int32_t) override {
        return nullptr;
    }
    vanto::P<vanto::IOutStream> tryCreateOutStream(const vanto::IURI&, std::int32_t, std::int32_t,
                                                   bool) override {
        return nullptr;
    }
    vanto::P<vanto::IResetableOutStream> tryCreateResetableOutStream(const vanto::IURI&,
                                                                     std::int32_t, std::int32_t,
                                                                     bool) override {
        return nullptr;
    }
    vanto::P<vanto::ISeekableOutStream> tryCreateSeekableOutStream(const vanto::IURI&, std::int32_t,
                                                                   std::int32_t, bool) override {
        return nullptr;
    }
    vanto::P<vanto::IIOStream> tryCreateIOStream(const vanto::IURI&, std::int32_t, std::int32_t,
                                                 bool) override {
        return nullptr;
    }
    vanto::P<vanto::IResetableIOStream> tryCreateResetableIOStream(const vanto::IURI&, std::int32_t,
                                                                   std::int32_t, bool) override {
        return nullptr;
    }
    vanto::P<vanto::ISeekableIOStream> tryCreateSeekableIOStream(const vanto::IURI&, std::int32_t,
                                                                 std::int32_t, bool) override {
        return nullptr;
    }

private:
    vanto::P<IPortalOAuth> m_portal;
};

}  // namespace portal
