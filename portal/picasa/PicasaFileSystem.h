#pragma once
// The albums and photos of a Picasa account as the read-only file system "picasa": the root
// "/" lists the albums ("/album/<id>/"), an album its photos and videos
// ("/album/<id>/photo/<photo id>/<name>"). Every listing is one feed request; the portal's
// cache keeps the objects it yields.

#include <vector>

#include "portal/RemoteFileSystemBase.h"
#include "portal/picasa/PicasaPortal.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/Thumbnail.h"
#include "vanto/data/VariantContainers.h"

namespace portal::picasa {

// "picasa:/".
vanto::P<vanto::IURI> picasaRootUri();

class CPicasa::CFileObject : public vanto::CObject, public vanto::IFilePreviewObject {
public:
    // From a JSON entry of a feed: kind 0 an album below the parent, 1 a photo. Raises the
    // parse error of a time stamp or size that is no number.
    CFileObject(const vanto::P<CPicasa>& portal, const vanto::IURI& parent,
                const vanto::CVariantMap& entry, std::int32_t kind);

    std::int32_t getType() override { return m_photo ? 0 : 1; }
    bool isFile() override { return m_photo; }
    bool isFolder() override { return !m_photo; }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return false; }
    vanto::String getName() override { return m_name; }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return m_time; }
    std::int64_t getModifiedTimeMicros() override { return m_time; }
    std::int64_t getCreatedTimeMicros() override { return m_time; }
    void setCreatedTimeMicros(std::int64_t) override {}
    // No bit set: albums and photos carry no attributes.
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override { return m_uri; }
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;
    // The thumbnail nearest to size x size; null without thumbnails.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t size) override;

private:
    vanto::P<CPicasa> m_portal;
    vanto::P<vanto::IURI> m_uri;
    vanto::String m_name;
    std::int64_t m_size = 0;
    std::int64_t m_time = 0;
    bool m_photo = false;
    std::vector<vanto::P<vanto::CThumbnail>> m_thumbnails;
};

using PicasaItems = std::vector<vanto::P<CPicasa::CFileObject>>;

// A cursor of its own over a list that may be shared; the object view is the current item.
class CPicasa::CFileObjectCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    CFileObjectCursor(const vanto::P<CPicasa>& portal, const vanto::IURI& folder,
                      std::shared_ptr<const PicasaItems> items)
        : m_items(std::move(items)), m_portal(portal), m_folder(folder.clone()) {}

    std::int32_t getType() override { return item().getType(); }
    bool isFile() override { return item().isFile(); }
    bool isFolder() override { return item().isFolder(); }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return false; }
    vanto::String getName() override { return item().getName(); }
    std::int64_t getSize() override { return item().getSize(); }
    std::int64_t getAccessTimeMicros() override { return item().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return item().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return item().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return item().getAttributes(); }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override { return item().getUri(); }
    vanto::P<vanto::IURI> getIconUri(bool open) override { return item().getIconUri(open); }
    vanto::String getTypeName() override { return item().getTypeName(); }
    bool next() override;
    // An album item's photo feed, as the folder cursor of its URI lists it; null for a photo.
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override;

private:
    // CError off the list (before the first next, after the last).
    CFileObject& item() const;

    std::shared_ptr<const PicasaItems> m_items;
    vanto::P<CPicasa> m_portal;
    vanto::P<vanto::IURI> m_folder;
    std::int32_t m_index = -1;
};

class CPicasa::CFileSystem : public CRemoteFileSystemBase {
public:
    explicit CFileSystem(const vanto::P<CPicasa>& portal) : m_portal(portal) {}

    bool isConnected() override { return m_connected; }
    // The login (2 when it did not complete), then the album list: 0.
    std::int32_t connect(vanto::gui::IWindow* parent) override;
    bool isUriSupported(const vanto::IURI& uri) override;
    vanto::P<vanto::IConstEnum> getRootUris() override;
    // The root lists the albums (asked once per file system; every caller gets a cursor of its
    // own), an album its photos (asked every time); null for other paths.
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override;
    using CRemoteFileSystemBase::createFolderContentsCursor;
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI&) override;

    // The items of a feed answer's entries, each cached in the portal.
    static std::shared_ptr<const PicasaItems> itemsOf(const vanto::P<CPicasa>& portal,
                                                      const vanto::IURI& folder,
                                                      const vanto::P<vanto::IVariant>& answer,
                                                      std::int32_t kind);

private:
    vanto::P<CPicasa> m_portal;
    std::shared_ptr<const PicasaItems> m_rootItems;
    bool m_connected = false;
};

// Opens the content of "picasa" photos and videos, http and https addresses unsigned.
class CStreamFactory : public CStreamFactoryBaseOAuth {
public:
    CStreamFactory() : m_portal(vanto::newObject<CPicasa>()) {}
    explicit CStreamFactory(const vanto::P<CPicasa>& portal) : m_portal(portal) {}
    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t shareMode) override;
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t shareMode) override;

private:
    vanto::P<CPicasa> m_portal;
};

}  // namespace portal::picasa
