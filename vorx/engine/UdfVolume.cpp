/*
 * Presents a UDF file system on a medium stream as a read-only tree of volume, directory and file
 * nodes. openUdfVolume() builds one reader and one shared medium record; the volume and every node
 * hold that record, so a node may outlive the volume. A directory must be loaded before it is
 * enumerated, and each enumeration makes new nodes. A file's stream is put together from the runs
 * the reader lists, either as held buffers or as parts of the medium. Methods that would change
 * the tree refuse.
 */
#include "vorx/engine/UdfVolume.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "legacy/fs/udf/Exceptions.h"
#include "legacy/fs/udf/VolumeReader.h"
#include "vorx/Objects.h"
#include "vorx/StreamBase.h"

namespace vorx::engine {
namespace {

constexpr uint64_t kBlockSize = 2048;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kNanosecondsPerMinute = 60'000'000'000;

// What every node of one volume shares: the medium and the reader of its UDF structures. The
// medium stream is read by one node at a time.
struct SUdfMedium {
    Ref<IReadStream> stream;
    std::unique_ptr<fs::udf::CVolumeReader> reader;
    // Guards the reader, and with it the medium position the reader moves, as well as each
    // directory's m_entries and m_loaded.
    std::mutex lock;
};

void releaseBlock(void* block) {
    std::free(block);
}

// A stream that owns a copy of bytes.
Ref<IReadStream> heldStream(const std::vector<uint8_t>& bytes) {
    // malloc(0) may return null, so one byte is asked for and null then means a real failure. The
    // stream still gets the true size, 0.
    void* const block = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!block) {
        return {};
    }
    if (!bytes.empty()) {
        std::memcpy(block, bytes.data(), bytes.size());
    }
    return Ref<IReadStream>::adopt(makeBufferStream(block, bytes.size(), &releaseBlock));
}

SNodeTime nodeTimeOf(const fs::udf::Timestamp& stamp) {
    // A field out of range gives an empty time instead of being carried over by timegm(). Second
    // 60 is let through, as a leap second has it.
    if (stamp.month < 1 || stamp.month > 12 || stamp.day < 1 || stamp.day > 31 || stamp.hour > 23 ||
        stamp.minute > 59 || stamp.second > 60) {
        return {};
    }
    std::tm tm{};
    tm.tm_year = stamp.year - 1900;
    tm.tm_mon = stamp.month - 1;
    tm.tm_mday = stamp.day;
    tm.tm_hour = stamp.hour;
    tm.tm_min = stamp.minute;
    tm.tm_sec = stamp.second;
    // timegm() reads the fields as UTC whatever the host's zone is, so the result is still the
    // stamp's local time. Years before 1601 come out negative and are refused.
    const int64_t localSeconds = static_cast<int64_t>(timegm(&tm)) + kSecondsFrom1601To1970;
    if (localSeconds < 0) {
        return {};
    }
    // Adds up microseconds, then turns them into nanoseconds: 12 centiseconds, 34 hundreds and 56
    // microseconds make 120000 + 3400 + 56 = 123456, and times 1000 that is 123456000.
    const int64_t fraction =
        (stamp.centiseconds * 10'000 + stamp.hundredsOfMicroseconds * 100 + stamp.microseconds) *
        1000;
    // The zone is in minutes, so 60 gives 3600000000000 ns; an unknown zone counts as no offset.
    const int64_t offset = stamp.zoneOffset == fs::udf::kUnknownTimeZone
                               ? 0
                               : static_cast<int64_t>(stamp.zoneOffset) * kNanosecondsPerMinute;
    const int64_t local = localSeconds * 1'000'000'000 + fraction;
    return {offset, static_cast<uint64_t>(local - offset)};
}

class CUdfDirectory;

// Base of the nodes: the entry's node of the UDF structures, its name and its parent (a
// reference: a node keeps the way to the root alive, directories do not keep their children).
template <class I>
class CUdfNode
    : public CThreadSafeInterface_Impl<I, std::is_same_v<I, IDirectory> ? kIdDirectory : kIdFile> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdNode) {
            *out = static_cast<INode*>(this);
            this->AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl < I,
               std::is_same_v<I, IDirectory> ? kIdDirectory : kIdFile > ::QueryInterface(id, out);
    }
    IDirectory* GetParent() override;
    bool IsFromDisc() override { return true; }
    IString* GetName() override {
        return makeWideText(m_name.c_str(), static_cast<int32_t>(m_name.size()));
    }
    uint64_t GetSize() override { return m_node->getLength(); }
    uint64_t GetTotalSize() override { return GetSize(); }
    SNodeTime GetDate(int32_t kind) override {
        // Any kind but the access date gets the modification time. A node without the stamp gives
        // an empty time.
        const uint8_t* stamp =
            kind == kDateAccessed ? m_node->getAccessTime() : m_node->getModificationTime();
        return stamp ? nodeTimeOf(fs::udf::Timestamp::decode(stamp)) : SNodeTime{};
    }
    int32_t QueryReserved() override { return 0; }
    bool SetName(IString*) override { return false; }
    bool SetDate(int32_t, int64_t, uint64_t) override { return false; }

protected:
    CUdfNode(std::shared_ptr<SUdfMedium> medium, Ref<CUdfDirectory> parent, std::u16string name,
             std::shared_ptr<const fs::udf::IFileNode> node)
        : m_medium(std::move(medium)),
          m_parent(std::move(parent)),
          m_name(std::move(name)),
          m_node(std::move(node)) {}

