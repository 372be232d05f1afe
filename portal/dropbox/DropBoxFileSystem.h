#pragma once
// The user's Dropbox as the file system of the scheme "dropbox": the root "dropbox:/dropbox/",
// below it the items at their paths in the Dropbox.

#include <vector>

#include "portal/PortalOAuth.h"
#include "portal/RemoteFileSystemBase.h"
#include "portal/dropbox/DropBoxPortal.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/RemoteFileSystem.h"
#include "vanto/data/Thumbnail.h"

namespace portal::dropbox {

// "dropbox" URIs; connect logs in and asks for the account. Deleting and creating answer false
// without a request.
class CDropBox::CFileSystem : public CRemoteFileSystemBase {
public:
    explicit CFileSystem(const vanto::P<CDropBox>& portal) : m_portal(portal) {}

    bool isConnected() override { return m_connected; }
    std::int32_t connect(vanto::gui::IWindow* parent) override;

    bool isUriSupported(const vanto::IURI& uri) override;
    vanto::P<vanto::IConstEnum> getRootUris() override;
    // Null for a URI outside "/dropbox/"; the filter is not used.
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                                  const vanto::String&) override;
    using CRemoteFileSystemBase::createFolderContentsCursor;
    // The root object, an object listed before, or one made from the item's metadata; null for
    // a path shorter than "/dropbox/".
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI&) override;

private:
    vanto::P<CDropBox> m_portal;
    bool m_connected = false;
};

// One item of a metadata answer. Immutable; a "size" text that does not parse leaves the size,
// time and thumbnails unset.
class CDropBox::CFileObject : public vanto::CObject, public vanto::IFilePreviewObject {
public:
    // CCastError when the answer is no JSON object.
    CFileObject(const vanto::P<CDropBox>& portal, const vanto::IURI& folder,
                const vanto::IVariant* metadata);

    std::int32_t getType() override { return m_isFile ? 0 : 1; }
    bool isFile() override { return m_isFile; }
    bool isFolder() override { return !m_isFile; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    vanto::String getName() override { return m_name; }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return m_modified; }
    std::int64_t getModifiedTimeMicros() override { return m_modified; }
    std::int64_t getCreatedTimeMicros() override { return m_modified; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 2; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override { return m_uri; }
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;
    // The thumbnail nearest to size x size, at a signed address of the content host; null
    // without thumbnails.
    vanto::P<vanto::IThumbnail> getThumbnail(std::int32_t size) override;

private:
    vanto::P<CDropBox> m_portal;
    vanto::P<vanto::IURI> m_uri;
    vanto::String m_name;
    std::int64_t m_size = 0;
    std::int64_t m_modified = 0;
    bool m_isFile = true;
    std::vector<vanto::P<vanto::CThumbnail>> m_thumbnails;
};

class CDropBox::CRootFileObject : public vanto::CObject, public vanto::IFileObject {
public:
    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    // "portal.dropbox.root", "Root folder".
    vanto::String getName() override;
    std::int64_t getSize() override { return -1; }
    std::int64_t getAccessTimeMicros() override { return 0; }
    std::int64_t getModifiedTimeMicros() override { return 0; }
    std::int64_t getCreatedTimeMicros() override { return 0; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 2; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override;
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override { return vanto::String(vanto::null); }
};

// The items of one folder listing, each put into the portal's cache.
class CDropBox::CFileObjectCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    CFileObjectCursor(const vanto::P<CDropBox>& portal, const vanto::IURI& folder,
                      const vanto::IVariant* listing);

    bool next() override;
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override;

    std::int32_t getType() override { return current().getType(); }
    bool isFile() override { return current().isFile(); }
    bool isFolder() override { return current().isFolder(); }
    bool mightContainFolders() override { return current().mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return current().mightContainNonVirtualItems(); }
    vanto::String getName() override { return current().getName(); }
    std::int64_t getSize() override { return current().getSize(); }
    std::int64_t getAccessTimeMicros() override { return current().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return current().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return current().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { current().setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { current().setAttributes(attributes); }
    vanto::P<vanto::IURI> getUri() override { return current().getUri(); }
    vanto::P<vanto::IURI> getIconUri(bool open) override { return current().getIconUri(open); }
    vanto::String getTypeName() override { return current().getTypeName(); }

private:
    // The item at the position; CError before the first next or past the end.
    CFileObject& current() const;

    std::vector<vanto::P<CFileObject>> m_items;
    vanto::P<CDropBox> m_portal;
    vanto::P<vanto::IURI> m_folder;
    std::int32_t m_current = -1;
};

// Opens "dropbox" contents through the portal, web addresses unsigned.
class CStreamFactory : public CStreamFactoryBaseOAuth {
public:
    explicit CStreamFactory(const vanto::P<CDropBox>& portal = nullptr);
    vanto::P<vanto::IInStream> tryCreateInStream(const vanto::IURI& uri,
                                                 std::int32_t shareMode) override;
    vanto::P<vanto::IInStream> createInStream(const vanto::IURI& uri,
                                              std::int32_t shareMode) override;

private:
    vanto::P<CDropBox> m_portal;
};

// The size texts of the service ("0 bytes", "2.5 KB", "1 TB", "123"); CError when none of
// them.
std::int64_t parseDropBoxSize(const vanto::String& text);

}  // namespace portal::dropbox
