/*
 * Gives the folder tests real directories on disk and a local file system object whose roots and
 * volume news the test controls. A CScratchFolder creates entries and turns their relative paths
 * into "file" URIs. The test hands such URIs to CVolumesFileSystem as roots, and the control under
 * test reads them back through getRootUris(). New roots and the news about them are separate
 * steps: setRoots() first, then announce(). One mutex guards the roots and the listener list, so
 * news may come from another thread. The icon variants wrap what the file system returns and
 * change only the icon URI.
 */
#pragma once

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/skin/BaseSkinProvider.h"
#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/IconFactory.h"

namespace common::components::wx::testing {

// Runs events until the condition holds (true) or the seconds have passed (false): reports that
// wait for a timer arrive late on a busy machine.
inline bool waitLong(const std::function<bool()>& condition, int seconds = 20) {
    // Each round is one waitFor call that runs events until the condition holds or its own timeout
    // ends, so the real limit is the number of rounds times that timeout.
    for (int second = 0; second < seconds; ++second) {
        if (vanto::gui::win32::testing::waitFor(condition)) {
            return true;
        }
    }
    // One last look catches a condition that became true as the last round ended. With zero or
    // negative seconds this is the only check, and no events run.
    return condition();
}

// A folder of its own below the temporary folder, removed with everything in it.
class CScratchFolder {
public:
    // Throws if the folder cannot be created, so a test never goes on without its directory.
    explicit CScratchFolder(const std::string& name) {
        // Shared by all instances, and atomic so that folders made on different threads still get
        // different numbers.
        static std::atomic<int> counter{0};
        // For the name "tree-fill" in process 4711 the first folder is "tw-tree-fill-4711-0" and
        // the next one made ends in "-1". The process id keeps test programs that run side by side
        // apart.
        m_path =
            std::filesystem::temp_directory_path() /
            ("tw-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are used again by the system, so a run that ended without its destructor may
        // have left a folder of this very name. Its old entries would show up in the tree.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder() {
        // The overload with an error code does not throw on file system errors. A destructor is
        // noexcept by default, so an exception leaving it would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two objects with the same path would both remove it, and the first to go would take the
    // folder away from the other.
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Creates a folder ("a/b/") or a file ("a/b.txt") below the folder.
    void put(const std::string& relative) const {
        // The relative path must not start with "/": joining an absolute path replaces the left
        // side, and the entry would land outside the scratch folder.
        const std::filesystem::path target = m_path / relative;
        if (!relative.empty() && relative.back() == '/') {
            std::filesystem::create_directories(target);
        } else {
            // Parents are made on the way, so "A/track2/deeper/" or "R/docs/a.txt" needs no
            // earlier call for the folders above it.
            std::filesystem::create_directories(target.parent_path());
            // A file holds its own relative path as content, so it is not empty: "A/file.txt" has
            // 10 bytes.
            std::ofstream(target) << relative;
        }
    }
    // The "file" URI of an entry, in folder form for "a/b/".
    vanto::P<vanto::IURI> uri(const std::string& relative = "") const {
        // Joining "" or "a/b/" already leaves a "/" at the end, so the check below adds one only
        // where it is lacking and does not double it.
        std::string text = (m_path / relative).string();
        if (relative.empty() || relative.back() == '/') {
            if (text.back() != '/') {
                text += '/';
            }
        }
        return uriOfPath(text);
    }
    // The text decides the form: a path ending in "/" gives a folder URI, one without gives the
    // plain form. Tests use this to hand the tree a folder without its "/". The bytes are read as
    // UTF-8.
    static vanto::P<vanto::IURI> uriOfPath(const std::string& path) {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromParts(uri, vanto::String("file"), vanto::String::fromUTF8Bytes(path),
                               vanto::String(""), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null));
        return uri;
    }

private:
    std::filesystem::path m_path;
};

// The local file system whose roots are folders the test chooses (its "volumes"), and whose
// volume news the test sends. It keeps a reference to every listener it was given, as a file
// system that has copied its listener list before passing on news would.
class CVolumesFileSystem : public vanto::win32::CFileSystem {
public:
    // Only stores the list. Nobody is told, so a test that wants the change noticed calls
    // announce() afterwards.
    void setRoots(std::vector<vanto::P<vanto::IURI>> roots) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_roots = std::move(roots);
    }
    // Tells the listeners registered now, on the calling thread.
    void announce(bool added) {
        // The list is copied under the lock and the listeners are called without it. A listener
        // may call getRootUris() or removeVolumeListener() from its callback, and locking the
        // non-recursive mutex twice on one thread would hang. The copy also keeps a listener alive
        // if it is removed meanwhile; it still gets this news.
        std::vector<vanto::P<vanto::IFileSystemVolumeListener>> listeners;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            listeners = m_listeners;
        }
        // A new URI with nothing filled in, so the news does not say which volume changed. A
        // listener has to read the roots again to find out.
        const vanto::P<vanto::IURI> volume = vanto::newObject<vanto::CURI>();
        for (const auto& listener : listeners) {
            if (added) {
                listener->onVolumeAdded(this, *volume);
            } else {
                listener->onVolumeRemoved(this, *volume);
            }
        }
    }
    // Lets a test see whether the control registered itself and took itself off again.
    std::size_t listenerCount() {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_listeners.size();
    }

