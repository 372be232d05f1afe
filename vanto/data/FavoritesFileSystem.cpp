/*
 * Presents the user's favourites as a file system laid over a list of other file systems. The
 * favourites live in a list sorted by name, and each has a group in the value store from which
 * load rebuilds the list at the next start. A favourite is identified by the text of its URI,
 * which findFavorite compares. Questions about a URI are passed to the first underlying file
 * system that supports it, so file operations act on the target and leave the list and the store
 * alone.
 */
#include "vanto/data/FavoritesFileSystem.h"

#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GUID.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/FavoritesFileObjectCursor.h"
#include "vanto/data/FileSystemManager.h"

namespace vanto {

namespace {

// Keys of the store.
const char* const kFirstStart = "firststart";
// These keys are used inside the group of a favourite, while the first-start flag above lies
// directly in the store.
const char* const kUri = "uri";
const char* const kIconUriOpen = "iconuri-open";
const char* const kIconUriClosed = "iconuri-closed";
const char* const kName = "name";
const char* const kTime = "time";
const char* const kFile = "file";
const char* const kSize = "size";
const char* const kAttributes = "attributes";

// The system's standard folders made favourites on the first start, in this order: pictures,
// music, videos, documents.
constexpr std::int32_t kDefaultFolderKinds[] = {3, 1, 2, 4};

// The icon factory's stock icon of a file system.
constexpr std::int32_t kStockFileSystemIcon = 7;

// The order of two favourites by name, as -1, 0 or 1. The strict casts rely on the list holding
// nothing but CFavoritesFileObject entries, which loadGroup and addFavorite keep to.
std::int32_t compareByName(const P<IBase>* first, const P<IBase>* second, std::int32_t) {
    const String& a = strictCast<CFavoritesFileObject>(*first)->name;
    const String& b = strictCast<CFavoritesFileObject>(*second)->name;
    const auto order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

P<IURI> parseUri(const String& text) {
    P<IURI> uri;
    return newURIFromString(uri, text);
}

}  // namespace

CFavoritesFileSystem::CFavoritesFileSystem(const IArray& fileSystems, const P<IValueStore>& store)
    : m_favorites(CArray::create(10)), m_fileSystems(CArray::create(10)), m_store(store) {
    for (std::int32_t i = 0; i < fileSystems.getCount(); ++i) {
        IBase* item = fileSystems.get(i);
        // Items that are no file system are dropped here. The volume methods below use the result
        // of the same cast without a test and depend on this filter.
        if (interfaceCast<IFileSystem>(item)) {
            m_fileSystems->add(item);
        }
    }
    load();
}

void CFavoritesFileSystem::load() {
    // A store without the flag counts as a first start. The flag is cleared before the folders are
    // added, so a standard folder the user removes later does not come back at the next start.
    if (m_store->getBool(String(kFirstStart), true)) {
        m_store->setBool(String(kFirstStart), false);
        const P<ISystem>& system = getSystem();
        for (const std::int32_t kind : kDefaultFolderKinds) {
            addFavoriteByUri(system->getStandardFolder(kind));
        }
    } else {
        const P<IConstEnum> groups = m_store->getGroups();
        // The names are collected first, so no group is opened while the store's enumeration is
        // still running.
        std::vector<String> names;
        if (groups) {
            while (groups->hasMore()) {
                names.push_back(nextText(*groups));
            }
        }
        for (const String& name : names) {
            loadGroup(name);
        }
    }
    sortFavorites();
}

void CFavoritesFileSystem::loadGroup(const String& groupName) {
    const P<IValueStore> group = m_store->openGroup(groupName, kValueStoreRead);
    if (!group) {
        return;
    }
    const P<CFavoritesFileObject> favorite = newObject<CFavoritesFileObject>();
    favorite->groupName = groupName;
    favorite->uri = parseUri(group->getString(String(kUri), String("")));
    const String iconOpen = group->getString(String(kIconUriOpen), String(""));
    // addFavorite writes no icon key when there is no icon. The empty default then leaves the
    // member null, and getIconUri picks an icon by itself.
    if (!iconOpen.isEmpty()) {
        favorite->iconUriOpen = parseUri(iconOpen);
    }
    const String iconClosed = group->getString(String(kIconUriClosed), String(""));
    if (!iconClosed.isEmpty()) {
        favorite->iconUriClosed = parseUri(iconClosed);
    }
    favorite->name = group->getString(String(kName), String(""));
    favorite->time = group->getInt64(String(kTime), 0);
    favorite->isFileFlag = group->getBool(String(kFile), false);
    favorite->size = group->getInt64(String(kSize), 0);
    favorite->attributes = static_cast<std::uint32_t>(group->getInt(String(kAttributes), 0));
    favorite->fileSystem = getFileSystemForUri(*favorite->uri);
    // A favourite that no file system serves is left out of the list, but its group stays in the
    // store, so it can appear again in a later run when its file system is present.
    if (!favorite->fileSystem) {
        return;
    }
    try {
        // The result is not used; the call is a test of whether the icon can be had. For a local
        // target with a transient icon it asks the file system for the target itself, which is
        // where an error can arise.
        favorite->getIconUri(false);
    } catch (const CError&) {
        // A target whose icon cannot be had is not shown.
        return;
    }
    m_favorites->add(favorite.get());
}

void CFavoritesFileSystem::sortFavorites() {
    m_favorites->sort(&compareByName, 0);
}

// Compares the whole text of the URIs, so a file inside a favourite folder is not found through
// the folder. Favourites without a URI are skipped.
P<CFavoritesFileObject> CFavoritesFileSystem::findFavorite(const IURI& uri) const {
    const String text = uri.toString();
    for (std::int32_t i = 0; i < m_favorites->getCount(); ++i) {
        auto* favorite = strictCast<CFavoritesFileObject>(m_favorites->get(i));
        if (favorite->uri && favorite->uri->toString() == text) {
            return P<CFavoritesFileObject>(favorite);
        }
    }
    return nullptr;
}

// Builds a favourite from the current state of the target, writes it to a new group and puts it in
// the list. A given name, icon or URI takes the place of the target's own. Null is returned when
// the target has no URI, is a favourite already or is served by no file system.
P<IFileObject> CFavoritesFileSystem::addFavorite(const P<IFileObject>& fileObject,
                                                 const String& name, const P<IURI>& iconUri,
                                                 const P<IURI>& uri) {
    if (!fileObject) {
        return nullptr;
    }
    const P<IURI> targetUri = fileObject->getUri();
    if (!targetUri || isUriSupported(*targetUri)) {
        return nullptr;
    }
    const P<IFileSystem> fileSystem = getFileSystemForUri(*targetUri);
    if (!fileSystem) {
        return nullptr;
    }
    const P<CFavoritesFileObject> favorite = newObject<CFavoritesFileObject>();
    favorite->fileSystem = fileSystem;
    // A fresh GUID names the group, so favourites with equal names do not share one, and renaming
    // a target has no effect on where its values lie.
    favorite->groupName = getGUIDFactory()->createGUID()->toString();
    favorite->uri = uri ? uri : targetUri;
    // One given icon serves both states; otherwise the target is asked for its open and closed
    // icons separately.
    favorite->iconUriOpen = iconUri ? iconUri : fileObject->getIconUri(true);
    favorite->iconUriClosed = iconUri ? iconUri : fileObject->getIconUri(false);
    favorite->name = name.isEmpty() ? fileObject->getName() : name;
    favorite->time = fileObject->getModifiedTimeMicros();
    favorite->isFileFlag = fileObject->isFile();
    favorite->size = fileObject->getSize();
    favorite->attributes = fileObject->getAttributes();

    const P<IValueStore> group = m_store->openGroup(favorite->groupName, kValueStoreWrite);
    // When the group cannot be opened the favourite is still added to the list, but it lasts only
    // as long as this object.
    if (group) {
        group->setString(String(kUri), favorite->uri->toString());
        if (favorite->iconUriOpen) {
            group->setString(String(kIconUriOpen), favorite->iconUriOpen->toString());
        }
        if (favorite->iconUriClosed) {
            group->setString(String(kIconUriClosed), favorite->iconUriClosed->toString());
        }
        group->setString(String(kName), favorite->name);
        group->setInt64(String(kTime), favorite->time);
        group->setBool(String(kFile), favorite->isFileFlag);
        group->setInt64(String(kSize), favorite->size);
        // The store takes signed numbers, so the bits are kept by a cast and loadGroup casts them
        // back: 0x80000000 is stored as -2147483648 and read as 0x80000000 again.
        group->setInt(String(kAttributes), static_cast<std::int32_t>(favorite->attributes));
    }
    m_favorites->add(favorite.get());
    // The list is sorted after each addition, since add does not place the entry by name.
    sortFavorites();
    return favorite;
}

// Asks the global file system manager for the target, not the list held here. addFavorite still
// requires one of the held file systems to support the target, so the result can be null even when
// the manager knows it.
P<IFileObject> CFavoritesFileSystem::addFavoriteByUri(const P<IURI>& uri) {
    if (!uri || uri->isEmpty()) {
        return nullptr;
    }
    P<IFileObject> fileObject;
    try {
        fileObject = getFileSystemManager()->createFileObject(*uri);
    } catch (const CError&) {
        // A standard folder that does not exist is no favourite.
        return nullptr;
    }
    if (!fileObject) {
        return nullptr;
    }
    const P<IURI> icon = fileObject->getIconUri(false);
    // The closed icon is passed as the given icon and so serves both states. It is cloned so that
    // the favourite does not share the URI object with the target.
    return addFavorite(fileObject, fileObject->getName(), icon ? icon->clone() : nullptr, uri);
}

void CFavoritesFileSystem::removeFavorite(const IURI& uri) {
    const P<CFavoritesFileObject> favorite = findFavorite(uri);
    if (!favorite) {
        return;
    }
    // The local pointer keeps the favourite alive after it leaves the list, as its group name is
    // still needed to remove the group from the store.
    m_favorites->remove(favorite.get());
    m_store->removeGroup(favorite->groupName);
}

// The first match in the order given to the constructor wins. Null means that no file system
// serves the URI, and the callers turn it into their own answer: null, false or -1.
P<IFileSystem> CFavoritesFileSystem::getFileSystemForUri(const IURI& uri) {
    for (std::int32_t i = 0; i < m_fileSystems->getCount(); ++i) {
        IFileSystem* fileSystem = interfaceCast<IFileSystem>(m_fileSystems->get(i));
        if (fileSystem && fileSystem->isUriSupported(uri)) {
            return P<IFileSystem>(fileSystem);
        }
    }
    return nullptr;
}

// True for the URIs of favourites alone, although the methods below also pass on other URIs.
// addFavorite uses this to turn away a target that is already listed.
bool CFavoritesFileSystem::isUriSupported(const IURI& uri) {
    return findFavorite(uri) != nullptr;
}

bool CFavoritesFileSystem::isVolumeId(const String& id) {
    for (std::int32_t i = 0; i < m_fileSystems->getCount(); ++i) {
        if (interfaceCast<IFileSystem>(m_fileSystems->get(i))->isVolumeId(id)) {
            return true;
        }
    }
    return false;
}

P<IFileSystemVolume> CFavoritesFileSystem::getVolume(const IURI& uri) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem ? fileSystem->getVolume(uri) : nullptr;
}

P<IFileSystemVolume> CFavoritesFileSystem::getVolumeById(const String& id) {
    for (std::int32_t i = 0; i < m_fileSystems->getCount(); ++i) {
        if (P<IFileSystemVolume> volume =
                interfaceCast<IFileSystem>(m_fileSystems->get(i))->getVolumeById(id)) {
            return volume;
        }
    }
    return nullptr;
}

P<IConstEnum> CFavoritesFileSystem::getVolumeIds(const String& scheme) {
    const P<IArray> ids = CArray::create(10);
    for (std::int32_t i = 0; i < m_fileSystems->getCount(); ++i) {
        const P<IConstEnum> some =
            interfaceCast<IFileSystem>(m_fileSystems->get(i))->getVolumeIds(scheme);
        if (some) {
            while (some->hasMore()) {
                // The array takes non-const items, hence the cast; the ids leave this method
                // through a const enumeration again.
                ids->add(const_cast<IBase*>(some->nextConst().get()));
            }
        }
    }
    return ids->createConstEnum();
}

std::int64_t CFavoritesFileSystem::getAvailableSpaceInFolder(const IURI& folder) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(folder);
    // Since 0 is a valid amount of free space, -1 marks a folder that no file system serves.
    return fileSystem ? fileSystem->getAvailableSpaceInFolder(folder) : -1;
}

