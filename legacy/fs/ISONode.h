#pragma once
// The nodes of an ISO volume's tree: the common node, files and CD-XA files. Nodes read from a
// medium carry their directory record and read their data from it; nodes added by the caller
// carry a stream. Every node keeps what its directory records cost up to date in its parent,
// so that the volume always knows its image size.

#include <cstdint>
#include <vector>

#include "legacy/fs/ISODate.h"
#include "legacy/fs/ISOTreeVolume.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

class CISODirectory;

// Ids below 0 answer the implementing object itself: QueryInterface stores its CISONode
// address, from which the object's class is reached.
enum ISOObjectId : int32_t {
    kIdFileObject = -1,
    kIdNodeObject = -2,
    kIdDirectoryObject = -3,
    kIdXAFileObject = -6,
};

// Forwards the root and node operations of a second interface view to Base (GetSize, which
// differs between classes, is declared by each class).
#define ISO_FORWARD_NODE_OPERATIONS(Base)                                        \
    int32_t AddRef() override {                                                  \
        return Base::AddRef();                                                   \
    }                                                                            \
    int32_t Release() override {                                                 \
        return Base::Release();                                                  \
    }                                                                            \
    vorx::IDirectory* GetParent() override {                                     \
        return Base::GetParent();                                                \
    }                                                                            \
    bool IsFromDisc() override {                                                 \
        return Base::IsFromDisc();                                               \
    }                                                                            \
    vorx::IString* GetName() override {                                          \
        return Base::GetName();                                                  \
    }                                                                            \
    uint64_t GetTotalSize() override {                                           \
        return Base::GetTotalSize();                                             \
    }                                                                            \
    vorx::SNodeTime GetDate(int32_t index) override {                            \
        return Base::GetDate(index);                                             \
    }                                                                            \
    int32_t QueryReserved() override {                                           \
        return Base::QueryReserved();                                            \
    }                                                                            \
    bool SetName(vorx::IString* name) override {                                 \
        return Base::SetName(name);                                              \
    }                                                                            \
    bool SetDate(int32_t index, int64_t zoneOffset, uint64_t utcTime) override { \
        return Base::SetDate(index, zoneOffset, utcTime);                        \
    }

class CISONode : public vorx::CInterface_Impl<vorx::IUDFNode, vorx::kIdUDFNode, vorx::IInterface> {
public:
    // Asks obj for a negative id and answers the object (with a reference) or none.
    template <class T>
    static vorx::Ref<T> queryObject(vorx::IInterface* obj, int32_t id) {
        void* out = nullptr;
        if (obj && obj->QueryInterface(id, &out)) {
            return vorx::Ref<T>::adopt(static_cast<T*>(static_cast<CISONode*>(out)));
        }
        return {};
    }

    bool QueryInterface(int32_t id, void** out) override;

    vorx::IDirectory* GetParent() override;
    bool IsFromDisc() override;
    vorx::IString* GetName() override;
    uint64_t GetSize() override;
    uint64_t GetTotalSize() override;
    vorx::SNodeTime GetDate(int32_t index) override;
    int32_t QueryReserved() override;
    bool SetName(vorx::IString* name) override;
    bool SetDate(int32_t index, int64_t zoneOffset, uint64_t utcTime) override;
    int32_t GetNodeValue() override;
    void SetNodeValue(int32_t value) override;

    ~CISONode() override;

    virtual void SetFromDisc(bool fromDisc);
    virtual void SetTag(int32_t tag);
    virtual int32_t GetTag();
    // The volume, with a reference added.
    virtual CISOTreeVolume* GetVolume();
    // Bytes of the node's directory records in all trees of the volume; 0 once detached.
    virtual int64_t GetRecordSize();
    virtual void Detach();

    CISODirectory* parentDirectory() const { return parent_; }
    CISOTreeVolume* volume() const { return volume_; }
    // The directory record read from a medium; empty for nodes made here.
    const std::vector<uint8_t>& record() const { return record_; }
    bool isDetached() const { return detached_; }
    // Sets a date whatever the origin of the node (copies take over their original's dates).
    void copyDates(CISONode& other);
    // Length in characters of the node's name.
    int64_t nameLength();

protected:
    // A new node: dates now in the local zone.
    CISONode(CISOTreeVolume* volume, CISODirectory* parent);
    // A node of a directory record read from a medium through reader.
    CISONode(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* reader,
             const std::vector<uint8_t>& record);

