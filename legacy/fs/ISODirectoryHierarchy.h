#pragma once
// The writers of one directory tree of a volume being built: a record table per directory
// (its size, its children's sectors and, on first read, its bytes), the two path tables, and
// the hierarchy that lays them out breadth-first and fills the tree's volume descriptor.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "legacy/fs/ISOVolume.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Streams.h"

// One directory of the tree being written.
class CISOVolume::CISODirectoryRecordTable {
public:
    using Queue = std::deque<vorx::Ref<vorx::IDirectory>>;

    // A child as the table orders it.
    struct Entry {
        vorx::Ref<vorx::INode> node;
        bool directory = false;
        // ISO identifiers: base, extension (with its dot) and version number.
        std::string base;
        std::string extension;
        uint32_t version = 0;
        // Joliet identifiers: the big-endian UCS-2 bytes.
        std::string identifier;
    };

    CISODirectoryRecordTable();
    virtual ~CISODirectoryRecordTable();
    CISODirectoryRecordTable(const CISODirectoryRecordTable&) = delete;
    CISODirectoryRecordTable& operator=(const CISODirectoryRecordTable&) = delete;

    // Sizes the directory, hands out the tables of its subdirectories in identifier order and
    // queues the subdirectories. parent is the table itself for the root.
    virtual bool Build(vorx::IManager* engine, CISOFilesystem* fileSystem,
                       CISODirectoryHierachy* hierarchy, CISODirectoryRecordTable* parent,
                       vorx::IDirectory* directory, vorx::INameConverterFactory* factory,
                       int32_t dateOption, int32_t number, Queue& queue);
    // The children (all, or only the directories) with their identifiers, in record order.
    virtual void CollectEntries(vorx::INameConverter* converter, std::vector<Entry>& list,
                                bool directoriesOnly);

    void SetLocation(int64_t sector);
    void SetNodeLocation(vorx::INode* node, int64_t sector);
    // -1 for a node that is no child.
    int64_t GetChildLocation(vorx::INode* node) const;
    void SetIdentifier(const uint8_t* bytes, int32_t length);
    const uint8_t* GetIdentifier() const { return identifier_; }
    int32_t GetIdentifierLength() const { return identifierLength_; }
    int32_t GetDirectoryNumber() const { return directoryNumber_; }
    int64_t GetLocation() const { return location_; }
    uint64_t GetSize() const { return size_; }
    // The directory's bytes, made on first read; with a reference. The stream owns its bytes:
    // it stays readable after the table is gone (see Settle).
    vorx::IReadStream* GetStream();
    // Called before the table goes while its stream may still be read elsewhere: the bytes are
    // made now, while the tree and the other tables are there, and the stream stops asking
    // the table for them.
    void Settle();
    vorx::IDirectory* directory() const { return directory_.get(); }
    CISODirectoryRecordTable* parentTable() const { return parent_; }

protected:
    // The ISO order of entries; the Joliet table overrides both.
    virtual void Identify(vorx::INameConverter* converter, Entry& entry);
    virtual bool Precedes(const Entry& a, const Entry& b) const;

private:
    // The bytes shared by the table and its stream.
    struct Bytes;
    class CBytesStream;
    // Fills the shared bytes from the tree.
    void MakeBytes();
    // Writes the record of one entry at offset; answers its length, or -1.
    int32_t WriteEntry(uint8_t* at, size_t room, const Entry& entry,
                       vorx::INameConverter* converter);

    vorx::Ref<vorx::IManager> engine_;
    vorx::Ref<CISOFilesystem> fileSystem_;
    CISODirectoryHierachy* hierarchy_ = nullptr;
    vorx::Ref<vorx::IDirectory> directory_;
    vorx::Ref<vorx::INameConverterFactory> factory_;
    CISODirectoryRecordTable* parent_ = nullptr;
    // Children by node identity, with the sector of their data; sorted by identity. A flat
    // list: one map node per file in each tree would cost more than the table itself.
    using ChildLocation = std::pair<const void*, int64_t>;
    std::vector<ChildLocation> children_;
    // The entry of key in children (a const or non-const list), or its end.
    template <class List>
    static auto findChild(List& children, const void* key);
    int32_t dateOption_ = 0;
    std::shared_ptr<Bytes> bytes_;
    uint64_t size_ = 0;
    int32_t directoryNumber_ = 0;
    int64_t location_ = -1;
    uint8_t identifier_[256] = {};
    int32_t identifierLength_ = -1;
    vorx::Ref<vorx::IReadStream> stream_;
    bool isXA_ = false;
};

// The Joliet tree's table: UCS-2 identifiers in their byte order.
class CISOVolume::CISOJolietDirectoryRecordTable : public CISOVolume::CISODirectoryRecordTable {
protected:
    void Identify(vorx::INameConverter* converter, Entry& entry) override;
    bool Precedes(const Entry& a, const Entry& b) const override;
};

