#pragma once
// The builder of the UDF side of a disc image. It lays out named areas in a layout area tree,
// allocates blocks in them, lets file and directory objects write their descriptors into the
// areas' blocks and registers finishing callbacks that fill in every location-dependent field
// once every area has its final place. Block numbers inside the builder are area-relative until
// the finishing pass turns them into partition-relative logical block numbers.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "legacy/fs/LayoutArea.h"
#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/Directory.h"
#include "legacy/fs/udf/ExtentEnumerators.h"
#include "legacy/fs/udf/File.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf {

// Where the random half of a new volume's set identifier comes from in place of the system's
// random device (nullptr: the device again), so that an image of fixed sources under a fixed
// clock can be built twice to the same bytes. Answers the one before.
using VolumeSetRandom = uint32_t (*)();
VolumeSetRandom SetVolumeSetRandom(VolumeSetRandom source);

// What plan() lays the volume out from.
struct VolumeLayout {
    CLayoutArea* root = nullptr;
    int64_t volumePosition = 0;       // block of the root area where the volume starts
    int64_t partitionOffset = 0;      // partition start relative to the volume position
    int64_t predecessorLocation = 0;  // predecessor volume descriptor sequence location
    int64_t reserved = 0;             // kept, not used
    int64_t alignment = 0;
    uint32_t domainFlags = 0;
    uint32_t options = 1;  // bit 0 must be set; bit 3: system area and volume recognition area
    std::string partitionKind = "PHYSICAL PARTITION";
};

enum PlanOptions : uint32_t {
    kPlanRequired = 1,
    kPlanVolumeRecognition = 8,
};

class CVolumeBuilder {
public:
    // Area indexes.
    static constexpr int32_t kVolumeArea = -1;
    static constexpr int32_t kPhysicalArea = 0;
    static constexpr int32_t kDirectoryArea = 1;
    static constexpr int32_t kFileArea = 2;

    CVolumeBuilder();
    ~CVolumeBuilder();
    CVolumeBuilder(const CVolumeBuilder&) = delete;
    CVolumeBuilder& operator=(const CVolumeBuilder&) = delete;

    // Settings; written before planning.
    void setRevision(uint16_t revision) { revision_ = revision; }
    void setLabel(std::u16string label, uint8_t compression);
    void setImplementationUse(const uint8_t* bytes, size_t length);
    void setImplementationIdentifierText(std::string text) {
        implementationText_ = std::move(text);
    }
    void setApplicationIdentifierText(std::string text) { applicationText_ = std::move(text); }
    void setOsClass(uint8_t osClass, uint8_t osIdentifier) {
        osClass_ = osClass;
        osIdentifier_ = osIdentifier;
    }
    void setImplementationWords(uint16_t first, uint16_t second) {
        implementationWord1_ = first;
        implementationWord2_ = second;
    }
    void setAccessType(uint32_t accessType) { accessType_ = accessType; }
    void setDuplicateMetadata(bool duplicate) { duplicateMetadata_ = duplicate; }

    uint16_t revision() const { return revision_; }
    const std::u16string& label() const { return label_; }
    uint8_t labelCompression() const { return labelCompression_; }
    uint32_t accessType() const { return accessType_; }

    void plan(const VolumeLayout& layout);

    // New file and directory objects of the kind the revision asks for, owned by the caller.
    std::unique_ptr<IDirectory> createDirectory();
    std::unique_ptr<IFile> createFile();

    // One contiguous run of whole blocks for byteCount bytes at or after hint (-1: anywhere);
    // zeroFill makes the run resident zero blocks.
    void allocateBlocks(int32_t areaIndex, uint64_t byteCount, LocationRecord& location,
                        int64_t hint, bool zeroFill);
    // Free blocks for byteCount bytes as extents of at most maxExtentLength() bytes.
    std::unique_ptr<CEnumExtentsVector> allocateExtents(int32_t areaIndex, uint64_t byteCount);
    void releaseBlocks(int32_t areaIndex, uint64_t start, uint64_t byteCount);

    CLayoutArea* area(int32_t index) const;
    int32_t dirAreaIndex() const { return kDirectoryArea; }
    IDirectory* rootDirectory() const { return root_.get(); }
    LocationRecord rootLocation() const { return rootLocation_; }
    uint64_t blockSize() const { return blockSize_; }
    uint64_t maxExtentLength() const { return (uint64_t(1) << 30) - blockSize_; }
    uint64_t nextUniqueId();
    bool usesMetadataPartition() const { return metadata_; }
    int64_t partitionBase(int32_t areaIndex) const;
    void setPartitionStart(int64_t block) { partitionStart_ = block; }
    void setPartitionEnd(int64_t block) { partitionEnd_ = block; }
    int64_t partitionStart() const { return partitionStart_; }
    int64_t partitionEnd() const { return partitionEnd_; }
    // (partition reference, partition-relative block) of an area-relative block.
    LocationRecord toPartitionAddress(int32_t areaIndex, uint64_t block) const;
    // The block relative to the root area.
    static int64_t absoluteBlock(const CLayoutArea* area, int64_t block);
    // A block-sized buffer private to the calling thread.
    uint8_t* scratchBlock();

    // Prepares the directory tree and the directory area; false when that area cannot be laid
    // out.
    bool prepare();
    // Writes the volume descriptors, places the remaining areas and runs the finishing
    // callbacks.
    void finish();

