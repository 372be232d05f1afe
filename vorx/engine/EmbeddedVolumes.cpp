/*
 * Opens ISO 9660, Joliet and UDF file systems that lie inside another file or a device, and hands
 * out their entries. A locator text is parsed, volume() supplies the file system from a short list
 * of open ones or opens it, and find() walks the path to a node. openFile turns that node into a
 * stream, while GetEntry and GetEntryEnum wrap it in objects that keep the CEmbeddedVolumes alive
 * for later locators. The list m_open is ordered by last use and guarded by m_lock.
 */
#include "vorx/engine/EmbeddedVolumes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/Locators.h"
#include "vorx/engine/UdfVolume.h"

namespace vorx::engine {
namespace {

// The read side's flags: the Joliet tree, or the ISO 9660 tree of level 1 names.
constexpr int32_t kJolietTree = 0x8;
constexpr int32_t kIsoTree = 0x1;

// GetName hands over a reference, which the temporary releases once the text has been copied out.
std::string nameOf(INode* node) {
    return narrowTextOf(Ref<IString>::adopt(node->GetName()).get());
}

bool isDirectory(INode* node) {
    return bool(query<IDirectory>(node, kIdDirectory));
}

// The children of a directory, loaded.
std::vector<Ref<INode>> childrenOf(IDirectory* directory) {
    // The vector holds its own references, so the children outlive the enumerator. Without an
    // enumerator the result is empty, just as for an empty directory.
    std::vector<Ref<INode>> children;
    directory->Load(kEnumAll);
    const Ref<IEnum> all = Ref<IEnum>::adopt(directory->Enumerate(kEnumAll));
    if (!all) {
        return children;
    }
    all->Reset();
    while (all->HasMore()) {
        if (auto child = Ref<INode>::adopt(static_cast<INode*>(all->Next(kIdNode)))) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

// An entry of an embedded file system: its node and its locator text.
class CEmbeddedEntry final : public CThreadSafeInterface_Impl<IEmbeddedEntry, kIdEmbeddedEntry> {
public:
    CEmbeddedEntry(Ref<INode> node, std::string text, CEmbeddedVolumes* volumes)
        : m_node(std::move(node)),
          m_text(std::move(text)),
          m_volumes(Ref<CEmbeddedVolumes>::share(volumes)) {}
    IString* GetName() override { return m_node->GetName(); }
    // An unknown kind gets the modification date.
    SNodeTime GetDate(int32_t kind) override {
        switch (kind) {
            case kSourceDateCreated:
                return m_node->GetDate(kDateCreated);
            case kSourceDateAccessed:
                return m_node->GetDate(kDateAccessed);
            default:
                return m_node->GetDate(kDateModified);
        }
    }
    IString* GetSourceText() override { return makeNarrowText(m_text.c_str(), -1); }
    uint64_t GetSize() override { return m_node->GetSize(); }
    // The locator is given the text and the volumes rather than the node.
    IReadStreamLocator* CreateSourceLocator() override {
        return CLocator::create(m_text, m_volumes.get());
    }
    const Ref<INode>& node() const { return m_node; }
    const std::string& text() const { return m_text; }

private:
    const Ref<INode> m_node;
    const std::string m_text;
    const Ref<CEmbeddedVolumes> m_volumes;
};

// The entries of one directory, in the order of its tree. After Open the first entry (if any)
// is current; GetEntry answers none for an empty directory and MoveNext false after the last.
class CEmbeddedEntryEnum final
    : public CThreadSafeInterface_Impl<IEmbeddedEntryEnum, kIdEmbeddedEntryEnum> {
public:
    CEmbeddedEntryEnum(Ref<IDirectory> directory, std::string text, CEmbeddedVolumes* volumes)
        : m_directory(std::move(directory)),
          m_text(std::move(text)),
          m_volumes(Ref<CEmbeddedVolumes>::share(volumes)) {}
    // Succeeds for an empty directory too; calling it again reloads the children and starts from
    // the first.
    bool Open() override {
        m_children = childrenOf(m_directory.get());
        m_index = 0;
        m_open = true;
        return true;
    }
    // The index stops at the number of children. With two, the first call moves to 1 and answers
    // true, the second moves to 2 and answers false, and further calls change nothing.
    bool MoveNext() override {
        if (!m_open || m_index >= m_children.size()) {
            return false;
        }
        return ++m_index < m_children.size();
    }
    bool IsDirectory() override { return current() && isDirectory(current()); }
    IEmbeddedEntry* GetEntry() override {
        INode* node = current();
        if (!node) {
            return nullptr;
        }
        // Directory texts end in a slash, so that a child's name can be appended directly.
        const std::string text = m_text + nameOf(node) + (isDirectory(node) ? "/" : "");
        return new CEmbeddedEntry(Ref<INode>::share(node), text, m_volumes.get());
    }
    // The new enumerator is not open yet: until its Open is called it has no current entry. A file
    // yields null.
    IEmbeddedEntryEnum* GetContents() override {
        INode* node = current();
        auto directory = query<IDirectory>(node, kIdDirectory);
        if (!directory) {
            return nullptr;
        }
        return new CEmbeddedEntryEnum(std::move(directory), m_text + nameOf(node) + "/",
                                      m_volumes.get());
    }
    void Close() override {
        // The references to the children are dropped before the directory is unloaded. The index
        // may stay as it is, because current() checks m_open first.
        m_children.clear();
        m_open = false;
        m_directory->Unload();
    }

private:
    // The pointer is borrowed from m_children and carries no reference, so it ends with Close or
    // another Open.
    INode* current() const {
        return m_open && m_index < m_children.size() ? m_children[m_index].get() : nullptr;
    }
    const Ref<IDirectory> m_directory;
    const std::string m_text;
    const Ref<CEmbeddedVolumes> m_volumes;
    std::vector<Ref<INode>> m_children;
    size_t m_index = 0;
    bool m_open = false;
};

// The sector size of the data sessions an embedded file system may start a later session of.
constexpr int64_t kSessionSectorSize = 2048;

}  // namespace

CEmbeddedVolumes* CEmbeddedVolumes::create(IManager* services) {
    return new CEmbeddedVolumes(services);
}

// Describes what lies at the path so that a replaced object can be told from the one opened
// before. A failed stat gives a default identity.
CEmbeddedVolumes::Identity CEmbeddedVolumes::identityOf(const std::string& path,
                                                        std::int64_t offset) {
    Identity identity;
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) {
        return identity;
    }
    identity.device = facts.st_dev;
    identity.inode = facts.st_ino;
    identity.size = facts.st_size;
    // Seconds and nanoseconds are joined into one number, so 1 s and 5 ns become 1000000005 and
    // two writes within the same second can differ.
    identity.modified = facts.st_mtim.tv_sec * 1'000'000'000LL + facts.st_mtim.tv_nsec;
    identity.changed = facts.st_ctim.tv_sec * 1'000'000'000LL + facts.st_ctim.tv_nsec;
    // Size and times of a device node do not follow the disc inside it, so the content of a few
    // sectors has to stand in for them.
    if (!S_ISREG(facts.st_mode)) {
        // The volume descriptors of ISO 9660 (sector 16 on) and UDF's anchor (sector 256).
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // With offset 0 these reads start at bytes 32768, 34816 and 524288.
            for (const std::int64_t sector : {16, 17, 256}) {
                std::string block(kSessionSectorSize, '\0');
                const ssize_t got =
                    ::pread(fd, block.data(), block.size(), offset + sector * kSessionSectorSize);
                // Trims the block to what was read; a failed read, with got at -1, adds nothing
                // instead of a block of zeros.
                block.resize(got > 0 ? static_cast<size_t>(got) : 0);
                identity.descriptors += block;
            }
            ::close(fd);
        }
    }
    return identity;
}

Ref<IVolume> CEmbeddedVolumes::volume(const EmbeddedLocator& locator) {
    // The tree is part of the key, so one object can be open as UDF, Joliet and ISO 9660 side by
    // side.
    const std::string key =
        embeddedBaseOf(locator.object, locator.offset) + (locator.udf      ? "udf"
                                                          : locator.joliet ? "joliet"
                                                                           : "iso9660");
    const auto path = localPathOf(locator.object);
    if (!path) {
        return {};
    }
    // Taken before the object is opened: if it changes in between, the stored identity is the
    // older one and the next call opens it anew. It also keeps this file access outside the lock.
    const Identity identity = identityOf(*path, locator.offset);
    // Held until the volume is open, so two threads asking for the same one do not both open it.
    std::lock_guard guard(m_lock);
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it->key == key) {
            if (it->identity != identity) {
                // Another object at the same place: what was read of the old one is stale.
                m_open.erase(it);
                // The iterator is invalid after the erase, so the loop must end here; the code
                // below opens the object again.
                break;
            }
            // Moves the entry to the front as the most recently used. splice keeps the iterator
            // valid, so it can still be read afterwards.
            m_open.splice(m_open.begin(), m_open, it);
            return it->volume;
        }
    }
    const auto whole = Ref<IReadStream>::adopt(createFileReadStream(*path));
    // An offset at or past the end leaves nothing to open, and the test keeps the unsigned
    // subtraction below from wrapping. A negative offset becomes a huge number in the cast and
    // fails here too.
    if (!whole || whole->GetSize() <= static_cast<uint64_t>(locator.offset)) {
        return {};
    }
    const auto part = Ref<IReadStream>::adopt(
        m_services->CreatePartStream(whole.get(), static_cast<uint64_t>(locator.offset),
                                     whole->GetSize() - static_cast<uint64_t>(locator.offset)));
    if (locator.udf) {
        // UDF places its structures by the medium's block numbers, from the session's anchor.
        if (locator.offset % kSessionSectorSize != 0) {
            return {};
        }
        // Gets the whole object plus a starting block instead of the part stream: offset 1048576
        // is block 512.
        auto udf = Ref<IVolume>::adopt(
            openUdfVolume(m_services.get(), whole.get(), locator.offset / kSessionSectorSize));
        if (!udf) {
            return {};
        }
        m_open.push_front(Open{key, identity, udf});
        // Drops the volume unused for longest. Callers that still hold a reference to it can go on
        // using it.
        if (m_open.size() > kKeptVolumes) {
            m_open.pop_back();
        }
        return udf;
    }
    const auto fileSystem = Ref<CISOFilesystem>::adopt(
        new CISOFilesystem(m_services.get(), locator.joliet ? kJolietTree : kIsoTree));
    // A file system further into the object is a later session of the medium the object
    // holds: its sector numbers count from the medium's first sector, not from the session's.
    Ref<IVolume> opened;
    // Offset 40960, for example, is tried as a session that starts at sector 20.
    if (part && locator.offset > 0 && locator.offset % kSessionSectorSize == 0) {
        const auto session = Ref<ISession>::adopt(
            createSession(part.get(), locator.offset / kSessionSectorSize, true));
        opened = Ref<IVolume>::adopt(fileSystem->OpenSessionVolume(session.get(), nullptr));
    }
    // Reached at offset 0, at an offset within a sector, or when the session attempt failed. Here
    // sector numbers count from the start of the part, as in an image that was embedded whole.
    if (!opened && part) {
        opened = Ref<IVolume>::adopt(fileSystem->OpenVolume(part.get(), nullptr));
    }
    if (!opened) {
        return {};
    }
    // A Joliet locator needs the Joliet tree itself, not the ISO tree in its place.
    const auto iso = query<IISOVolume>(opened.get(), kIdISOVolume);
    // Returns before the list is touched, so a refused volume is not kept.
    if (locator.joliet && (!iso || !iso->HasJolietTree())) {
        return {};
    }
    m_open.push_front(Open{key, identity, opened});
    if (m_open.size() > kKeptVolumes) {
        m_open.pop_back();
    }
    return opened;
}

