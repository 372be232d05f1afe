#pragma once
// The file service portal "DropBox": OAuth 1.0a login and the signed GET requests of version 1
// of the service's API, answered with JSON.

#include <map>
#include <string>
#include <vector>

#include "portal/PortalOAuth.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Variant.h"

namespace portal::dropbox {

inline constexpr const char16_t* kSettingWebHost = u"DropBoxWebHost";
inline constexpr const char16_t* kSettingApiHost = u"DropBoxApiHost";
inline constexpr const char16_t* kSettingContentHost = u"DropBoxContentHost";

// Settings "DropBoxWebHost", "DropBoxApiHost", "DropBoxContentHost" (host[:port], HTTPS),
// read when the portal is made; while any is empty, login and requests raise code 102 and send
// nothing. Requests run on the caller's thread; only the cache of file objects is locked.
class CDropBox : public CPortalBaseOAuth {
public:
    // The "dropbox" file system and its objects (DropBoxFileSystem.h).
    class CFileSystem;
    class CFileObject;
    class CRootFileObject;
    class CFileObjectCursor;

    CDropBox();

    vanto::String getName() const override { return u"DropBox"; }
    // The web host as a URI text without a scheme.
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100 and 101 (code 101 when one is missing) and 102, the callback (code 100);
    // the client's errors as code 103 (OAuth) or 1 (any other), title
    // "portal.dropbox.exception->" + the caught title.
    bool login(vanto::gui::IWindow* parent) override;
    // Nothing: the tokens stay for the next login.
    void logout() override {}
    // A new "dropbox" file system over this portal.
    vanto::P<vanto::IFileSystem> createFileSystem() override;

    // The URI signed for a GET with the extra name=value parameters.
    virtual vanto::String signGetUrl(const vanto::IURI& uri,
                                     const std::vector<vanto::String>& parameters);
    // The JSON answer of the path below the API base (content: the content base). Another
    // status than 200 raises code 102 with the service's "error" text; a 401 (the service's
    // answer for a token it no longer takes) clears the stored tokens first, any other failure
    // keeps them. A 200 answer that is no JSON raises code 1.
    vanto::P<vanto::IVariant> request(const vanto::String& path,
                                      const std::vector<vanto::String>& parameters, bool content);
    vanto::P<vanto::IURI> buildApiUri(const vanto::String& path, bool content) const;
    vanto::P<vanto::IFileObject> findCachedFileObject(const vanto::IURI& uri) const;
    void cacheFileObject(const vanto::P<vanto::IFileObject>& object);
    // The content of a "dropbox" URI as a download stream; the item must exist.
    vanto::P<vanto::IInStream> createFileInStream(const vanto::IURI& uri);

private:
    // CPortalException code 102 unless all three hosts are set.
    void requireHosts() const;
    vanto::String signedUrl(const vanto::String& url, const std::vector<vanto::String>& parameters);

    vanto::String m_webHost;
    vanto::String m_apiHost;
    vanto::String m_contentHost;
    vanto::P<vanto::IURI> m_apiBase;
    vanto::P<vanto::IURI> m_contentBase;
    std::map<std::u16string, vanto::P<vanto::IFileObject>> m_cache;
    vanto::P<vanto::IMutex> m_cacheLock;
};

// "DropBox"; serves http and https addresses on the web host.
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"DropBox"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

// "(", ")" and "," of an API address escaped, as the service signs them.
vanto::String escapeApiPunctuation(const vanto::String& url);

}  // namespace portal::dropbox
