/*
 * Answers requests on URIs for local files and for the shell namespace. A "file" URI becomes a
 * POSIX path through pathOf and goes to system calls or to the copy, trash and tree helpers, while
 * a "shellid" URI becomes an item ID list from which chains, cursors and file objects are made.
 * Failures arrive as errno values and are mapped to Win32 codes, which choose the message text and
 * decide what counts as missing. Volume news takes a separate way: the monitor calls
 * onVolumeChanged, which passes it on to the listener list under m_lock.
 */
#include "vanto/win32/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "vanto/core/Cast.h"
#include "vanto/core/ConstArray.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/DesktopFileObject.h"
#include "vanto/win32/FileInformation.h"
#include "vanto/win32/FileSystemFileObject.h"
#include "vanto/win32/FileSystemFolderCursor.h"
#include "vanto/win32/FileSystemVolume.h"
#include "vanto/win32/LocalFileCopy.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/LocalFolderTree.h"
#include "vanto/win32/Pathes.h"
#include "vanto/win32/ShellFileObject.h"
#include "vanto/win32/ShellFolder.h"
#include "vanto/win32/ShellFolderCursor.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/Trash.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

constexpr std::u16string_view kVolumeIdPrefix = u"osfs:";
constexpr const char* kDesktopUri = "shellid:/";

// Placeholders such as %MSG% are still in the returned text and are filled by the callers with
// replaceAll, so a text stored under the key has to carry the same placeholders as the default.
String messageOf(const char* key, const char* defaultText) {
    return lookupText(String(key), String(defaultText));
}

String errorText(std::uint32_t code) {
    return win32ErrorText(code);
}

// Goes through the Win32 code, so that a failed system call and a fixed code such as
// kErrorDirectory take their wording from the same source.
String errnoText(int errorNumber) {
    return win32ErrorText(win32ErrorOfErrno(errorNumber));
}

String pathText(const std::string& path) {
    return String::fromUTF8Bytes(path);
}

// The desktop, then each ancestor of the shell item, then the item. Items with a path appear
// as "file" URIs (folders in folder form), the others as "shellid" URIs. The item is the given
// URI when there is one, else its own entry in the form that folderForm asks.
P<IConstEnum> chainOfItemIDList(const CItemIDList& list, bool folderForm, const IURI* item) {
    // A list of three records gives four entries: the desktop and one for each longer beginning of
    // the list. A list without records gives the desktop alone, even when an item is passed.
    const P<IConstArray> chain = newEmptyConstArray();
    chain->add(specialFolderUri(kCsidlDesktop).get());
    const P<CItemIDList> partial = newEmptyItemIDList();
    for (const std::uint8_t* record = list.getFirstItem(); record != nullptr;
         record = CItemIDList::nextItem(record)) {
        // After this step partial holds the complete way from the desktop to the current record,
        // which is what the "shellid" URI of an ancestor has to contain.
        partial->append(record);
        const bool last = CItemIDList::nextItem(record) == nullptr;
        if (last && item) {
            chain->add(item->clone().get());
            break;
        }
        // An ancestor contains the next record and so takes folder form in any case; folderForm
        // decides for the last record.
        const P<IURI> shellUri = shellIdUriFromItemIDList(*partial, !last || folderForm);
        P<IURI> entry;
        try {
            entry = toFileUri(*shellUri);
        } catch (const CException&) {
            // A virtual item (Computer, Network) has no path.
            entry = shellUri;
        }
        chain->add(entry.get());
    }
    return chain->createConstEnum();
}

bool endsWithSlash(const IURI& uri) {
    const String text = uri.toString();
    return text.getLength() > 0 && text->charAt(text.getLength() - 1) == u'/';
}

// Tests the mapped code instead of errno itself, so each errno that maps to one of the two codes
// counts as missing.
bool isMissing(int errorNumber) {
    const std::uint32_t code = win32ErrorOfErrno(errorNumber);
    return code == kErrorFileNotFound || code == kErrorPathNotFound;
}

// Being noreturn, it lets functions with a bool result end in this call without a return after it.
[[noreturn]] void deleteFileFailed(const String& path, const String& message) {
    throw CError(
        messageOf("vanto.CFileSystem.DeleteFileFailed", "Error deleting the file '%FILE%' (%MSG%).")
            .replaceAll(String("%FILE%"), path)
            .replaceAll(String("%MSG%"), message));
}