// An empty path gives the root directory; a missing name gives an empty reference.
Ref<INode> CEmbeddedVolumes::find(const EmbeddedLocator& locator) {
    const Ref<IVolume> opened = volume(locator);
    if (!opened) {
        return {};
    }
    Ref<INode> node = Ref<INode>::adopt(opened->GetRootDirectory());
    std::string_view rest = locator.path;
    while (node && !rest.empty()) {
        // Takes one name per round: for a/b.txt first a, leaving b.txt, then b.txt, leaving
        // nothing. Without a slash, substr takes the whole rest.
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // A file in the middle of a path has no children to search, so the walk ends without a
        // result.
        const auto directory = query<IDirectory>(node.get(), kIdDirectory);
        if (!directory) {
            return {};
        }
        Ref<INode> found;
        for (Ref<INode>& child : childrenOf(directory.get())) {
            // Names must match exactly, including case; the first match is taken.
            if (nameOf(child.get()) == name) {
                found = std::move(child);
                break;
            }
        }
        // When no child matched, node becomes empty, which ends the loop.
        node = std::move(found);
        // A name followed by "/" must be a directory.
        if (node && slash != std::string_view::npos && !isDirectory(node.get())) {
            return {};
        }
    }
    return node;
}

Ref<IReadStream> CEmbeddedVolumes::openFile(std::string_view text) {
    const auto locator = parseEmbeddedLocator(text);
    // A pattern stands for the contents of a directory, not for a file, and has no stream.
    if (!locator || locator->pattern) {
        return {};
    }
    // The reference returned by find lives until the end of this statement, long enough for query
    // to take its own. A directory has no file interface and gives an empty result.
    const auto file = query<IFile>(find(*locator).get(), kIdFile);
    return file ? Ref<IReadStream>::adopt(file->GetSourceStream()) : Ref<IReadStream>();
}

