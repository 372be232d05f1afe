#pragma once
// The photosets of a Flickr account as the read-only file system "flickr": the root
// "/photosets/" lists one folder per photoset, each folder its photos as JPEG files. Only the
// query ("photosetid", "photoid") decides what a URI names.

#include "portal/PortalOAuth.h"
#include "portal/RemoteFileSystemBase.h"
#include "portal/flickr/FlickrCatalogue.h"
#include "portal/flickr/FlickrPortal.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/RemoteFileSystem.h"

namespace portal::flickr {

// The answers every Flickr folder gives; the root and the photoset folders add name, URI and
// type name.
class CFolderObject : public vanto::CObject, public vanto::IFileObject {
public:
    std::int32_t getType() override { return -1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    std::int64_t getSize() override { return 0; }
    std::int64_t getAccessTimeMicros() override { return 0; }
    std::int64_t getModifiedTimeMicros() override { return 0; }
    std::int64_t getCreatedTimeMicros() override { return 0; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0xFFFFFFFFu; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getIconUri(bool open) override;
};

class CPhotosetsFileObject : public CFolderObject {
public:
    CPhotosetsFileObject(const vanto::P<CPhotosets>& catalogue, const vanto::P<vanto::IURI>& root)
        : m_catalogue(catalogue), m_root(root) {}
    // "portal.flickr.photosets.name", "Albums".
    vanto::String getName() override;
    vanto::P<vanto::IURI> getUri() override { return m_root; }
    vanto::String getTypeName() override;

private:
    vanto::P<CPhotosets> m_catalogue;
    vanto::P<vanto::IURI> m_root;
};

class CPhotosetFileObject : public CFolderObject {
public:
    CPhotosetFileObject(const vanto::P<CPhotoset>& photoset, const vanto::String& webHost);
    vanto::String getName() override { return m_name; }
    vanto::P<vanto::IURI> getUri() override { return m_uri; }
    vanto::String getTypeName() override;
    const vanto::P<CPhotoset>& getPhotoset() const { return m_photoset; }

private:
    vanto::P<CPhotoset> m_photoset;
    vanto::P<vanto::IURI> m_uri;
    vanto::String m_name;
};

class CPhotoFileObject : public vanto::CObject, public vanto::IFilePreviewObject {
public:
    CPhotoFileObject(const vanto::P<CPhotoset>& photoset, const vanto::P<CPhoto>& photo,
                     const vanto::String& webHost);
    std::int32_t getType() override { return -1; }
    bool isFile() override { return true; }
    bool isFolder() override { return false; }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return true; }
    // The title + ".jpg"; the id when the title is empty.
    vanto::String getName() override { return m_name; }
    // Unknown (-1): the service's photo lists carry no file sizes.
    std::int64_t getSize() override { return -1; }
    std::int64_t getAccessTimeMicros() override { return m_photo->getUploaded().toMicroseconds(); }
    std::int64_t getModifiedTimeMicros() override { return m_photo->getUpdated().toMicroseconds(); }
    std::int64_t getCreatedTimeMicros() override { return m_photo->getTaken().toMicroseconds(); }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0xFFFFFFFFu; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override { return m_uri; }
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;
    // The nearest of the photo's thumbnails to size x size; null without thumbnails.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t size) override;

private:
    vanto::P<CPhotoset> m_photoset;
    vanto::P<CPhoto> m_photo;
    vanto::String m_name;
    vanto::P<vanto::IURI> m_uri;
};

// A cursor whose object view is its current item (valid after next answered true).
class CItemCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    std::int32_t getType() override { return item().getType(); }
    bool isFile() override { return item().isFile(); }
    bool isFolder() override { return item().isFolder(); }
    bool mightContainFolders() override { return item().mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return item().mightContainNonVirtualItems(); }
    vanto::String getName() override { return item().getName(); }
    std::int64_t getSize() override { return item().getSize(); }
    std::int64_t getAccessTimeMicros() override { return item().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return item().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return item().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { item().setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return item().getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { item().setAttributes(attributes); }
    vanto::P<vanto::IURI> getUri() override { return item().getUri(); }
    vanto::P<vanto::IURI> getIconUri(bool open) override { return item().getIconUri(open); }
    vanto::String getTypeName() override { return item().getTypeName(); }

protected:
    vanto::P<vanto::IFileObject> m_current;

private:
    // CError before the first successful next.
    vanto::IFileObject& item() const;
};

class CPhotosetsFileObjectCursor : public CItemCursor {
public:
    CPhotosetsFileObjectCursor(const vanto::P<CPhotosets>& catalogue, const vanto::String& webHost)
        : m_catalogue(catalogue), m_webHost(webHost) {}
    bool next() override;
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override;

private:
    std::int32_t m_index = -1;
    vanto::P<CPhotosets> m_catalogue;
    vanto::String m_webHost;
};

class CPhotosetFileObjectCursor : public CItemCursor {
public:
    CPhotosetFileObjectCursor(const vanto::P<CPhotosets>& catalogue,
                              const vanto::P<CPhotoset>& photoset, const vanto::String& webHost)
        : m_catalogue(catalogue), m_photoset(photoset), m_webHost(webHost) {}
    bool next() override;
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override { return nullptr; }

private:
    vanto::P<CPhotosets> m_catalogue;
    std::int32_t m_index = -1;
    vanto::P<CPhotoset> m_photoset;
    vanto::String m_webHost;
};

class CFileSystem : public CRemoteFileSystemBase {
public:
    explicit CFileSystem(const vanto::P<CPortal>& portal) : m_portal(portal) {}

    bool isConnected() override { return m_connected; }
    // 1 when already connected; else the login: 0, or 2 when it did not complete.
    std::int32_t connect(vanto::gui::IWindow* parent) override;

    bool isUriSupported(const vanto::IURI& uri) override;
    vanto::P<vanto::IConstEnum> getRootUris() override;
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override;
    using CRemoteFileSystemBase::createFolderContentsCursor;
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI&) override;

    // The root "flickr://<web host>/photosets/".
    vanto::P<vanto::IURI> rootUri() const;

private:
    // The catalogue of the logged-in portal; code 102 before a login.
    const vanto::P<CPhotosets>& catalogue() const;

    vanto::P<CPortal> m_portal;
    bool m_connected = false;
};

// Photo contents: "https://farm<N>." + photo host + "/<server>/<id>_<secret>_b_d.jpg", signed.
class CStreamFactory : public CStreamFactoryBaseOAuth {
public:
    explicit CStreamFactory(const vanto::P<CPortal>& portal)
        : CStreamFactoryBaseOAuth(portal), m_portal(portal) {}
    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t shareMode) override;
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t shareMode) override;

private:
    vanto::P<CPortal> m_portal;
};

}  // namespace portal::flickr