[[noreturn]] void deleteFolderFailed(const String& path, const String& message) {
    throw CError(messageOf("vanto.CFileSystem.DeleteFolderFailed",
                           "Error deleting the folder '%FOLDER%' (%MSG%).")
                     .replaceAll(String("%FOLDER%"), path)
                     .replaceAll(String("%MSG%"), message));
}

// Returns the error instead of throwing it, because createFolder raises it in strict mode and
// otherwise answers false.
CError createFolderFailed(const String& uriText, std::uint32_t code) {
    return CError(messageOf("vanto.CFileSystem.CreateFolderFailed",
                            "Error creating the folder '%DIR%' (%MSG%).")
                      .replaceAll(String("%DIR%"), uriText)
                      .replaceAll(String("%MSG%"), errorText(code)));
}

// The path of a local URI; empty for another scheme or an empty URI.
std::string pathOf(const IURI& uri) {
    // The tests stand before localPathOf, so it is not called for a foreign scheme or an empty
    // URI. A null path also becomes the empty string, and callers have one case to check.
    const String path = isLocalFileURI(uri) && !uri.isEmpty() ? localPathOf(uri) : String(null);
    return path.isNull() ? std::string() : path.toStdString();
}

bool isFolderPath(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
    // examined gives false, the same as a file.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes a file: true when it was removed, false when it was not there.
bool deleteLocalFile(const std::string& path) {
    // unlink takes away a symbolic link itself and not what it points to. It needs write
    // permission on the containing folder, not on the file, which is why a read-only file goes as
    // well.
    if (::unlink(path.c_str()) == 0) {
        return true;
    }
    // Saved at once, because the calls that follow may change errno before the message is made.
    const int error = errno;
    if (isMissing(error)) {
        return false;
    }
    deleteFileFailed(pathText(path), errnoText(error));
}

// Removes an empty folder: true when it was removed, false when it was not there.
bool removeLocalFolder(const std::string& path) {
    if (::rmdir(path.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    struct stat info {};
    // ENOTDIR has two causes. For "/a/file" the item exists but is no folder, lstat succeeds and
    // the error is raised here. For "/a/file/x" a parent is no folder, lstat fails too and the
    // test for a missing item below decides.
    if (error == ENOTDIR && ::lstat(path.c_str(), &info) == 0) {
        deleteFolderFailed(pathText(path), errorText(kErrorDirectory));
    }
    if (isMissing(error)) {
        return false;
    }
    deleteFolderFailed(pathText(path), errnoText(error));
}

}  // namespace

CFileSystem::CFileSystem() : m_lock(createMutex()), m_pathes(newObject<CPathes>()) {}

CFileSystem::~CFileSystem() {
    m_closing.store(true);
    // The monitor exists once a volume listener has been added. It knows this object as its
    // listener, so the registration has to end before the object is gone.
    if (m_volumeMonitor) {
        m_volumeMonitor->removeListener(this);
    }
}

bool CFileSystem::isUriSupported(const IURI& uri) {
    return isFileScheme(uri) || uri.isScheme(String(u"shellid"));
}

bool CFileSystem::isVolumeId(const String& id) {
    // The comparison is exact and looks at the beginning alone: "osfs:" with nothing after it
    // passes, "OSFS:/" does not.
    return !id.isNull() && id.toStdU16String().starts_with(kVolumeIdPrefix);
}

P<IFileSystemVolume> CFileSystem::getVolume(const IURI& uri) {
    const std::string path = pathOf(uri);
    // A foreign scheme gives an empty path and a relative path has no leading slash; both become a
    // null root, so they end in the same error as a path for which no mount is found.
    const String root = path.empty() || path.front() != '/'
                            ? String(null)
                            : m_volumeManager->getVolumePathName(pathText(path));
    if (root.isNull() || root.isEmpty()) {
        throw CURITypeNotSupportedError(&uri);
    }
    return newObject<CFileSystemVolume>(root);
}

P<IFileSystemVolume> CFileSystem::getVolumeById(const String& id) {
    if (!isVolumeId(id)) {
        throw CInvalidVolumeIDError(id);
    }
    // The id goes in whole, with its prefix, whereas getVolume passes a bare root path to the same
    // class.
    return newObject<CFileSystemVolume>(id);
}

P<IConstEnum> CFileSystem::getVolumeIds(const String& scheme) {
    const P<IConstArray> ids = newEmptyConstArray();
    // No scheme means volumes of every scheme, and "file" is the one that has volumes here.
    // Another scheme gives an empty enumeration, not an error.
    if (scheme.isNull() || scheme.isEmpty() || scheme == "file") {
        for (const String& root : m_volumeManager->getLogicalDriveRoots()) {
            ids->add(newObject<CFileSystemVolume>(root)->getId().get());
        }
    }
    return ids->createConstEnum();
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(m_lock);
    m_volumeListeners.add(listener, false);
    // Called while the lock is still held, so that two threads adding the first listeners cannot
    // both find the monitor absent and make one each.
    startVolumeMonitor();
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(m_lock);
    m_volumeListeners.add(listener, true);
    startVolumeMonitor();
}

void CFileSystem::startVolumeMonitor() {
    if (!m_volumeMonitor) {
        m_volumeMonitor = newObject<CVolumeMonitor>();
        m_volumeMonitor->addListener(this);
    }
}

void CFileSystem::onVolumeChanged(const String& rootPath, bool added) {
    notifyVolumeListeners(rootPath, added);
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock lock(m_lock);
    // The monitor keeps running when the last listener leaves, so a listener added later finds it
    // in place.
    m_volumeListeners.remove(listener);
}

void CFileSystem::notifyVolumeListeners(const String& rootPath, bool added) {
    if (rootPath.isNull() || rootPath.isEmpty()) {
        return;
    }
    // Made once, before the lock is taken, and handed to each listener. A path that gives no URI
    // tells nobody.
    const P<IURI> root = m_pathes->pathToUri(rootPath);
    if (!root) {
        return;
    }
    // The walk holds the lock, so that other threads change the list only before or after it.
    CScopedLock lock(m_lock);
    m_volumeListeners.notify([this, &root, added](IFileSystemVolumeListener& listener) {
        if (added) {
            listener.onVolumeAdded(this, *root);
        } else {
            listener.onVolumeRemoved(this, *root);
        }
    });
}

std::int64_t CFileSystem::getAvailableSpaceInFolder(const IURI& folder) {
    // An existing local folder tells the free space of the file system that holds it, which
    // is the one of its volume, without looking the volume up.
    if (const std::string path = pathOf(folder); !path.empty() && path.front() == '/') {
        struct statvfs status {};
        if (::statvfs(path.c_str(), &status) == 0) {
            // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks
            // of 4096 bytes give 4096000. Both factors are widened first, so that the product is
            // computed in 64 bits.
            return static_cast<std::int64_t>(status.f_bavail) *
                   static_cast<std::int64_t>(status.f_frsize);
        }
    }
    // Reached when the folder does not exist or has no absolute path. The first case is answered
    // by the volume that would hold it; the second raises the error of getVolume.
    const P<IFileSystemVolume> volume = getVolume(folder);
    auto* local = interfaceCast<IWin32FileSystemVolume>(volume);
    if (!local) {
        throw CCastError(volume.get(), typeid(IWin32FileSystemVolume));
    }
    return local->getAvailableSpace();
}

P<IConstEnum> CFileSystem::getRootUris() {
    const P<IConstArray> roots = newEmptyConstArray();
    roots->add(newObject<CURI>(String(kDesktopUri)).get());
    return roots->createConstEnum();
}

P<IConstEnum> CFileSystem::getPathUris(const IURI& uri) {
    if (uri.isScheme(String(u"shellid"))) {
        // No item is passed, so the last entry is built from the list as well and becomes a "file"
        // URI where the item has a path. The trailing slash of the given URI decides whether that
        // entry has folder form.
        return chainOfItemIDList(*itemIDListFromShellIdUri(uri), endsWithSlash(uri), nullptr);
    }
    if (!isFileScheme(uri)) {
        throw CURITypeNotSupportedError(&uri);
    }
    const std::string path = pathOf(uri);
    // The way the desktop reaches the path, the same chain as the item's "shellid" URI gives.
    if (const P<CItemIDList> list = shownItemIDListOfPath(path)) {
        return chainOfItemIDList(*list, endsWithSlash(uri), &uri);
    }
    // A path that is not absolute lies in no folder that the desktop shows.
    const P<IConstArray> chain = newEmptyConstArray();
    chain->add(newObject<CURI>(String(kDesktopUri)).get());
    chain->add(uri.clone().get());
    return chain->createConstEnum();
}

P<IFileObjectCursor> CFileSystem::createFolderContentsCursor(const IURI& folder,
                                                             const String& filter) {
    if (folder.isScheme(String(u"shellid"))) {
        // The patterns that match every name list every child, virtual ones included.
        if (filter.isNull() || filter.isEmpty() || filter == "*" || filter == "*.*") {
            return newObject<CShellFolderCursor>(folder);
        }
        // Only file-system folders can be filtered by name: the folder's path is listed.
        return newObject<CFileSystemFolderCursor>(*toFileUri(folder), filter);
    }
    if (!isLocalFileURI(folder)) {
        throw CURITypeNotSupportedError(&folder);
    }
    return newObject<CFileSystemFolderCursor>(folder, filter);
}

P<IFileObjectCursor> CFileSystem::createFolderContentsCursor(const IURI& folder) {
    return createFolderContentsCursor(folder, String(null));
}

bool CFileSystem::isVirtualUri(const IURI& uri) {
    // Not the opposite of isUriSupported: a scheme which that method refuses also counts as
    // virtual.
    return !isFileScheme(uri);
}

P<IFileObject> CFileSystem::createFileObject(const IURI& uri) {
    if (uri.isScheme(String(u"shellid"))) {
        const P<CItemIDList> list = itemIDListFromShellIdUri(uri);
        const auto [parent, child] = list->split();
        // The desktop is the root of the namespace and has no parent to be looked up in, so it
        // gets a class of its own. Other items are opened by their last record relative to the
        // parent folder.
        if (!parent) {
            return newObject<CDesktopFileObject>();
        }
        const P<CShellFolder> folder = newObject<CShellFolder>(parent.get());
        return newObject<CShellFileObject>(folder.get(), *child);
    }
    if (!isLocalFileURI(uri)) {
        throw CURITypeNotSupportedError(&uri);
    }
    // The constructor reads the entry from disk, so a missing file raises its error here and not
    // at the first getter.
    return newObject<CFileSystemFileObject>(uri);
}

P<IURI> CFileSystem::getIconUri() {
    return nullptr;
}

P<IStreamFactory> CFileSystem::createStreamFactory(const IURI& uri) {
    return nullptr;
}

P<IFileInformation> CFileSystem::getFileInformation(const IURI& uri) {
    if (!isLocalFileURI(uri)) {
        throw CURITypeNotSupportedError(&uri);
    }
    return newObject<CFileInformation>(uri);
}

// --- Copying and renaming ------------------------------------------------------------------

void CFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                           ICopyFileProgessListener* listener) {
    const auto refuse = [this](const char* argument) {
        return CInvalidArgError(String(argument), String("CFileSystem::copyFile"), this);
    };
    // The argument checks come before the scheme check, so an empty or folder URI raises
    // CInvalidArgError even when its scheme is not "file".
    if (source.isEmpty() || source.isFolder()) {
        throw refuse("source");
    }
    if (destination.isEmpty() || destination.isFolder()) {
        throw refuse("destination");
    }
    if (!isFileScheme(source) || !isFileScheme(destination)) {
        throw CMethodNotImplementedError(String("CFileSystem::copyFile"), this);
    }
    const std::string from = pathOf(source);
    const std::string to = pathOf(destination);
    // An accepted scheme does not guarantee a path, since localPathOf may give null; such a URI is
    // refused as a bad argument before the copy starts.
    if (from.empty()) {
        throw refuse("source");
    }
    if (to.empty()) {
        throw refuse("destination");
    }
    LocalCopyProgress progress;
    // Without a listener progress stays empty, and copyFileIntoPlace is given that empty value.
    if (listener != nullptr) {
        progress = [listener](std::int64_t copied, std::int64_t total) {
            // Holds a reference during the call, so the listener lives until onProgress returns
            // even if it drops its other references there. Its answer goes back to the copy and
            // decides whether it goes on.
            const P<ICopyFileProgessListener> hold(listener);
            return hold->onProgress(copied, total);
        };
    }
    const std::error_code error = copyFileIntoPlace(from, to, overwrite, progress, m_closing);
    if (!error) {
        return;
    }
    // Kept apart from the other failures, so that callers can tell a stopped copy from a broken
    // one.
    if (error == std::errc::operation_canceled) {
        throw CCopyCancelledError(source, destination);
    }
    // The value of the error code is read as an errno, so copyFileIntoPlace has to report its
    // failures in errno numbers.
    throw CFileError(messageOf("vanto.CFileSystem.CopyFileFailed",
                               "Error copying file '%SRC%' to '%DEST%' (%MSG%).")
                         .replaceAll(String("%SRC%"), source.toString())
                         .replaceAll(String("%DEST%"), destination.toString())
                         .replaceAll(String("%MSG%"), errnoText(error.value())));
}

void CFileSystem::rename(const IURI& source, const IURI& destination) {
    if (!isLocalFileURI(source) || !isLocalFileURI(destination)) {
        throw CMethodNotImplementedError(String("CFileSystem::rename"), this);
    }
    const std::string from = pathOf(source);
    const std::string to = pathOf(destination);
    if (from.empty() || to.empty()) {
        // When both paths are empty, the source is the one named.
        throw CFileNotFoundError(from.empty() ? &source : &destination);
    }
    int result = 0;
    // Plain rename replaces an empty folder at the destination, so folders take the way with
    // RENAME_NOREPLACE, which refuses an existing entry with EEXIST. A source that is a link to a
    // folder also comes here, because isFolderPath follows links.
    if (isFolderPath(from)) {
        // An existing folder is never replaced.
        result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // ENOSYS means that the kernel has no such call, EINVAL that the file system does not know
        // the flag. EINVAL also comes from moving a folder into itself; the plain rename below
        // then reports it again.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat existing {};
            // lstat does not follow links, so a link that points nowhere still counts as an
            // existing destination.
            if (::lstat(to.c_str(), &existing) == 0) {
                // result still holds the failure, so setting errno is enough for the common error
                // code below to report an existing destination.
                errno = EEXIST;
            } else {
                result = ::rename(from.c_str(), to.c_str());
            }
        }
    } else {
        // For a file, rename puts the source in the place of an existing destination file in one
        // step.
        result = ::rename(from.c_str(), to.c_str());
    }
    if (result == 0) {
        return;
    }
    const int error = errno;
    if (error == EXDEV) {
        // Between two file systems of the computer there is no renaming in one step.
        throw CMethodNotImplementedError(String("CFileSystem::rename"), this);
    }
    // %ERRORDESC% stays in the text, which goes to throwErrnoError together with the error number.
    throwErrnoError(error,
                    messageOf("vanto.CFileSystem.RenameFailed",
                              "Error renaming '%SRC%' to '%DEST%' (%ERRORDESC%).")
                        .replaceAll(String("%SRC%"), source.toString())
                        .replaceAll(String("%DEST%"), destination.toString()),
                    &source);
}

