#pragma once
// The photo service portal "Picasa": Google's OAuth 2 login (implicit grant), the user's albums
// and photos from JSON feeds, album creation and photo uploads as Atom posts, and the
// read-only file system "picasa" (PicasaFileSystem.h).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "curl/HttpInStream.h"
#include "portal/PortalOAuth.h"
#include "portal/PortalTransfer.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Variant.h"
#include "vanto/data/XmlDocument.h"

namespace portal::picasa {

// Settings, empty by default: the data API host (host[:port], HTTPS) and the public web host
// (the portal's URI, served with or without "www."); Google's accounts host is the shared
// kSettingGoogleAccountsHost. While one is empty, login and requests raise code 102 and send
// nothing.
inline constexpr const char16_t* kSettingServiceHost = u"PicasaServiceHost";
inline constexpr const char16_t* kSettingWebHost = u"PicasaWebHost";

inline constexpr const char16_t* kErrorTitle = u"portal.picasa.exception";

class IAlbum : public portal::IAlbum {
public:
    virtual vanto::P<vanto::IURI> getUri() const = 0;
};

class IPhoto : public portal::IPhoto {};

class CAlbum : public vanto::CObject, public IAlbum {
public:
    CAlbum(const vanto::String& id, const vanto::String& name, const vanto::IURI& uri,
           std::int64_t created, std::int64_t modified)
        : m_id(id), m_name(name), m_uri(uri.clone()), m_modified(modified), m_created(created) {}
    vanto::String getId() const override { return m_id; }
    vanto::String getName() const override { return m_name; }
    std::int64_t getModifiedTime() const override { return m_modified; }
    std::int64_t getCreatedTime() const override { return m_created; }
    vanto::P<vanto::IURI> getUri() const override { return m_uri; }

private:
    const vanto::String m_id;
    const vanto::String m_name;
    const vanto::P<vanto::IURI> m_uri;
    const std::int64_t m_modified;
    const std::int64_t m_created;
};

class CPhoto : public vanto::CObject, public IPhoto {
public:
    CPhoto(const vanto::String& id, const vanto::String& name, std::int64_t created,
           std::int64_t modified)
        : m_id(id), m_name(name), m_modified(modified), m_created(created) {}
    vanto::String getId() const override { return m_id; }
    vanto::String getName() const override { return m_name; }
    std::int64_t getModifiedTime() const override { return m_modified; }
    std::int64_t getCreatedTime() const override { return m_created; }

private:
    const vanto::String m_id;
    const vanto::String m_name;
    const std::int64_t m_modified;
    const std::int64_t m_created;
};

class IPicasa : public virtual IPortal {
public:
    virtual vanto::P<portal::IAlbum> createAlbum(const vanto::String& title,
                                                 const vanto::String& summary) = 0;
    // A new list of portal::IAlbum.
    virtual vanto::P<vanto::IArray> getAlbums() = 0;
    // The stream is read as it goes, never held whole.
    virtual vanto::P<portal::IPhoto> uploadPhoto(const vanto::P<vanto::IInStream>& photo,
                                                 const vanto::String& fileName,
                                                 const vanto::String& title,
                                                 const vanto::String& summary,
                                                 const vanto::String& albumId) = 0;
    virtual vanto::P<portal::IPhoto> uploadPhotoFile(const vanto::IURI& file,
                                                     const vanto::String& title,
                                                     const vanto::String& summary,
                                                     const vanto::String& albumId) = 0;
};

// A "picasa" URI's album and photo ids: the path "/album/<album>/" names an album,
// "/album/<album>/<any>/<photo>/..." a photo. Empty ids when the path names neither.
struct PicasaIds {
    vanto::String albumId;
    vanto::String photoId;
    bool valid = false;
};
PicasaIds parsePicasaUri(const vanto::IURI& uri);

class CPicasa : public TPortalHTTPListener<CPortalBaseOAuth2>, public IPicasa {
public:
    class CFileSystem;
    class CFileObject;
    class CFileObjectCursor;
    class CFileInStream : public curl::CHttpInStream {
    public:
        using curl::CHttpInStream::CHttpInStream;
    };

    CPicasa();
    ~CPicasa() override;

    vanto::String getName() const override { return u"Picasa"; }
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    // Parameters 100, 101 (code 101) and 102 (code 100); window 920 x 665.
    bool login(vanto::gui::IWindow* parent) override;
    vanto::P<vanto::IFileSystem> createFileSystem() override;

    vanto::P<portal::IAlbum> createAlbum(const vanto::String& title,
                                         const vanto::String& summary) override;
    vanto::P<vanto::IArray> getAlbums() override;
    vanto::P<portal::IPhoto> uploadPhoto(const vanto::P<vanto::IInStream>& photo,
                                         const vanto::String& fileName, const vanto::String& title,
                                         const vanto::String& summary,
                                         const vanto::String& albumId) override;
    vanto::P<portal::IPhoto> uploadPhotoFile(const vanto::IURI& file, const vanto::String& title,
                                             const vanto::String& summary,
                                             const vanto::String& albumId) override;

    // The JSON answer of the path below the data feed, with the parameters and "alt=json"; the
    // token goes escaped. Another status than 200 raises code 102; a 401 (a refused login)
    // also clears the stored tokens.
    vanto::P<vanto::IVariant> feedRequest(const std::string& path,
                                          const std::vector<std::string>& parameters);
    // The answer of an Atom post (200 or 201); other statuses raise code 1 with the body, a 401
    // also clears the stored tokens.
    vanto::P<vanto::CXmlDocument> atomPost(curlpp::http::IHTTPRequest& request);
    // The content of a photo or video URI; null when it names no photo or has no content.
    vanto::P<vanto::IInStream> createContentStream(const vanto::IURI& uri);

    vanto::P<vanto::IFileObject> findCached(const vanto::String& uri) const;
    void cache(const vanto::P<vanto::IFileObject>& object);

protected:
    vanto::String transferName() const override { return m_uploadName; }

private:
    void requireHosts() const;
    // The data feed's URL of the path, with the escaped token as first parameter.
    std::string feedUrl(const std::string& path) const;
    vanto::String token() const;
    void refuseLogin();

    vanto::String m_accountsHost;
    vanto::String m_serviceHost;
    vanto::String m_webHost;
    vanto::P<curlpp::http::IHTTPClient> m_client;
    vanto::String m_uploadName{vanto::null};
    std::map<std::u16string, vanto::P<vanto::IFileObject>> m_cache;
    vanto::P<vanto::IMutex> m_cacheLock;
};

// "Picasa"; serves http and https addresses on the web host, with or without "www.".
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"Picasa"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::picasa