P<IConstEnum> CFavoritesFileSystem::getRootUris() {
    const P<IArray> uris = CArray::create(10);
    for (std::int32_t i = 0; i < m_favorites->getCount(); ++i) {
        const P<IURI>& uri = strictCast<CFavoritesFileObject>(m_favorites->get(i))->uri;
        // Clones are handed out so that a caller who changes a URI does not change the favourite,
        // which is found by the text of that URI. A favourite without one yields a null entry.
        uris->add(uri ? uri->clone().get() : nullptr);
    }
    return uris->createConstEnum();
}

P<IFileObjectCursor> CFavoritesFileSystem::createFolderContentsCursor(const IURI& folder,
                                                                      const String& filter) {
    // A folder served by a file system is listed by it, even when the folder is itself a
    // favourite. A URI that none serves stands for the root, which lists the favourites.
    if (const P<IFileSystem> fileSystem = getFileSystemForUri(folder)) {
        return fileSystem->createFolderContentsCursor(folder, filter);
    }
    return newObject<CFavoritesFileObjectCursor>(m_favorites, m_fileSystems, folder.clone());
}

P<IFileObjectCursor> CFavoritesFileSystem::createFolderContentsCursor(const IURI& folder) {
    return createFolderContentsCursor(folder, String(""));
}