    const std::shared_ptr<SUdfMedium> m_medium;
    const Ref<CUdfDirectory> m_parent;
    const std::u16string m_name;
    const std::shared_ptr<const fs::udf::IFileNode> m_node;
};

class CUdfFile final : public CUdfNode<IFile> {
public:
    CUdfFile(std::shared_ptr<SUdfMedium> medium, Ref<CUdfDirectory> parent, std::u16string name,
             std::shared_ptr<const fs::udf::IFileNode> node)
        : CUdfNode(std::move(medium), std::move(parent), std::move(name), std::move(node)) {}

    // The file's runs joined: held bytes as buffers, the rest as parts of the medium.
    IReadStream* GetSourceStream() override {
        std::vector<fs::udf::SDataRun> runs;
        try {
            std::lock_guard guard(m_medium->lock);
            runs = m_medium->reader->dataRuns(*m_node);
        } catch (const fs::CException&) {
            return nullptr;
        }
        // No runs means an empty file, which gets a stream of 0 bytes; null is kept for failures.
        if (runs.empty()) {
            return heldStream({}).detach();
        }
        std::vector<Ref<IReadStream>> parts;
        for (const fs::udf::SDataRun& run : runs) {
            Ref<IReadStream> part =
                run.held ? heldStream(run.bytes)
                         : Ref<IReadStream>::adopt(makePartStream(m_medium->stream.get(),
                                                                  run.mediumOffset, run.length));
            // A part that cannot be made or comes out with another length fails the whole file,
            // since joining it would shift all bytes after it.
            if (!part || part->GetSize() != run.length) {
                return nullptr;
            }
            parts.push_back(std::move(part));
        }
        if (parts.size() == 1) {
            return parts.front().detach();
        }
        std::vector<IReadStream*> raw;
        for (const Ref<IReadStream>& part : parts) {
            raw.push_back(part.get());
        }
        return makeJoinedStream(raw.data(), static_cast<uint32_t>(raw.size()));
    }
    bool IsImported() override { return false; }

private:
    ~CUdfFile() override = default;
};

class CUdfDirectory final : public CUdfNode<IDirectory> {
public:
    CUdfDirectory(std::shared_ptr<SUdfMedium> medium, Ref<CUdfDirectory> parent,
                  std::u16string name, std::shared_ptr<const fs::udf::IFileNode> node)
        : CUdfNode(std::move(medium), std::move(parent), std::move(name), std::move(node)) {}

    bool Load(int32_t) override {
        std::lock_guard guard(m_medium->lock);
        // A second call returns at once, while a failed one leaves m_loaded false, so the next
        // call reads the directory again. The lock comes before this check because Unload()
        // changes the flag under it.
        if (m_loaded) {
            return true;
        }
        try {
            m_entries = m_medium->reader->list(*m_node);
        } catch (const fs::CException&) {
            m_entries.clear();
            return false;
        }
        m_loaded = true;
        return true;
    }
    bool Unload() override {
        std::lock_guard guard(m_medium->lock);
        // Nodes handed out earlier keep working, since each holds its own share of the file node
        // and the medium.
        m_entries.clear();
        m_loaded = false;
        return true;
    }
    // New nodes of the loaded entries of the kind (1 directories, 2 files, 3 both).
    IEnum* Enumerate(int32_t kind) override {
        std::vector<fs::udf::SDirectoryEntry> entries;
        {
            // The list is copied under the lock, so nodes are created without holding it and a
            // Load() or Unload() meanwhile cannot disturb the loop. A directory not loaded gives
            // an empty enumeration.
            std::lock_guard guard(m_medium->lock);
            entries = m_entries;
        }
        std::vector<Ref<IInterface>> items;
        const auto self = Ref<CUdfDirectory>::share(this);
        for (fs::udf::SDirectoryEntry& entry : entries) {
            if (entry.directory && (kind & kEnumDirectories)) {
                items.push_back(Ref<IInterface>::adopt(static_cast<IDirectory*>(
                    new CUdfDirectory(m_medium, self, entry.name, entry.node))));
            } else if (!entry.directory && (kind & kEnumFiles)) {
                items.push_back(Ref<IInterface>::adopt(
                    static_cast<IFile*>(new CUdfFile(m_medium, self, entry.name, entry.node))));
            }
        }
        return makeInterfaceEnum(std::move(items));
    }
    IFile* AddCopy(INode*) override { return nullptr; }
    IFile* AddFile(IString*, IReadStream*) override { return nullptr; }
    IDirectory* AddDirectory(IString*) override { return nullptr; }
    bool Remove(INode*) override { return false; }

private:
    ~CUdfDirectory() override = default;