    // Hands out clones in a new array, so a caller can change a URI or keep the enumerator across
    // a later setRoots() without touching the stored roots.
    vanto::P<vanto::IConstEnum> getRootUris() override {
        const std::lock_guard<std::mutex> lock(m_lock);
        vanto::P<vanto::IArray> array;
        vanto::newArray(array);
        for (const auto& root : m_roots) {
            array->add(root->clone().get());
        }
        return array->createConstEnum();
    }
    // Looks at the scheme only. A "file" URI outside the roots is supported too, so two of these
    // file systems also accept each other's folders.
    bool isUriSupported(const vanto::IURI& uri) override {
        return uri.isScheme(vanto::String("file"));
    }
    // A plain substring search: "R/virtual/" matches, and so does everything below it, such as
    // "R/virtual/inner/".
    bool isVirtualUri(const vanto::IURI& uri) override {
        const std::string path = uri.getPath().toStdString();
        return path.find("/virtual") != std::string::npos;
    }
    // Duplicates are kept: a listener added twice is told twice and has to be removed twice.
    void addVolumeListener(vanto::IFileSystemVolumeListener* listener) override {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_listeners.emplace_back(listener);
    }
    // Compares addresses and takes out the first match; a listener that is not in the list is
    // ignored.
    void removeVolumeListener(vanto::IFileSystemVolumeListener* listener) override {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto it =
            std::find_if(m_listeners.begin(), m_listeners.end(),
                         [listener](const auto& kept) { return kept.get() == listener; });
        if (it != m_listeners.end()) {
            m_listeners.erase(it);
        }
    }

private:
    // Guards both lists below, since a test may call announce() on a thread other than the one
    // that registers listeners.
    std::mutex m_lock;
    std::vector<vanto::P<vanto::IURI>> m_roots;
    std::vector<vanto::P<vanto::IFileSystemVolumeListener>> m_listeners;
};

}  // namespace common::components::wx::testing

