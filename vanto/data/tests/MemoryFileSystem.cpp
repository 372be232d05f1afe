/*
 * Implements a file system held in a map from path strings to entries, for tests that need files,
 * folders and volumes without a disk. A path ending in "/" names a folder and other paths name
 * files; lookups, listings, deletions and renames rely on this spelling. File objects, cursors and
 * streams refer back to the file system and work on its entries, so a change made through one
 * shows in the others. Copying, deleting and renaming also write to a log, and settings such as a
 * write limit change how operations behave.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/ConstArray.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto::testing {
namespace {

bool isFolderPath(const std::string& path) {
    return !path.empty() && path.back() == '/';
}

// The result keeps its final "/", so it can be used directly as a folder key: "/a/b.txt" and
// "/a/b/" both give "/a/". The root "/" is trimmed to an empty text without a slash and so gives
// an empty parent, which matches no folder.
std::string parentOf(const std::string& path) {
    const std::string trimmed = isFolderPath(path) ? path.substr(0, path.size() - 1) : path;
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
}

// Cuts the folder slash first, since otherwise "/a/b/" would give an empty name instead of "b".
// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
std::string nameOf(const std::string& path) {
    const std::string trimmed = isFolderPath(path) ? path.substr(0, path.size() - 1) : path;
    return trimmed.substr(trimmed.rfind('/') + 1);
}

// The item at a path, as a file object; the cursor moves the same view over a folder's list.
class CMemoryFileObject : public CObject, public IFileObjectCursor {
public:
    CMemoryFileObject(CMemoryFileSystem& fileSystem, std::vector<std::string> paths)
        : m_fileSystem(&fileSystem), m_paths(std::move(paths)) {}

    // A file object stands on its one path from the start; a cursor before its first one.
    static P<CMemoryFileObject> forItem(CMemoryFileSystem& fileSystem, const std::string& path) {
        P<CMemoryFileObject> object =
            newObject<CMemoryFileObject>(fileSystem, std::vector<std::string>{path});
        // Puts the object on its item without a call to next(). Calling next() on it returns false
        // and moves it off the item, after which its getters throw.
        object->m_index = 0;
        return object;
    }

    std::int32_t getType() override { return isFolder() ? 1 : 0; }
    bool isFile() override { return !isFolder(); }
    bool isFolder() override { return current().folder; }
    bool mightContainFolders() override { return isFolder(); }
    bool mightContainNonVirtualItems() override { return isFolder(); }
    String getName() override { return String::fromUTF8Bytes(nameOf(path())); }
    // An entry without a block, such as a folder, counts as size 0.
    std::int64_t getSize() override { return current().data ? current().data->getSize() : 0; }
    std::int64_t getAccessTimeMicros() override { return current().accessMicros; }
    std::int64_t getModifiedTimeMicros() override { return current().modifiedMicros; }
    std::int64_t getCreatedTimeMicros() override { return current().createdMicros; }
    void setCreatedTimeMicros(std::int64_t time) override { current().createdMicros = time; }
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_fileSystem->uri(path()); }
    P<IURI> getIconUri(bool) override { return nullptr; }
    String getTypeName() override { return String(null); }

    bool next() override {
        // The index starts at -1. With two paths the calls give true at 0, true at 1, then false
        // with the index parked at 2, where further calls keep returning false. The size is cast
        // to a signed type so that the comparison with the signed index stays signed.
        if (m_index + 1 >= static_cast<std::int32_t>(m_paths.size())) {
            m_index = static_cast<std::int32_t>(m_paths.size());
            return false;
        }
        ++m_index;
        return true;
    }
    // Works only while standing on a folder; on a file the file system throws CFileNotFoundError.
    P<IFileObjectCursor> createSubFolderCursor() override {
        return m_fileSystem->createFolderContentsCursor(*getUri());
    }

    const std::string& owner() const { return m_fileSystem->getName(); }

private:
    // The index must lie on a path. Before the first next() the -1 becomes a huge unsigned value,
    // and after the last item the index equals the size; at() throws std::out_of_range in both
    // cases.
    const std::string& path() const { return m_paths.at(static_cast<std::size_t>(m_index)); }
    // Looks the entry up anew on each call instead of keeping a pointer, so size and times are
    // those of the moment. If the item was deleted or renamed since the list was made, this
    // throws, while getName() and getUri() still answer because they need only the path.
    CMemoryFileSystem::Entry& current() const {
        CMemoryFileSystem::Entry* entry = m_fileSystem->entry(path());
        if (entry == nullptr) {
            throw CError(String("gone"));
        }
        return *entry;
    }

    P<CMemoryFileSystem> m_fileSystem;
    std::vector<std::string> m_paths;
    std::int32_t m_index = -1;
};

// Writes into a file's block; fails once the file system's write limit is reached.
class CMemoryFileOutStream : public CObject, public IOutStream {
public:
    CMemoryFileOutStream(CMemoryFileSystem& fileSystem, P<IMemoryBlock> block, P<IURI> uri)
        : m_fileSystem(&fileSystem), m_block(std::move(block)), m_uri(std::move(uri)) {}

    // Writes go to the end of the block, so the position is the block's size. A stream opened on a
    // file that already has 5 bytes starts at 5.
    std::int64_t getPosition() override { return m_block->getSize(); }
    std::int64_t getSize() override { return m_block->getSize(); }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() override { return m_uri; }
    void write(const void* buffer, std::int32_t count) override {
        if (m_closed) {
            throw CStreamClosedError();
        }
        const std::int64_t limit = m_fileSystem->failWritesAfter;
        // A negative limit switches the check off. The limit counts the whole file, not just this
        // stream's bytes, and a write that would cross it is refused entirely: with limit 10 and 8
        // bytes stored, 2 more fit, but a write of 3 throws and leaves the file at 8.
        if (limit >= 0 && m_block->getSize() + count > limit) {
            throw CStreamError(String("The medium is full."), m_uri.get());
        }
        m_block->append(buffer, count);
    }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}

private:
    P<CMemoryFileSystem> m_fileSystem;
    P<IMemoryBlock> m_block;
    P<IURI> m_uri;
    bool m_closed = false;
};

// Opens the files of one memory file system: in streams over a file's bytes, out streams that
// make the file anew. Other kinds of streams it does not offer.
class CMemoryStreamFactory : public CObject, public IStreamFactory {
public:
    explicit CMemoryStreamFactory(CMemoryFileSystem& fileSystem) : m_fileSystem(&fileSystem) {}

    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t) override {
        // Missing paths, folders and foreign schemes all come back as nullptr here, so the code
        // below has a file entry.
        CMemoryFileSystem::Entry* entry = fileAt(uri);
        if (entry == nullptr) {
            return nullptr;
        }
        return newObject<CMemoryIOStream>(entry->data, uri.clone());
    }
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t, std::int32_t openMode,
                                     bool) override {
        if (!m_fileSystem->isUriSupported(uri) || uri.isFolder()) {
            return nullptr;
        }
        const std::string path = uri.getPath().toStdString();
        // The parent folder must already exist, as streams do not create folders, unlike
        // putFile(). The second test refuses "/a" when the folder "/a/" exists, so that a file and
        // a folder do not share one name; createFolder() holds the same rule from the other side.
        if (!m_fileSystem->has(parentOf(path)) || m_fileSystem->has(path + "/")) {
            return nullptr;
        }
        // The index operator adds the entry if it is missing, so a new file exists as soon as it
        // is opened, even if nothing is ever written. This must come after the checks above, or a
        // refused request would leave an entry behind.
        CMemoryFileSystem::Entry& entry = m_fileSystem->entries()[path];
        // A new file has no block yet and gets one in any open mode. An existing file keeps its
        // bytes unless the mode is kCreateAnew, and later writes are then appended to them.
        if (openMode == kCreateAnew || !entry.data) {
            entry.data = newObject<CMemoryBlock>();
        }
        return newObject<CMemoryFileOutStream>(*m_fileSystem, entry.data, uri.clone());
    }

    P<IInStream> createInStream(const IURI& uri, std::int32_t share) override {
        return orNotFound(tryCreateInStream(uri, share), uri);
    }
    P<IOutStream> createOutStream(const IURI& uri, std::int32_t share, std::int32_t open,
                                  bool deleteOnClose) override {
        return orNotFound(tryCreateOutStream(uri, share, open, deleteOnClose), uri);
    }
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<IResetableInStream> createResetableInStream(const IURI& uri, std::int32_t) override {
        throw CFileNotFoundError(&uri);
    }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, std::int32_t) override {
        throw CFileNotFoundError(&uri);
    }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                       bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, std::int32_t, std::int32_t,
                                                    bool) override {
        throw CFileNotFoundError(&uri);
    }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, std::int32_t, std::int32_t,
                                                  bool) override {
        throw CFileNotFoundError(&uri);
    }
    P<IIOStream> tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IIOStream> createIOStream(const IURI& uri, std::int32_t, std::int32_t, bool) override {
        throw CFileNotFoundError(&uri);
    }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, std::int32_t, std::int32_t,
                                                  bool) override {
        throw CFileNotFoundError(&uri);
    }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                   bool) override {
        return nullptr;
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, std::int32_t, std::int32_t,
                                                bool) override {
        throw CFileNotFoundError(&uri);
    }

private:
    // Turns the nullptr of a try operation into an exception, so the create forms share the checks
    // of the try forms and differ only in how they report failure.
    template <class R>
    static P<R> orNotFound(P<R> stream, const IURI& uri) {
        if (!stream) {
            throw CFileNotFoundError(&uri);
        }
        return stream;
    }
    CMemoryFileSystem::Entry* fileAt(const IURI& uri) {
        if (!m_fileSystem->isUriSupported(uri) || uri.isFolder()) {
            return nullptr;
        }
        CMemoryFileSystem::Entry* entry = m_fileSystem->entry(uri.getPath().toStdString());
        return entry && !entry->folder ? entry : nullptr;
    }

    P<CMemoryFileSystem> m_fileSystem;
};

// The items are held as IBase so that one helper serves both URIs and id strings. An empty list
// gives an enumeration without items.
P<IConstEnum> enumOf(const std::vector<P<IBase>>& items) {
    const P<IConstArray> array = newEmptyConstArray();
    for (const P<IBase>& item : items) {
        array->add(item.get());
    }
    return array->createConstEnum();
}

}  // namespace

CMemoryFileSystem::CMemoryFileSystem(std::string name, std::string scheme)
    : m_name(std::move(name)), m_scheme(std::move(scheme)) {
    // The root entry must be there from the start, since opening an out stream at "/a.txt" or
    // renaming to it requires the parent "/" to exist.
    m_entries["/"].folder = true;
}

// Creates the missing parent folders and replaces earlier content. The file gets a new block
// rather than a change to the old one.
void CMemoryFileSystem::putFile(const std::string& path, const std::string& content) {
    putFolder(parentOf(path));
    Entry& file = m_entries[path];
    file.folder = false;
    file.data = newObject<CMemoryBlock>(static_cast<std::int32_t>(content.size()), content.data());
}

void CMemoryFileSystem::putFolder(const std::string& path) {
    // Adds a folder for each prefix that ends in a slash: "/a/b/" gives "/", "/a/" and "/a/b/".
    // Text after the last slash is ignored, so "/a/b" gives only "/" and "/a/". Folders already
    // present are kept as they are.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        m_entries[path.substr(0, slash + 1)].folder = true;
    }
}

bool CMemoryFileSystem::has(const std::string& path) const {
    return m_entries.count(path) > 0;
}

std::string CMemoryFileSystem::content(const std::string& path) const {
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || !found->second.data) {
        return "<none>";
    }
    const IMemoryBlock& block = *found->second.data;
    return std::string(reinterpret_cast<const char*>(block.getData()),
                       static_cast<std::size_t>(block.getSize()));
}

// Lists all depths, without the folder itself. The test is a plain text prefix, so the argument
// should end in "/": "/a/" finds "/a/x" and "/a/b/y", while "/a" would also find "/ab". The result
// is a separate list of paths, which lets callers erase entries while they walk it.
std::vector<std::string> CMemoryFileSystem::listBelow(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : m_entries) {
        if (path != folder && path.starts_with(folder)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Finds without inserting, unlike the index operator on the map, so asking for a missing path does
// not create it.
CMemoryFileSystem::Entry* CMemoryFileSystem::entry(const std::string& path) {
    const auto found = m_entries.find(path);
    return found == m_entries.end() ? nullptr : &found->second;
}

P<IURI> CMemoryFileSystem::uri(const std::string& path) const {
    P<IURI> result;
    return newURIFromString(result, String::fromUTF8Bytes(m_scheme + ":" + path));
}

std::string CMemoryFileSystem::pathOf(const IURI& uri) const {
    return uri.getPath().toStdString();
}

void CMemoryFileSystem::announceVolume(const std::string& path, bool added) {
    // Walks a copy, because a listener may add or remove listeners during its callback, which
    // would invalidate iterators over the original. One removed during the pass is still called if
    // its turn has not come, so it must stay alive until the pass ends. The last registered
    // listener is called first.
    const std::vector<IFileSystemVolumeListener*> listeners = volumeListeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (added) {
            (*it)->onVolumeAdded(this, *uri(path));
        } else {
            (*it)->onVolumeRemoved(this, *uri(path));
        }
    }
}

bool CMemoryFileSystem::isUriSupported(const IURI& uri) {
    return uri.isScheme(String::fromUTF8Bytes(m_scheme));
}

// Matches the ids built by getVolumeIds(): with the scheme "mem" and the name "disk" the id is
// "memvol:disk".
bool CMemoryFileSystem::isVolumeId(const String& id) {
    return id.toStdString().starts_with(m_scheme + "vol:");
}

P<IFileSystemVolume> CMemoryFileSystem::getVolume(const IURI&) {
    return newObject<CNamedThing>(m_name);
}

P<IFileSystemVolume> CMemoryFileSystem::getVolumeById(const String&) {
    return newObject<CNamedThing>(m_name);
}

P<IConstEnum> CMemoryFileSystem::getVolumeIds(const String& scheme) {
    // An empty scheme asks for the volumes of all schemes, so it also gets this volume's id.
    if (!scheme.isEmpty() && scheme.toStdString() != m_scheme) {
        return enumOf({});
    }
    return enumOf({P<IBase>(String::fromUTF8Bytes(m_scheme + "vol:" + m_name).get())});
}

void CMemoryFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    volumeListeners.push_back(listener);
}

void CMemoryFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    volumeListeners.push_back(listener);
    // The second list only holds on to the listener. removeVolumeListener() does not touch it, so
    // an owned listener stays there after it stops being notified.
    m_ownedListeners.emplace_back(listener);
}

void CMemoryFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    // Removes one registration per call: a listener added twice is still notified once after the
    // first removal. An unknown listener is ignored.
    const auto found = std::find(volumeListeners.begin(), volumeListeners.end(), listener);
    if (found != volumeListeners.end()) {
        volumeListeners.erase(found);
    }
}

// A fixed figure, tied neither to the stored bytes nor to the write limit.
std::int64_t CMemoryFileSystem::getAvailableSpaceInFolder(const IURI&) {
    return 1000;
}

P<IConstEnum> CMemoryFileSystem::getRootUris() {
    return enumOf({P<IBase>(uri("/").get())});
}

P<IConstEnum> CMemoryFileSystem::getPathUris(const IURI& item) {
    std::vector<P<IBase>> chain;
    const std::string path = pathOf(item);
    // Builds the chain from the root down to the item: "/a/b.txt" gives "/", "/a/" and "/a/b.txt".
    // The items need not exist. A folder path is complete after the loop, since its own last slash
    // already added it.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        chain.emplace_back(uri(path.substr(0, slash + 1)).get());
    }
    if (!isFolderPath(path)) {
        chain.emplace_back(uri(path).get());
    }
    return enumOf(chain);
}

P<IFileObjectCursor> CMemoryFileSystem::createFolderContentsCursor(const IURI& folder,
                                                                   const String&) {
    return createFolderContentsCursor(folder);
}

P<IFileObjectCursor> CMemoryFileSystem::createFolderContentsCursor(const IURI& folder) {
    const std::string path = pathOf(folder);
    // has() comes first because the index operator would otherwise add an entry for a missing
    // folder. The path must carry its final "/", as no completion is tried here.
    if (!has(path) || !m_entries[path].folder) {
        throw CFileNotFoundError(&folder);
    }
    // listBelow() returns all depths, so only paths whose parent is this folder are kept: for
    // "/a/" that is "/a/x" and "/a/b/", but not "/a/b/y". The cursor gets this list as it is now;
    // items added later do not appear in it.
    std::vector<std::string> children;
    for (const std::string& below : listBelow(path)) {
        if (parentOf(below) == path) {
            children.push_back(below);
        }
    }
    return newObject<CMemoryFileObject>(*this, children);
}

bool CMemoryFileSystem::isVirtualUri(const IURI&) {
    // Decided for the whole file system by its name, so a test gets virtual URIs by constructing
    // it with the name "virtual".
    return m_name == "virtual";
}

P<IFileObject> CMemoryFileSystem::createFileObject(const IURI& uri) {
    std::string path = pathOf(uri);
    // The exact path is tried first, and the folder form only when that fails.
    if (!has(path) && !isFolderPath(path) && has(path + "/")) {
        path += "/";  // a folder named without its "/"
    }
    if (!has(path)) {
        throw CFileNotFoundError(&uri);
    }
    return CMemoryFileObject::forItem(*this, path);
}

P<IFileInformation> CMemoryFileSystem::getFileInformation(const IURI&) {
    return newObject<CNamedThing>(m_name);
}

void CMemoryFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                                 ICopyFileProgessListener* listener) {
    if (!copiesItself || !isUriSupported(source)) {
        IFileSystem::copyFile(source, destination, overwrite, listener);
    }
    const std::string from = pathOf(source);
    const std::string to = pathOf(destination);
    if (!has(from)) {
        throw CFileNotFoundError(&source);
    }
    if (!overwrite && has(to)) {
        throw CFileError(String("exists"));
    }
    // Copies in one go; a listener that answers false stops it before anything is written.
    const std::int64_t size = m_entries[from].data->getSize();
    // The single report gives the full size as both values, before the file is written. A refusal
    // returns normally and leaves neither a destination nor a log line.
    if (listener != nullptr && !listener->onProgress(size, size)) {
        return;
    }
    // The bytes pass through a string into a new block, so later writes to one file do not reach
    // the other. Missing destination folders are created by putFile().
    putFile(to, content(from));
    log.push_back("copyFile " + from + " " + to);
}

bool CMemoryFileSystem::deleteFile(const IURI& uri, bool undoable) {
    const std::string path = pathOf(uri);
    // Logged before the checks, so the log shows attempts as well as successes, here and in the
    // folder deletions. copyFile() logs only finished copies.
    log.push_back("deleteFile " + path + (undoable ? " undoable" : ""));
    if (!has(path) || m_entries[path].folder) {
        return false;
    }
    m_entries.erase(path);
    return true;
}

bool CMemoryFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    const std::string path = pathOf(uri);
    log.push_back("deleteFolder " + path + (undoable ? " undoable" : ""));
    // Refuses a folder that still has something below it; deleteNonEmptyFolder() is the way to
    // remove it with its content.
    if (!has(path) || !listBelow(path).empty()) {
        return false;
    }
    m_entries.erase(path);
    return true;
}

bool CMemoryFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    const std::string path = pathOf(uri);
    log.push_back("deleteNonEmptyFolder " + path + (undoable ? " undoable" : ""));
    // The final "/" is required because listBelow() compares prefixes: for "/a" it would also
    // return "/ab.txt", which would then be erased. The root is refused so that the file system
    // keeps its top folder. An empty folder is accepted.
    if (!has(path) || !isFolderPath(path) || path == "/") {
        return false;
    }
    for (const std::string& below : listBelow(path)) {
        m_entries.erase(below);
    }
    m_entries.erase(path);
    return true;
}

bool CMemoryFileSystem::createFolder(const IURI& uri, bool strict) {
    const std::string path = pathOf(uri);
    if (!isFolderPath(path)) {
        throw CError(String("not a folder URI"));
    }
    // Without its slash the path is the key a file of that name would have, so "/a/" is refused
    // while a file "/a" exists.
    if (has(path.substr(0, path.size() - 1))) {
        throw CError(String("a file is in the way"));
    }
    if (has(path)) {
        // An existing folder is an error only in strict mode; otherwise it counts as success.
        // Missing parents are created in both modes.
        if (strict) {
            throw CError(String("the folder exists"));
        }
        return true;
    }
    putFolder(path);
    return true;
}

void CMemoryFileSystem::rename(const IURI& source, const IURI& destination) {
    if (!canRename) {
        IFileSystem::rename(source, destination);
    }
    const std::string from = pathOf(source);
    const std::string to = pathOf(destination);
    log.push_back("rename " + from + " " + to);
    // The destination's parent must exist, but the exception names the source in both cases.
    if (!has(from) || !has(parentOf(to))) {
        throw CFileNotFoundError(&source);
    }
    // Only a folder is refused when the destination exists; a file replaces the entry already
    // there.
    if (isFolderPath(from)) {
        if (has(to)) {
            throw CError(String("the folder exists"));
        }
        for (const std::string& below : listBelow(from)) {
            // Moves each item by swapping the leading folder path: from "/a/" to "/b/", the item
            // "/a/c/x" becomes "/b/" + "c/x". Both paths must end in "/" for the parts to join
            // correctly. The whole entry is assigned, so times and data go along.
            m_entries[to + below.substr(from.size())] = m_entries[below];
            m_entries.erase(below);
        }
    }
    // Moves the item itself, a file or the folder whose content was moved above.
    m_entries[to] = m_entries[from];
    m_entries.erase(from);
}

// Each call makes a new factory, but they all work on this file system's entries, so a file
// written through one can be read through another.
P<IStreamFactory> CMemoryFileSystem::streamFactory() {
    return newObject<CMemoryStreamFactory>(*this);
}

}  // namespace vanto::testing
