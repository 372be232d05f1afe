/*
 * Declares the layers that show a Facebook account as files. Folder and media objects answer
 * questions about one item, the cursor walks a finished list of such objects, and the file system
 * creates both from an address. The stream factory opens the content behind an address. File
 * system and stream factory work on the same portal object, which does the talking to the service.
 * A caller connects first, then lists a folder and passes the addresses it finds back to open
 * items.
 */
#pragma once
// The albums, photos and uploaded videos of a Facebook account as the read-only file system
// "facebook": "photos/" lists the albums ("photos/<album>/"), an album its photos
// ("photos/<album>/<photo><extension>"); "videos/" lists the videos ("videos/<id><extension>").

#include "portal/RemoteFileSystemBase.h"
#include "portal/facebook/FacebookPortal.h"
#include "vanto/data/FilePreviewObject.h"

namespace portal::facebook {

// The answers the five object kinds share: read-only, no size, no attributes to set.
class CFacebookFileObjectBase : public vanto::CObject, public vanto::IFilePreviewObject {
public:
    std::int64_t getSize() override { return -1; }
    // Mirrors the modified time through the virtual call, so each kind answers with its own value.
    std::int64_t getAccessTimeMicros() override { return getModifiedTimeMicros(); }
    // Ignored without an error, so a caller cannot tell from the call that nothing was stored.
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 2; }
    void setAttributes(std::uint32_t) override {}
    // The answer for folders and videos; photos override it.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t) override { return nullptr; }
};

// Defaults for the folder kinds. The two top folders keep the zero times, as no item of the
// service stands behind them; albums replace them.
class CFacebookFolderObject : public CFacebookFileObjectBase {
public:
    // Goes with isFolder(): folders answer 1, media files 0.
    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    // True of an album and of the videos folder, which list only files. The photos folder
    // overrides it.
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return true; }
    std::int64_t getModifiedTimeMicros() override { return 0; }
    std::int64_t getCreatedTimeMicros() override { return 0; }
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override { return vanto::String(vanto::null); }
};

class CFacebookPhotosFileObject : public CFacebookFolderObject {
public:
    // The entries of this folder are albums, which are folders themselves.
    bool mightContainFolders() override { return true; }
    vanto::String getName() override;
    vanto::P<vanto::IURI> getUri() override;
};

class CFacebookVideosFileObject : public CFacebookFolderObject {
public:
    vanto::String getName() override;
    vanto::P<vanto::IURI> getUri() override;
};

// A folder backed by an album of the service. Name, times and id are read from m_album at each
// call and not stored here.
class CFacebookAlbumFileObject : public CFacebookFolderObject {
public:
    CFacebookAlbumFileObject(const vanto::P<CFacebook>& portal, const vanto::P<CAlbum>& album)
        : m_portal(portal), m_album(album) {}
    vanto::String getName() override { return m_album->getName(); }
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    vanto::P<vanto::IURI> getUri() override;

private:
    vanto::P<CFacebook> m_portal;
    vanto::P<CAlbum> m_album;
};

// What photos and videos have in common. Icon and type name are worked out from extension(), so a
// derived class supplies just that text together with its name, times and address.
class CFacebookMediaFileObject : public CFacebookFileObjectBase {
public:
    std::int32_t getType() override { return 0; }
    bool isFile() override { return true; }
    bool isFolder() override { return false; }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return false; }
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;

protected:
    // May be null or empty when the type is unknown; the callers in this class check for both. A
    // text that is present includes its dot, since names and addresses append it directly.
    virtual vanto::String extension() const = 0;
};

// A photo together with the album it was reached through.
class CFacebookPhotoFileObject : public CFacebookMediaFileObject {
public:
    CFacebookPhotoFileObject(const vanto::String& albumId, const vanto::P<CPhoto>& photo)
        : m_albumId(albumId), m_photo(photo) {}
    vanto::String getName() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    vanto::P<vanto::IURI> getUri() override;
    // The image nearest in area to size x size, as a JPEG thumbnail; null without images.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t size) override;

protected:
    vanto::String extension() const override { return m_photo->getImageExtension(); }

private:
    // Used only to build the address; it comes from the folder or address that was opened, not
    // from the photo.
    vanto::String m_albumId;
    vanto::P<CPhoto> m_photo;
};

// Unlike a photo it needs no album id and has no thumbnail of its own, so the base class answers
// null.
class CFacebookVideoFileObject : public CFacebookMediaFileObject {
public:
    explicit CFacebookVideoFileObject(const vanto::P<CVideo>& video) : m_video(video) {}
    vanto::String getName() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    vanto::P<vanto::IURI> getUri() override;

protected:
    vanto::String extension() const override { return m_video->getSourceExtension(); }

private:
    vanto::P<CVideo> m_video;
};

// Stands in for the current item by forwarding each getter to it. The getters are usable only
// after next() has returned true.
class CFacebookFileObjectCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    explicit CFacebookFileObjectCursor(const vanto::P<vanto::IArray>& items) : m_items(items) {}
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
    // Empty and not forwarded, so the setters do nothing even when the cursor stands on no item.
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return item().getAttributes(); }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override { return item().getUri(); }
    vanto::P<vanto::IURI> getIconUri(bool open) override { return item().getIconUri(open); }
    vanto::String getTypeName() override { return item().getTypeName(); }
    bool next() override;
    // To go deeper, a caller passes getUri() to createFolderContentsCursor of the file system.
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override { return nullptr; }

private:
    // CError off the list.
    vanto::IFileObject& item() const;

    vanto::P<vanto::IArray> m_items;
    // Starts one before the first item, so that the first next() lands on index 0.
    std::int32_t m_index = -1;
};

// Connects through the portal and maps addresses to its items. The functions that list and open do
// not look at m_connected; they go straight to the portal.
class CFacebookFileSystem : public CRemoteFileSystemBase {
public:
    explicit CFacebookFileSystem(const vanto::P<CFacebook>& portal) : m_portal(portal) {}

    bool isConnected() override { return m_connected; }
    // 1 when connected already; else the login: 0, or 2 when it did not complete.
    std::int32_t connect(vanto::gui::IWindow* parent) override;
    bool isUriSupported(const vanto::IURI& uri) override;
    // "facebook:photos/" and "facebook:videos/".
    vanto::P<vanto::IConstEnum> getRootUris() override;
    // An override hides the base class's other overloads of the same name; the using declaration
    // after it makes them visible again.
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override;
    using CRemoteFileSystemBase::createFolderContentsCursor;
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI&) override;

private:
    // The user's albums, asked for once per file system.
    const vanto::P<vanto::IArray>& albums();

    vanto::P<CFacebook> m_portal;
    // Tells only of a login made through connect(); it starts as false whatever state the portal
    // is in.
    bool m_connected = false;
    // Null until albums() is first called, so go through that function and not the member.
    vanto::P<vanto::IArray> m_albums;
};

// Opens the "source" of photos and videos; http and https addresses unsigned.
class CFacebookStreamFactory : public CStreamFactoryBaseOAuth {
public:
    explicit CFacebookStreamFactory(const vanto::P<CFacebook>& portal) : m_portal(portal) {}
    // Null for a "facebook:" address without a file name; other schemes are passed to the base
    // class.
    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t shareMode) override;
    // CError "could not create facebook stream" when there is none.
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t shareMode) override;

private:
    // Held by the factory itself, so opening a stream does not depend on the file system that
    // created it.
    vanto::P<CFacebook> m_portal;
};

// "facebook:" + path.
vanto::P<vanto::IURI> facebookUri(const vanto::String& path);

}  // namespace portal::facebook