P<IFileObject> CFavoritesFileSystem::createFileObject(const IURI& uri) {
    // Favourites are looked up first, so for one of them the caller gets the values remembered
    // when it was added and not the present state of the target.
    if (const P<CFavoritesFileObject> favorite = findFavorite(uri)) {
        return favorite;
    }
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem ? fileSystem->createFileObject(uri) : nullptr;
}

P<IURI> CFavoritesFileSystem::getIconUri() {
    return globalObject<IIconFactory>()->getStockIconUri(kStockFileSystemIcon);
}

P<IStreamFactory> CFavoritesFileSystem::createStreamFactory(const IURI& uri) {
    if (uri.isEmpty()) {
        return nullptr;
    }
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem ? fileSystem->createStreamFactory(uri) : nullptr;
}

P<IFileInformation> CFavoritesFileSystem::getFileInformation(const IURI& uri) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem ? fileSystem->getFileInformation(uri) : nullptr;
}

// Deletes the target through its own file system. The favourite that points to it stays until
// removeFavorite is called. As in the methods that follow, false is also the answer when no file
// system serves the URI.
bool CFavoritesFileSystem::deleteFile(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem && fileSystem->deleteFile(uri, undoable);
}

bool CFavoritesFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem && fileSystem->deleteFolder(uri, undoable);
}

bool CFavoritesFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem && fileSystem->deleteNonEmptyFolder(uri, undoable);
}

bool CFavoritesFileSystem::createFolder(const IURI& uri, bool strict) {
    const P<IFileSystem> fileSystem = getFileSystemForUri(uri);
    return fileSystem && fileSystem->createFolder(uri, strict);
}

}  // namespace vanto