    // Adds the change of GetRecordSize since the last report to the parent's content.
    void reportRecordSize();
    vorx::Ref<vorx::IManager> engine();

    std::vector<uint8_t> record_;
    int32_t tag_ = -1;
    int32_t nodeValue_ = 16;
    vorx::Ref<vorx::IReadStream> reader_;
    bool fromDisc_ = false;
    bool detached_ = false;
    CISOTreeVolume* volume_;
    CISODirectory* parent_;
    SZonedTime dates_[3];
    vorx::Ref<vorx::IString> name_;
    int64_t sizeContribution_ = 0;
};

class CISOFile : public CISONode, public vorx::IFile {
public:
    // A file over stream placed at sector, held by no directory (a fixed-position file).
    CISOFile(CISOTreeVolume* volume, vorx::IReadStream* stream, int64_t sector);
    // A placeholder for size bytes of an earlier session at sector.
    CISOFile(CISOTreeVolume* volume, CISODirectory* parent, int64_t sector, uint64_t size);
    // A file sharing the data of other.
    CISOFile(CISOTreeVolume* volume, CISODirectory* parent, CISOFile& other);
    // A new file over stream, placed by the build.
    CISOFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* stream);
    // A file of a directory record read from a medium through reader.
    CISOFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* reader,
             const std::vector<uint8_t>& record);

    bool QueryInterface(int32_t id, void** out) override;
    ISO_FORWARD_NODE_OPERATIONS(CISONode)
    uint64_t GetSize() override;
    vorx::IReadStream* GetSourceStream() override;
    bool IsImported() override;

    ~CISOFile() override;

    // The stream the builder writes, with a reference.
    virtual vorx::IReadStream* GetDataStream();
    virtual int64_t GetSector();
    virtual bool IsPlaced();
    virtual void SetSector(int64_t sector, bool placed);
    // Both streams become one zero stream of size bytes.
    virtual void ReplaceWithZeros(uint64_t size);
    virtual int32_t QueryReservedFile();

    void Detach() override;

protected:
    CISOFile(CISOTreeVolume* volume, CISODirectory* parent);

    vorx::Ref<vorx::IReadStream> dataStream_;
    vorx::Ref<vorx::IReadStream> sourceStream_;
    int64_t sector_ = -1;
    bool placed_ = false;
    bool imported_ = false;
};

class CXAFile : public CISOFile, public vorx::IXAFile {
public:
    CXAFile(CISOTreeVolume* volume, vorx::IReadStream* stream, int64_t sector, int32_t attributes,
            int32_t fileNumber);
    CXAFile(CISOTreeVolume* volume, CISODirectory* parent, int64_t sector, uint64_t size,
            int32_t attributes, int32_t fileNumber);
    CXAFile(CISOTreeVolume* volume, CISODirectory* parent, CXAFile& other);
    CXAFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* stream,
            int32_t attributes, int32_t fileNumber);

    bool QueryInterface(int32_t id, void** out) override;
    ISO_FORWARD_NODE_OPERATIONS(CISOFile)
    uint64_t GetSize() override { return CISOFile::GetSize(); }
    vorx::IReadStream* GetSourceStream() override { return CISOFile::GetSourceStream(); }
    bool IsImported() override { return CISOFile::IsImported(); }
    int32_t GetXAAttributes() override;
    int32_t GetFileNumber() override;

private:
    void wrapData();

    int32_t xaAttributes_;
    int32_t fileNumber_;
};

// The file object behind any view of a file of the tree (borrowed), or none when node is not a
// file of the tree.
CISOFile* isoFileOf(vorx::IInterface* node);

// Rounds a byte count up to whole 2048-byte sectors.
inline int64_t roundToSectors(uint64_t bytes) {
    return static_cast<int64_t>((bytes + 2047) / 2048 * 2048);
}