// --- Deleting --------------------------------------------------------------------------------

bool CFileSystem::undoableDelete(const IURI& uri) {
    const std::string path = pathOf(uri);
    // The move is tried before asking whether the item exists; the lookup below is needed only
    // after a failure, to tell a missing item from a real error.
    const std::error_code error = CTrash::moveToTrash(path);
    if (!error) {
        return true;
    }
    struct stat info {};
    // The code of the failed move is kept in error, so this lstat cannot disturb it. A link that
    // points nowhere counts as present, and its failure is raised.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        return false;  // nothing there to delete
    }
    throw CError(messageOf("vanto.CFileSystem.shellDeleteUndoable",
                           "Error deleting the file '%FILE%' (%MSG%).")
                     .replaceAll(String("%FILE%"), pathText(path))
                     .replaceAll(String("%MSG%"), errnoText(error.value())));
}

bool CFileSystem::deleteFile(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || !isLocalFileURI(uri)) {
        return false;
    }
    // No check for file or folder is made on this way; the item goes to the trash as it is.
    if (undoable) {
        return undoableDelete(uri);
    }
    const std::string path = pathOf(uri);
    return !path.empty() && deleteLocalFile(path);
}

bool CFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || !isLocalFileURI(uri)) {
        return false;
    }
    if (undoable) {
        return undoableDelete(uri);
    }
    const std::string path = pathOf(uri);
    // rmdir refuses a folder that still has contents, which ends in an error. deleteNonEmptyFolder
    // is the way for those.
    return !path.empty() && removeLocalFolder(path);
}