    std::vector<fs::udf::SDirectoryEntry> m_entries;
    bool m_loaded = false;
};

// Defined down here because turning the parent reference into an IDirectory reference needs the
// complete CUdfDirectory, which is only declared ahead of CUdfNode.
template <class I>
IDirectory* CUdfNode<I>::GetParent() {
    // The root is its own parent.
    if (!m_parent) {
        // The branch is chosen at compile time, as a file could not be returned as an IDirectory.
        // A walk upwards must stop when a directory's parent is the directory itself.
        if constexpr (std::is_same_v<I, IDirectory>) {
            this->AddRef();
            return this;
        } else {
            return nullptr;
        }
    }
    return Ref<IDirectory>(m_parent).detach();
}

class CUdfVolume final : public CThreadSafeInterface_Impl<IVolume, kIdVolume> {
public:
    // m_medium is declared before m_root and so is set first; the root's initialiser reads the
    // member, as the parameter has been moved from. The root takes the volume's label as its name,
    // which GetLabel() relies on.
    CUdfVolume(std::shared_ptr<SUdfMedium> medium)
        : m_medium(std::move(medium)),
          m_root(Ref<CUdfDirectory>::adopt(new CUdfDirectory(
              m_medium, {}, m_medium->reader->label(), m_medium->reader->root()))) {}

    bool Build(int32_t) override { return false; }
    IReadStream* GetImageStream() override { return nullptr; }
    bool Reset() override { return false; }
    bool IsBuilt() override { return true; }
    IDirectory* GetRootDirectory() override { return Ref<IDirectory>(m_root).detach(); }
    int32_t QueryReserved() override { return 0; }
    IString* GetLabel() override { return m_root->GetName(); }
    bool SetLabel(IString*) override { return false; }
    uint64_t EstimateSize(int32_t, int32_t) override { return 0; }
    bool SetStartFromSession(ISession*) override { return false; }
    bool StartsAtSession(ISession*) override { return true; }
    INameConverterFactory* GetNameConverterFactory() override { return nullptr; }

private:
    ~CUdfVolume() override = default;

    const std::shared_ptr<SUdfMedium> m_medium;
    const Ref<CUdfDirectory> m_root;
};

}  // namespace

IVolume* openUdfVolume(IManager*, IReadStream* medium, int64_t sessionStart) {
    if (!medium || sessionStart < 0) {
        return nullptr;
    }
    auto shared = std::make_shared<SUdfMedium>();
    shared->stream = Ref<IReadStream>::share(medium);
    // The reader's callback keeps this plain pointer. It stays valid because SUdfMedium declares
    // stream before reader and so destroys it after; capturing the shared record instead would
    // form a cycle.
    IReadStream* const stream = shared->stream.get();
    // The reader is only used under the medium's lock (or before the volume is handed out).
    const auto read = [stream](uint64_t block, uint8_t* dest, uint64_t count) {
        // Blocks become byte offsets: block 16 starts at 32768. More than 2097151 blocks at once
        // exceed a 32-bit length and are refused, and a failed seek or short read counts as a
        // corrupt file system.
        const uint64_t bytes = count * kBlockSize;
        if (bytes > UINT32_MAX || !moveStreamTo(stream, block * kBlockSize) ||
            readFromStream(stream, dest, static_cast<uint32_t>(bytes)) != bytes) {
            throw fs::CFilesystemCorrupt();
        }
    };
    try {
        // File system exceptions thrown while the reader is set up, those of the callback
        // included, end here as no volume.
        shared->reader = std::make_unique<fs::udf::CVolumeReader>(
            read, kBlockSize, static_cast<uint64_t>(sessionStart));
    } catch (const fs::CException&) {
        return nullptr;
    }
    return new CUdfVolume(std::move(shared));
}

}  // namespace vorx::engine