// One path table of a tree, type L (little-endian) or type M (big-endian).
class CISOVolume::CISOPathTable {
public:
    CISOPathTable(vorx::IManager* engine, CISOFilesystem* fileSystem,
                  CISODirectoryHierachy* hierarchy, bool littleEndian);
    ~CISOPathTable();
    CISOPathTable(const CISOPathTable&) = delete;
    CISOPathTable& operator=(const CISOPathTable&) = delete;

    // Sizes the table from the hierarchy's record tables and makes its stream.
    bool Build();
    vorx::IReadStream* GetStream();
    // Writes the records once every directory has its sector.
    void Fill();
    // Bytes of records, without the padding to whole sectors.
    uint64_t GetSize() const { return size_; }

private:
    vorx::Ref<vorx::IManager> engine_;
    vorx::Ref<CISOFilesystem> fileSystem_;
    CISODirectoryHierachy* hierarchy_;
    bool littleEndian_;
    vorx::Ref<vorx::IReadStream> stream_;
    // Shared with the stream, which reads it after Fill.
    std::shared_ptr<std::vector<uint8_t>> buffer_;
    size_t cursor_ = 0;
    uint64_t size_ = 0;
};

// Lays out one tree (ISO: tree 0 with the primary descriptor).
class CISOVolume::CISODirectoryHierachy {
public:
    // descriptor: the tree's volume descriptor, shared with the streams that read it.
    CISODirectoryHierachy(vorx::IManager* engine, CISOFilesystem* fileSystem, CISOVolume* volume,
                          int32_t treeIndex, vorx::INameConverterFactory* factory,
                          std::shared_ptr<Sector> descriptor, int32_t dateOption);
    virtual ~CISODirectoryHierachy();
    CISODirectoryHierachy(const CISODirectoryHierachy&) = delete;
    CISODirectoryHierachy& operator=(const CISODirectoryHierachy&) = delete;

    virtual void CreateRecordTables();
    virtual void FillVolumeDescriptor();
    virtual CISODirectoryRecordTable* GetRecordTable(int32_t index);
    // The next table not handed out yet, or none.
    virtual CISODirectoryRecordTable* NextRecordTable();
    virtual int32_t GetDirectoryNumber(const CISODirectoryRecordTable* table);

    // Lays out every directory and both path tables; false when something finds no room.
    bool Build();
    // Places the tree's descriptor at exactly sector.
    bool WriteVolumeDescriptor(int64_t sector);

    vorx::IDirectory* GetDirectorySource(int32_t index);
    int32_t GetDirectoryCount();
    CISODirectoryRecordTable* GetTableOf(vorx::INode* directory);
    void SetTableOf(vorx::INode* directory, CISODirectoryRecordTable* table);
    // Records the sector of a placed file for the directory record in its parent.
    void SetNodeLocation(vorx::INode* node, int64_t sector);

    int32_t tableCount() const { return static_cast<int32_t>(tables_.size()); }
    bool isXA() const { return isXA_; }
    CISOPathTable& typeL() { return *typeL_; }
    CISOPathTable& typeM() { return *typeM_; }
    int64_t typeLSector() const { return typeLSector_; }
    int64_t typeMSector() const { return typeMSector_; }
    CISOVolume* volume() const { return volume_; }

protected:
    virtual std::unique_ptr<CISODirectoryRecordTable> MakeRecordTable();
    // Writes the label with a fresh converter of the factory into the 32-byte field.
    void WriteLabel(uint8_t* field);

    bool isXA_;
    int32_t treeIndex_;
    vorx::Ref<vorx::IManager> engine_;
    vorx::Ref<CISOFilesystem> fileSystem_;
    CISOVolume* volume_;
    vorx::Ref<vorx::INameConverterFactory> factory_;
    std::shared_ptr<Sector> descriptorBuffer_;
    uint8_t* descriptor_;
    int32_t dateOption_;
    std::vector<std::unique_ptr<CISODirectoryRecordTable>> tables_;
    size_t nextTable_ = 0;
    std::unique_ptr<CISOPathTable> typeM_;
    int64_t typeMSector_ = -1;
    std::unique_ptr<CISOPathTable> typeL_;
    int64_t typeLSector_ = -1;
    std::map<const void*, CISODirectoryRecordTable*> tableOf_;
    // Each table's directory number (its position + 1), so that a number is found directly.
    std::unordered_map<const CISODirectoryRecordTable*, int32_t> numberOf_;
};

// The Joliet tree (tree 1 with the supplementary descriptor).
class CISOVolume::CISOJolietDirectoryHierachy : public CISOVolume::CISODirectoryHierachy {
public:
    using CISODirectoryHierachy::CISODirectoryHierachy;
    void FillVolumeDescriptor() override;

protected:
    std::unique_ptr<CISODirectoryRecordTable> MakeRecordTable() override;
};