bool CFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    if (uri.isEmpty() || !isLocalFileURI(uri)) {
        return false;
    }
    if (undoable) {
        return undoableDelete(uri);
    }
    const std::string path = pathOf(uri);
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    // A link is let through because it is removed as itself. A plain file is refused before
    // anything is deleted.
    if (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) {
        deleteFolderFailed(pathText(path), errorText(kErrorDirectory));
    }
    std::string failedPath;
    bool failedOnFolder = true;
    const std::error_code error = removeLocalFolderTree(path, failedPath, failedOnFolder);
    if (!error) {
        return true;
    }
    // False is right only if the folder itself vanished after the check above. For the folder
    // "/a", a missing "/a/b" is still raised as an error.
    if (isMissing(error.value()) && failedPath == path) {
        return false;
    }
    // The message names the entry that stopped the removal, which may lie deep inside the folder,
    // and the wording follows its kind. Entries removed before it stay removed.
    if (failedOnFolder) {
        deleteFolderFailed(pathText(failedPath), errnoText(error.value()));
    }
    deleteFileFailed(pathText(failedPath), errnoText(error.value()));
}

// --- Creating folders --------------------------------------------------------------------------

bool CFileSystem::createFolder(const IURI& uri, bool strict) {
    const String uriText = uri.toString();
    // Raised with and without strict, unlike the failures further down, which answer false when
    // strict is off.
    if (m_pathes->fileExists(uri)) {
        throw CError(messageOf("vanto.CFileSystem.CreateFolderFailed.FolderIsFile",
                               "Error creating the folder '%DIR%' - given uri is not a folder.")
                         .replaceAll(String("%DIR%"), uriText));
    }
    const std::string existing = pathOf(uri);
    if (!existing.empty() && isFolderPath(existing)) {
        if (!strict) {
            return true;
        }
        throw CError(messageOf("vanto.CFileSystem.CreateFolderFailed.FolderExists",
                               "Error creating the folder '%DIR%' (%MSG%).")
                         .replaceAll(String("%DIR%"), uriText)
                         .replaceAll(String("%MSG%"), errorText(kErrorAlreadyExists)));
    }
    const std::u16string text = uriText.toStdU16String();
    const String folderText =
        text.ends_with(u'/') || text.ends_with(u'\\') ? uriText : uriText + "/";
    // In strict mode this throws and does not return, so the callers can write "return fail(...)"
    // for both modes.
    const auto fail = [&](std::uint32_t code) {
        if (strict) {
            throw createFolderFailed(folderText, code);
        }
        return false;
    };
    const CURI folderUri(folderText);
    std::string path = pathOf(folderUri);
    // pathOf gives an empty path for a foreign scheme; that has no slash either and is reported as
    // an invalid name.
    if (path.find('/') == std::string::npos) {
        return fail(kErrorInvalidName);
    }
    // With "/a/b/" the loop over the parents would also stop at the last slash and make "/a/b"
    // itself. The final mkdir would then find it there, and strict mode would report an error for
    // a folder just made. The root "/" keeps its slash.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // The folder itself first: its parent is nearly always there. Only when it is not, each
    // missing parent in turn; only the folder itself decides the outcome.
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    int error = errno;
    if (error == ENOENT) {
        // The search starts at 1 to pass over the root's slash. For "/a/b/c" it makes "/a" and
        // then "/a/b". Results are ignored, because a parent that already exists fails with EEXIST
        // and a real obstacle shows up in the last mkdir.
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            ::mkdir(path.substr(0, slash).c_str(), 0777);
        }
        if (::mkdir(path.c_str(), 0777) == 0) {
            return true;
        }
        error = errno;
    }
    // The folder was not there at the first check, so it may have been made meanwhile by someone
    // else. That is success unless strict; EEXIST for something that is no folder falls through to
    // the failure below.
    if (error == EEXIST && isFolderPath(path)) {
        return strict ? fail(kErrorAlreadyExists) : true;
    }
    return fail(win32ErrorOfErrno(error));
}

}  // namespace vanto::win32