// Accepts only patterns. The last three characters are the pattern itself; without them the text
// names the directory, and each entry's name is appended to it. The caller must call Open on the
// result before reading entries.
IEmbeddedEntryEnum* CEmbeddedVolumes::GetEntryEnum(IString* pattern) {
    const std::string text = narrowTextOf(pattern);
    const auto locator = parseEmbeddedLocator(text);
    if (!locator || !locator->pattern) {
        return nullptr;
    }
    auto directory = query<IDirectory>(find(*locator).get(), kIdDirectory);
    if (!directory) {
        return nullptr;
    }
    // The entries' texts continue the pattern's directory text.
    return new CEmbeddedEntryEnum(std::move(directory), text.substr(0, text.size() - 3), this);
}

// Accepts a file as well as a directory, but no pattern. The entry keeps the text as the caller
// wrote it.
IEmbeddedEntry* CEmbeddedVolumes::GetEntry(IString* directory) {
    const std::string text = narrowTextOf(directory);
    const auto locator = parseEmbeddedLocator(text);
    if (!locator || locator->pattern) {
        return nullptr;
    }
    Ref<INode> node = find(*locator);
    if (!node) {
        return nullptr;
    }
    return new CEmbeddedEntry(std::move(node), text, this);
}

void CEmbeddedVolumes::clear() {
    // Declared before the guard and so destroyed after it: the volumes are released once the lock
    // is free, and other threads do not wait for that.
    std::list<Open> dropped;
    std::lock_guard guard(m_lock);
    std::swap(dropped, m_open);
}

}  // namespace vorx::engine
