#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FavoritesFileObject.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/ValueStore.h"

namespace vanto {

// The user's favourite places, files or folders of other file systems, shown as a file system
// of their own. Each favourite is a group of the value store, named by a new GUID:
//   "uri", "iconuri-open" and "iconuri-closed" (each only when set), "name" (texts),
//   "time" (64-bit, microseconds), "file" (boolean), "size" (64-bit), "attributes" (32-bit).
// The top-level "firststart" (true when absent) tells that the default favourites, the
// user's pictures, music, videos and documents folders, are still to be made.
//
// Everything about the targets themselves is handed to the first of the underlying file
// systems that serves the URI; their errors pass through. Changes reach the store at once;
// the store's owner saves it.
class CFavoritesFileSystem : public CObject, public IFileSystem {
public:
    // Keeps the elements of the list that are file systems, in order, and the store, then
    // loads the favourites (or makes the default ones on the first start). An error of the
    // store while a favourite is read is not caught.
    CFavoritesFileSystem(const IArray& fileSystems, const P<IValueStore>& store);

    // Adds a favourite for the file object, under the name (the object's own when empty),
    // with the icon (the object's own icons when null) and the URI (the object's when null).
    // Null, and nothing added, without an object, for a target that already is a favourite
    // and for one that no underlying file system serves.
    virtual P<IFileObject> addFavorite(const P<IFileObject>& fileObject, const String& name,
                                       const P<IURI>& iconUri, const P<IURI>& uri);
    // Removes the first favourite with the URI and its group of the store; nothing when none.
    virtual void removeFavorite(const IURI& uri);
    // The first underlying file system that serves the URI; null when none does.
    virtual P<IFileSystem> getFileSystemForUri(const IURI& uri);

    // Adds the file object that the file-system manager makes for the URI, under its own
    // name and closed icon; null for a null or empty URI and when there is no object.
    P<IFileObject> addFavoriteByUri(const P<IURI>& uri);

    // The favourites, sorted by name (code by code, case counting).
    const P<IArray>& getFavorites() const { return m_favorites; }

    // IFileSystem
    // Whether the URI is the URI of a favourite (text compared).
    bool isUriSupported(const IURI& uri) override;
    bool isVolumeId(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeById(const String& id) override;
    P<IConstEnum> getVolumeIds(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override;
    // Copies of the favourites' URIs, in list order.
    P<IConstEnum> getRootUris() override;
    P<IConstEnum> getPathUris(const IURI&) override { return nullptr; }
    // The serving file system's cursor; for a URI that none serves, every favourite (the
    // filter is not applied).
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    bool isVirtualUri(const IURI&) override { return false; }
    // The favourite itself for its URI, else the serving file system's object, else null.
    P<IFileObject> createFileObject(const IURI& uri) override;
    P<IURI> getIconUri() override;
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool strict) override;

private:
    void load();
    void loadGroup(const String& groupName);
    P<CFavoritesFileObject> findFavorite(const IURI& uri) const;
    void sortFavorites();

    P<IArray> m_favorites;
    P<IArray> m_fileSystems;
    P<IValueStore> m_store;
};

}  // namespace vanto