    // Values derived at planning.
    const DescriptorVersioning& versioning() const { return versioning_; }
    const std::string& volumeSetIdentifier() const { return volumeSetIdentifier_; }
    EntityId implementationIdentifier() const;
    uint64_t directoryCount() const { return directories_; }
    uint64_t fileCount() const { return files_; }
    void countDirectory() { ++directories_; }
    void countFile() { ++files_; }
    const std::vector<CLayoutArea*>& anchorAreas() const { return anchors_; }
    const std::vector<CLayoutArea*>& partitionAreas() const { return partitionAreas_; }
    int32_t partitionReference(int32_t areaIndex) const;
    // The builder's areas seen as partitions: index -1 the "VOLUME" area, 0-2 the partition
    // areas, each reading area-relative blocks.
    const CPartitionTable& areaPartitions() const { return areaTable_; }

    // Registers a finishing routine on an area: it receives the area, the block, the length,
    // the offset, this builder and the area index.
    void addCallback(int32_t areaIndex, uint64_t block, uint64_t length, uint64_t offset,
                     CLayoutArea::WriteCallback routine);

    // The routine that writes a descriptor's tag location, CRC and checksum; the extra value is
    // the area index, or kNotPartitionArea for the volume's own areas.
    static constexpr int64_t kNotPartitionArea = INT64_MIN;
    static void finishTag(CLayoutArea* area, int64_t block, int64_t length, int64_t offset,
                          void* builder, int64_t areaIndex);

private:
    struct ScratchEntry {
        std::weak_ptr<char> alive;
        std::unique_ptr<uint8_t[]> block;
    };
    class CAreaPartition : public IPartition {
    public:
        CAreaPartition(CVolumeBuilder& builder, int32_t index) : builder_(builder), index_(index) {}
        uint64_t blockSize() const override { return builder_.blockSize(); }
        void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override;

    private:
        CVolumeBuilder& builder_;
        int32_t index_;
    };

    CLayoutArea* placeFixedArea(CLayoutArea* parent, const char* name, int32_t order,
                                int64_t fixedStart, int64_t length, int64_t resident);
    void writeVolumeDescriptors(CLayoutArea* sequence);
    void writeAnchor(CLayoutArea* anchor);
    void writeMetadataFiles(const Timestamp& now);
    void registerOn(CLayoutArea* area, int64_t areaIndex, uint64_t block,
                    CLayoutArea::WriteCallback routine, uint64_t length = 0, uint64_t offset = 0);
    uint8_t* blockOf(CLayoutArea* area, uint64_t block);
    uint32_t partitionLength() const;
    uint32_t partitionStartLocation() const;

    static void fillAnchorExtents(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void copyImplementationUse(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void fillLogicalVolumeFields(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void fillPartitionBounds(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void clearUnallocatedCount(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void fillIntegrityFields(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);
    static void fillRootIcb(CLayoutArea*, int64_t, int64_t, int64_t, void*, int64_t);

    // Settings.
    std::u16string label_ = u"My Files";
    uint8_t labelCompression_ = 16;
    uint16_t revision_ = 0x0102;
    std::string implementationText_ = "*QUILMONT";
    std::string applicationText_ = "*QUILMONT";
    uint8_t osClass_ = 1;
    uint8_t osIdentifier_ = 0;
    uint16_t implementationWord1_ = 2;
    uint16_t implementationWord2_ = 20;
    uint32_t accessType_ = 1;
    bool duplicateMetadata_ = false;
    std::vector<uint8_t> implementationUse_;

    // Derived at planning.
    DescriptorVersioning versioning_;
    bool metadata_ = false;
    uint32_t domainFlags_ = 0;
    uint32_t options_ = 0;
    uint64_t blockSize_ = 2048;
    int64_t volumePosition_ = 0;
    int64_t partitionOffset_ = 0;
    int64_t predecessorLocation_ = 0;
    int64_t reserved_ = 0;
    int64_t alignment_ = 0;
    std::string volumeSetIdentifier_;

    // Counters and state.
    uint64_t nextUniqueId_ = 16;
    uint64_t directories_ = 0;
    uint64_t files_ = 0;
    bool prepared_ = false;
    int64_t partitionStart_ = -1;
    int64_t partitionEnd_ = -1;

    CLayoutArea* rootArea_ = nullptr;
    CLayoutArea* volume_ = nullptr;
    CLayoutArea* volumeRecognition_ = nullptr;
    CLayoutArea* mainSequence_ = nullptr;
    CLayoutArea* reserveSequence_ = nullptr;
    CLayoutArea* integritySequence_ = nullptr;
    CLayoutArea* mainData_ = nullptr;
    CLayoutArea* followsMainData_ = nullptr;
    int64_t mainSequenceStart_ = -1;
    std::vector<CLayoutArea*> anchors_;
    std::vector<CLayoutArea*> partitionAreas_;

    LocationRecord fileSetLocation_;
    LocationRecord rootLocation_;
    LocationRecord metadataFileLocation_;
    LocationRecord metadataMirrorLocation_;
    LocationRecord metadataBitmapLocation_;
    LocationRecord bitmapDescriptorLocation_;
    uint64_t bitmapDescriptorSize_ = 0;

    std::unique_ptr<IDirectory> root_;
    Timestamp recordingTime_;

    CAreaPartition volumePartition_{*this, kVolumeArea};
    std::vector<std::unique_ptr<CAreaPartition>> partitions_;
    CPartitionTable areaTable_;

    std::mutex scratchLock_;
    std::map<std::thread::id, ScratchEntry> scratch_;
};

}  // namespace fs::udf