namespace common::components::wx::testing {

// A file object that shows the icon theme's folder pictures (the local file system's own
// objects carry no icon).
class CFolderIconObject : public vanto::CObject, public vanto::IFileObject {
public:
    // The inner object must not be null: the methods below, apart from getIconUri(), call it
    // without a check.
    explicit CFolderIconObject(const vanto::P<vanto::IFileObject>& inner) : m_inner(inner) {}
    std::int32_t getType() override { return m_inner->getType(); }
    bool isFile() override { return m_inner->isFile(); }
    bool isFolder() override { return m_inner->isFolder(); }
    bool mightContainFolders() override { return m_inner->mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return m_inner->mightContainNonVirtualItems(); }
    vanto::String getName() override { return m_inner->getName(); }
    std::int64_t getSize() override { return m_inner->getSize(); }
    std::int64_t getAccessTimeMicros() override { return m_inner->getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return m_inner->getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return m_inner->getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { m_inner->setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return m_inner->getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { m_inner->setAttributes(attributes); }
    vanto::P<vanto::IURI> getUri() override { return m_inner->getUri(); }
    // Does not ask whether the inner object is a folder, so a file gets a folder picture here too.
    // The cursor below does make that distinction.
    vanto::P<vanto::IURI> getIconUri(bool open) override {
        return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? 4 : 3);
    }
    vanto::String getTypeName() override { return m_inner->getTypeName(); }

private:
    vanto::P<vanto::IFileObject> m_inner;
};

// A folder listing whose folders show the icon theme's folder pictures.
class CFolderIconCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    // The wrapper has no position of its own: next() moves the inner cursor, and the getters tell
    // about the entry that one stands on.
    explicit CFolderIconCursor(const vanto::P<vanto::IFileObjectCursor>& inner) : m_inner(inner) {}
    bool next() override { return m_inner->next(); }
    // The sub-folder cursor is wrapped again; otherwise the icons would stop at the first level.
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override {
        return vanto::newObject<CFolderIconCursor>(m_inner->createSubFolderCursor());
    }
    std::int32_t getType() override { return m_inner->getType(); }
    bool isFile() override { return m_inner->isFile(); }
    bool isFolder() override { return m_inner->isFolder(); }
    bool mightContainFolders() override { return m_inner->mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return m_inner->mightContainNonVirtualItems(); }
    vanto::String getName() override { return m_inner->getName(); }
    std::int64_t getSize() override { return m_inner->getSize(); }
    std::int64_t getAccessTimeMicros() override { return m_inner->getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return m_inner->getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return m_inner->getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { m_inner->setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return m_inner->getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { m_inner->setAttributes(attributes); }
    vanto::P<vanto::IURI> getUri() override { return m_inner->getUri(); }
    // Depends on the current entry: a folder gets picture 4 when open and 3 when closed, a file
    // gets null.
    vanto::P<vanto::IURI> getIconUri(bool open) override {
        return m_inner->isFolder()
                   ? vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? 4 : 3)
                   : nullptr;
    }
    vanto::String getTypeName() override { return m_inner->getTypeName(); }

private:
    vanto::P<vanto::IFileObjectCursor> m_inner;
};

// The volumes file system whose folders show folder icons.
class CIconVolumesFileSystem : public CVolumesFileSystem {
public:
    // The base class is named in the call, because an unqualified call would come back to this
    // override without end.
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override {
        return vanto::newObject<CFolderIconObject>(CVolumesFileSystem::createFileObject(uri));
    }
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder, const vanto::String& filter) override {
        return vanto::newObject<CFolderIconCursor>(
            CVolumesFileSystem::createFolderContentsCursor(folder, filter));
    }
};

}  // namespace common::components::wx::testing

namespace common::components::wx::testing {

// The program's default skin from the build tree, with the picture loaders the program
// registers at start (once per test program).
inline vanto::P<vanto::gui::IBaseSkinProvider> defaultSkin() {
    // A local static is initialised once, even with several threads, so later calls skip the
    // lambda. Without it every call would add two more loaders to the shared image manager.
    static const bool registered = [] {
        const auto& images = vanto::gui::getImageManager();
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)registered;
    // Each call makes a new provider. TW_RESOURCE_DIR has to be defined by the build as a string,
    // and the "/" at the end gives the URI its folder form.
    return vanto::newObject<common::skin::CBaseSkinProvider>(*CScratchFolder::uriOfPath(
        std::string(TW_RESOURCE_DIR) + "/skins/default/default/baseskin/"));
}

}  // namespace common::components::wx::testing
