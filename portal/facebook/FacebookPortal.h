#pragma once
// The social network portal "Facebook": an OAuth 2 login (implicit grant), Graph requests for
// objects, albums, photos, uploaded videos and feed pages, album creation, photo uploads, and
// the read-only file system "facebook" (FacebookFileSystem.h).

#include "curlpp/HTTPInterfaces.h"
#include "portal/PortalOAuth.h"
#include "portal/PortalTransfer.h"
#include "portal/facebook/FacebookGraph.h"
#include "vanto/core/Array.h"
#include "vanto/data/Stream.h"

namespace portal::facebook {

// Settings, empty by default: the web host with its www label and the Graph host
// (host[:port], HTTPS). While one is empty, login and requests raise code 102 and send
// nothing.
inline constexpr const char16_t* kSettingWebHost = u"FacebookWebHost";
inline constexpr const char16_t* kSettingGraphHost = u"FacebookGraphHost";

inline constexpr const char16_t* kErrorTitle = u"portal.facebook.exception";

// A feed read page by page.
class IGetPostsResult : public virtual vanto::IBase {
public:
    // The next page becomes the current one; an empty page once the feed has no more.
    virtual void fetchNext() = 0;
    virtual std::int32_t getCount() const = 0;
    virtual vanto::P<portal::IPost> getPost(std::int32_t index) const = 0;
};

class IFacebook : public virtual IPortal {
public:
    virtual vanto::String getApplicationName() = 0;
    // A null user id stands for the logged-in user, a null album id for the default album.
    virtual vanto::P<IGetPostsResult> getPosts(const vanto::String& userId) = 0;
    virtual vanto::P<vanto::IArray> getAlbumList(const vanto::String& userId) = 0;
    virtual vanto::P<portal::IAlbum> createAlbum(const vanto::String& name,
                                                 const vanto::String& ownerId) = 0;
    virtual vanto::P<portal::IPhoto> uploadPhoto(const vanto::P<vanto::IInStream>& content,
                                                 const vanto::String& fileName,
                                                 const vanto::String& message,
                                                 const vanto::String& albumId) = 0;
    virtual vanto::P<portal::IPhoto> uploadPhotoFile(const vanto::IURI& file,
                                                     const vanto::String& message,
                                                     const vanto::String& albumId) = 0;
};

class CFacebook : public TPortalHTTPListener<CPortalBaseOAuth2>, public IFacebook {
public:
    CFacebook();
    ~CFacebook() override;

    vanto::String getName() const override { return u"Facebook"; }
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100 and 101 (code 101), the optional scope 103; window 1025 x 630.
    bool login(vanto::gui::IWindow* parent) override;
    vanto::P<vanto::IFileSystem> createFileSystem() override;

    vanto::String getApplicationName() override;
    vanto::P<IGetPostsResult> getPosts(const vanto::String& userId) override;
    vanto::P<vanto::IArray> getAlbumList(const vanto::String& userId) override;
    vanto::P<portal::IAlbum> createAlbum(const vanto::String& name,
                                         const vanto::String& ownerId) override;
    vanto::P<portal::IPhoto> uploadPhoto(const vanto::P<vanto::IInStream>& content,
                                         const vanto::String& fileName,
                                         const vanto::String& message,
                                         const vanto::String& albumId) override;
    vanto::P<portal::IPhoto> uploadPhotoFile(const vanto::IURI& file, const vanto::String& message,
                                             const vanto::String& albumId) override;

    // The Graph URL of the path with the access token appended.
    vanto::String graphUrl(const vanto::String& pathAndQuery) const;
    // "?" or "&", "access_token=" and the token, escaped.
    vanto::String appendAccessToken(const vanto::String& url) const;
    // One request under the request lock: 200 gives the JSON object (null for another JSON
    // value); 400 with a Graph error logs out and raises code 4; any other status code 1.
    vanto::P<vanto::CVariantMap> executeRequest(curlpp::http::IHTTPRequest& request);
    vanto::P<vanto::CVariantMap> getJson(const vanto::String& url);
    vanto::P<vanto::CVariantMap> getObject(const vanto::String& id);
    // An HTTP download of the object's "source"; null without one.
    vanto::P<vanto::IInStream> getSourceStream(const vanto::String& id);
    // A feed page: next is the link of the page to read (empty for the first) and becomes the
    // link of the page after it, or null when there is none to follow: a next link is followed
    // only over https on the Graph host.
    vanto::P<vanto::IArray> getPostsPage(vanto::String& next, const vanto::String& userId);
    vanto::P<vanto::IArray> getPhotoList(const vanto::String& albumId);
    vanto::P<vanto::IArray> getVideoList();

protected:
    vanto::String transferName() const override { return m_uploadName; }

private:
    void requireHosts() const;
    template <class Item>
    vanto::P<vanto::IArray> listOf(const vanto::String& url, const char16_t* missing);

    vanto::String m_webHost;
    vanto::String m_graphHost;
    vanto::P<curlpp::http::IHTTPClient> m_client;
    vanto::String m_uploadName{vanto::null};
};

class CGetPostsResult : public vanto::CObject, public IGetPostsResult {
public:
    CGetPostsResult(const vanto::P<CFacebook>& portal, const vanto::String& userId)
        : m_userId(userId), m_page(vanto::CArray::create(10)), m_portal(portal) {}
    void fetchNext() override;
    std::int32_t getCount() const override { return m_page->getCount(); }
    vanto::P<portal::IPost> getPost(std::int32_t index) const override;

private:
    vanto::String m_userId;
    vanto::P<vanto::IArray> m_page;
    vanto::P<CFacebook> m_portal;
    // The link of the next page; empty before the first, null once there is none.
    vanto::String m_next{u""};
};

// "Facebook"; serves http and https addresses on the web host (the www host only).
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"Facebook"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::facebook
