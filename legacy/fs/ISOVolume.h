#pragma once
// One data volume of the disc file systems: either opened from a medium (read-only, with the
// descriptors and path table records found there and a root directory that reads its entries
// from the medium) or new (a tree the caller fills, with label, options, boot image and
// fixed-position files, built into one image stream).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISOTreeVolume.h"
#include "legacy/fs/SectorLayout.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

class CDVDVideoFolderLayout;
class IPreviousSessionDescription;
class CISODirectory;
class CISOFile;
class CISONode;

class CISOVolume : public vorx::CInterface_Impl<vorx::IVolume, vorx::kIdVolume, vorx::IInterface>,
                   public vorx::IXAVolume,
                   public vorx::IUDFVolume,
                   public CISOTreeVolume {
public:
    class CISODirectoryHierachy;
    class CISOJolietDirectoryHierachy;
    class CISODirectoryRecordTable;
    class CISOJolietDirectoryRecordTable;
    class CISOPathTable;
    using CSectorLayout = ::CSectorLayout;

    // QueryInterface id that answers the volume object itself.
    static constexpr int32_t kIdVolumeObject = -4;

    // Bits of the flags word.
    enum Flag : int32_t {
        kIsoLevel1 = 0x1,
        kIsoLevel2 = 0x2,
        kIsoRomeo = 0x4,
        kJoliet = 0x8,
        kJolietRestricted = 0x10,
        kCdXa = 0x20,
        kGuardedMode3 = 0x40,
        kUdf102 = 0x80,
        kUdf150 = 0x100,
        kUdf200 = 0x200,
        kUdf201 = 0x400,
        kUdf250 = 0x800,
        kUdf260 = 0x1000,
        kDvdVideo = 0x4000,
        kBootUnchecked = 0x8000,
    };
    static constexpr int32_t kIsoTreeBits = 0x7;
    static constexpr int32_t kJolietBits = 0x18;
    static constexpr int32_t kUdfBits = 0x1F80;

    static constexpr uint32_t kSectorSize = 2048;
    static constexpr uint32_t kUdfRecognitionSize = 4 * kSectorSize;
    using Sector = CISOFilesystem::Sector;
    using DescriptorList = CISOFilesystem::DescriptorList;
    using RecordList = CISOFilesystem::RecordList;
    using Hierarchies = std::vector<std::unique_ptr<CISODirectoryHierachy>>;

    // What DetachImage hands out: the image and the hierarchies whose buffers it reads.
    struct CImageHolder {
        CImageHolder();
        ~CImageHolder();
        vorx::Ref<vorx::IReadStream> image;
        Hierarchies hierarchies;
    };

    // An area kept free of data and filled with zeros by the build.
    struct ReservedArea {
        int64_t sector;
        int64_t count;
    };

    // A new, empty volume. feedback none: the engine's default message sink.
    CISOVolume(vorx::IManager* engine, vorx::IMessageSink* feedback, CISOFilesystem* fileSystem,
               int32_t flags, int64_t startSector);
    // A volume opened on a medium: stream holds the medium from startSector on, primary is the
    // primary descriptor, descriptors every descriptor of the set, pathTable the records of the
    // type L path table. The root directory reads its entries from the medium.
    CISOVolume(vorx::IManager* engine, vorx::IMessageSink* feedback, CISOFilesystem* fileSystem,
               vorx::IReadStream* stream, const Sector& primary, DescriptorList descriptors,
               RecordList pathTable, int32_t flags, int64_t startSector);

    // All three interface tables share one reference count.
    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // vorx::IVolume
    bool Build(int32_t options) override;
    vorx::IReadStream* GetImageStream() override;
    bool Reset() override;
    bool IsBuilt() override { return built_; }
    vorx::IDirectory* GetRootDirectory() override;
    int32_t QueryReserved() override { return 0; }
    vorx::IString* GetLabel() override;
    bool SetLabel(vorx::IString* label) override;
    uint64_t EstimateSize(int32_t files, int32_t directories) override;
    bool SetStartFromSession(vorx::ISession* session) override;
    bool StartsAtSession(vorx::ISession* session) override;
    vorx::INameConverterFactory* GetNameConverterFactory() override;

    ~CISOVolume() override;

    // Gives out the image with the hierarchies it reads from and returns the volume to the
    // unbuilt state. False on a read-only volume; *holder stays empty without an image.
    virtual bool DetachImage(std::unique_ptr<CImageHolder>* holder);
    virtual void SetStartSector(int64_t sector);
    virtual bool IsBuildStarted() { return buildStarted_; }

    // vorx::IISOVolume
    bool SetFlags(int32_t flags) override;
    int32_t GetFlags() override { return flags_; }
    bool HasJolietTree() override;
    vorx::IFile* AddFixedFile(vorx::IString* name, int64_t sector,
                              vorx::IReadStream* stream) override;
    vorx::IEnum* EnumFixedFiles() override;
    bool RemoveFixedFile(vorx::IFile* file) override;
    bool SetBootImageInformation(vorx::IInterface* information) override;
    bool SetBootImageStream(vorx::IReadStream* stream) override;
    vorx::IInterface* GetBootImageInformation() override;
    vorx::IReadStream* GetBootImageStream() override;
    bool IsBootable() override { return static_cast<bool>(bootInformation_); }
    // vorx::IXAVolume
    vorx::IFile* AddXAFixedFile(vorx::IString* name, int64_t sector, vorx::IReadStream* stream,
                                int32_t attributes, int32_t fileNumber) override;
    // vorx::IUDFVolume
    int32_t GetLabelCompressionId() override { return labelCompressionId_; }
    void SetLabelCompressionId(int32_t id) override { labelCompressionId_ = id; }

    // The engine's own operations.
    void MarkEmptyMedium();
    CISOFilesystem* GetFileSystem();
    vorx::IManager* GetEngine() override;
    int64_t GetStartSector() override { return startSector_; }
    void AddCountedEntries(int32_t files, int32_t directories) override;
    void AddFileBytes(int64_t bytes) override;
    int32_t GetUdfRevision() const;
    int32_t GetDirectoryCount(int32_t tree) const;
    vorx::IDirectory* GetDirectory(int32_t tree, int32_t index) const;
    // The name of a directory record read from the medium, without its version; Joliet
    // identifiers are UCS-2 big-endian. wideForm picks the engine's second UCS-2 text form.
    vorx::IString* MakeNodeName(const uint8_t* record, bool joliet, bool wideForm) override;
    void RefreshUdfRecognitionArea();

    // The UDF side of the build: the space map with the UDF builder, and the steps that feed it
    // the tree before the file data is placed and place its blocks afterwards.
    class CUdfSpace;
    bool BuildUdfTree();
    bool PlaceUdfStructures();
    void MarkPlacedItems();
    void ReserveUdfAreas();
    CUdfSpace* udfSpace() const { return udfSpace_.get(); }
    int64_t udfDescriptorSetSector() const { return udfDescriptorSetSector_; }

    // Placing for the build steps; -1 when nothing fits, after reporting -107.
    int64_t PlaceOrReport(vorx::IReadStream* stream, int64_t sector, int32_t tag);
    int64_t PlaceNextOrReport(vorx::IReadStream* stream, int32_t tag);
    int64_t PlaceAfterOrReport(vorx::IReadStream* stream, int64_t bound, int32_t tag);
    // Directories, path tables and file data: at the next free sectors, and on UDF volumes
    // after the first data sector of the session.
    int64_t PlaceData(vorx::IReadStream* stream);

    // A node that a tree of the volume names otherwise than the node is called.
    struct SChangedName {
        std::u16string path;  // the node's own names from below the root, "/" between them
        std::u16string tree;  // "ISO 9660", "Joliet" or "UDF"
        std::u16string name;  // the name readers of the tree show (no version, no bare dot)
    };
    // Before the build: the nodes that the trees readers show (the Joliet tree where there is
    // one, else the ISO 9660 tree; the UDF tree) name otherwise, as the build names them, in
    // the order of the tree.
    std::vector<SChangedName> ChangedNames();
    // The names the UDF tree gives the children of one directory, in their order: a name too
    // long for a file identifier shortened with a counter that keeps the shortened names apart.
    static std::vector<std::u16string> UdfNamesOf(const std::vector<vorx::Ref<CISONode>>& nodes);

    // A fresh DVD-Video analyser for the VIDEO_TS folder of a build.
    virtual std::unique_ptr<CDVDVideoFolderLayout> MakeDvdVideoAnalyser();

    // Areas of the medium the build keeps free and fills with zeros.
    void AddReservedArea(int64_t sector, int64_t count);
    // The sessions already on the medium, for a build that continues them (none: a first
    // session). False once a build has started.
    bool SetPreviousSession(IPreviousSessionDescription* previous);
    int64_t descriptorCopySector() const { return descriptorCopySector_; }
    int64_t descriptorCopyLength() const { return descriptorCopyLength_; }
    void SetFirstDataSector(int32_t sector) { firstDataSector_ = sector; }

    int32_t flags() const { return flags_; }
    bool isXA() const { return (flags_ & kCdXa) != 0; }
    bool hasUdf() const { return (flags_ & kUdfBits) != 0; }
    int64_t startSector() const { return startSector_; }
    int32_t firstDataSector() const { return firstDataSector_; }
    uint64_t volumeSize() const { return volumeSize_; }
    int64_t difSector() const { return difSector_; }
    int64_t difLength() const { return difLength_; }
    int32_t countedFiles() const { return countedFiles_; }
    int32_t countedDirectories() const { return countedDirectories_; }
    int64_t fileBytes() const { return fileBytes_; }
    uint8_t* primaryDescriptor() { return primary_->data(); }
    uint8_t* jolietDescriptor() { return joliet_ ? joliet_->data() : nullptr; }
    uint8_t* bootRecord() { return bootRecord_ ? bootRecord_->data() : nullptr; }
    uint8_t* terminator() { return terminator_->data(); }
    const uint8_t* udfRecognitionArea() const { return udfRecognition_.data(); }
    const DescriptorList& descriptors() const { return descriptors_; }
    const RecordList& pathTableRecords() const { return pathTable_; }
    vorx::IReadStream* imageStream() const { return image_.get(); }
    vorx::IMessageSink* feedback() const { return feedback_.get(); }
    vorx::IString* label() const { return label_.get(); }
    CSectorLayout& layout() { return *layout_; }
    const Hierarchies& hierarchies() const { return hierarchies_; }
    vorx::IDirectory* rootDirectory() const { return root_.get(); }

private:
    void InitCommon(vorx::IManager* engine, vorx::IMessageSink* feedback,
                    CISOFilesystem* fileSystem, int32_t flags, int64_t startSector);
    void MakeNewDescriptors();
    void MakeFixedDescriptors();
    void ScanOpenedDescriptors();
    void ReadLabel();
    // Makes the root of a new volume.
    void MakeRoot();
    // Makes the root of an opened volume from a root directory record.
    void MakeRootFromRecord(const uint8_t* record);
    void ReleaseRoot();
    void ClearAssignedSectors();
    // Gives the volume its own copies of descriptor buffers that an earlier image still reads,
    // so that a new build leaves that image as it was.
    void UnshareDescriptors();
    // Enters a new fixed-position file (one reference handed over) into the sorted list.
    vorx::IFile* EnterFixedFile(vorx::IFile* file, vorx::IString* name, int64_t sector,
                                uint64_t size);
    void ReportNoSpace();

    // Build steps.
    bool BuildSteps(int32_t options);
    bool MakeHierarchies();
    // The name rules of the ISO 9660 tree the flags give (none for a UDF volume without one)
    // and of the Joliet tree (none without one); one reference for the caller.
    vorx::INameConverterFactory* IsoTreeFactory();
    vorx::INameConverterFactory* JolietTreeFactory();
    bool PlaceSystemAreaAndDescriptors();
    bool WriteDescriptorSet(int64_t& sector);
    bool PlaceFixedFiles();
    bool MakeReadmeRoot();
    void ReportEntryFailure(const std::u16string& path, bool noSpace);
    // Reports text as the reason the build stops (message 59 carrying it, then error) and makes
    // error with the text the thread's last error.
    void ReportFailure(const std::u16string& text, int32_t error);
    // Reports a file whose size the ISO 9660 and Joliet records cannot hold.
    void ReportFileTooLarge(vorx::INode* file);
    void CollectDirectories();
    bool PlaceAllFiles(int32_t options);
    bool PlaceDirectoryFiles(vorx::IDirectory* directory, int32_t options);
    // Places the boot image after sector (a lower bound) and answers the sector it got there.
    bool PlaceBootImage(int64_t& sector);
    void ReportBootImage(bool patched);
    // The boot image, its catalog and the catalog's sector in the boot record.
    bool PlaceBootItems();
    // Areas of earlier sessions kept free.
    void ReservePreviousSessionAreas();
    // The multisession description with this session's entry, placed with its file.
    bool PlaceSessionDescription();
    void ReportProgress();
    bool IsCancelled();
    vorx::IReadStream* WrapXA(vorx::IReadStream* stream, int32_t attributes);
    static vorx::IReadStream* FillXaGap(void* context, uint64_t position, uint64_t size,
                                        int32_t blockSize, vorx::IMessageSink* progress);

    bool built_ = false;
    bool readOnly_ = false;
    int32_t labelCompressionId_ = 16;
    int32_t flags_ = 0;
    vorx::Ref<vorx::IString> label_;
    vorx::Ref<vorx::IDirectory> root_;
    vorx::Ref<vorx::IManager> engine_;
    vorx::Ref<vorx::IMessageSink> feedback_;
    double progress_ = 0;
    double progressPerFile_ = 0;
    DescriptorList descriptors_;
    // The descriptor buffers are shared with the image streams that read them.
    std::shared_ptr<Sector> terminator_ = std::make_shared<Sector>();
    std::array<uint8_t, kUdfRecognitionSize> udfRecognition_{};
    std::shared_ptr<Sector> bootRecord_;
    uint64_t volumeSize_ = 0;
    vorx::Ref<CISOFilesystem> fileSystem_;
    vorx::Ref<vorx::IReadStream> image_;
    std::shared_ptr<Sector> primary_ = std::make_shared<Sector>();
    std::shared_ptr<Sector> joliet_;
    RecordList pathTable_;
    bool buildStarted_ = false;
    int64_t startSector_ = 0;
    int32_t udfAllocationUnit_ = 32;
    struct FixedFile {
        vorx::Ref<vorx::IFile> file;
        int64_t sector;
    };
    // Ascending preset sector; equal sectors in the order of adding.
    std::vector<FixedFile> fixedFiles_;
    Hierarchies hierarchies_;
    std::unique_ptr<CSectorLayout> layout_;
    std::vector<vorx::Ref<vorx::IDirectory>> directories_;  // breadth-first, root first
    std::vector<ReservedArea> reservedAreas_;
    int32_t firstDataSector_ = 257;
    int32_t partitionOffsetHigh_ = 0;
    int64_t predecessorLocation_ = 0;
    vorx::Ref<IPreviousSessionDescription> previousSession_;
    int64_t difSector_ = -1;
    int64_t difLength_ = 0;
    int64_t descriptorCopySector_ = 0;
    int64_t descriptorCopyLength_ = 0;
    int64_t udfDescriptorSetSector_ = 0;
    bool multisession_ = false;
    int32_t countedFiles_ = 0;
    int32_t countedDirectories_ = 0;
    int64_t fileBytes_ = 0;
    std::unique_ptr<CDVDVideoFolderLayout> dvdVideo_;
    vorx::Ref<vorx::IInterface> bootInformation_;
    vorx::Ref<vorx::IReadStream> bootImage_;
    vorx::Ref<vorx::IDirectory> readmeRoot_;
    vorx::Ref<vorx::IReadStream> readmeStream_;
    // Lives on in the block streams of the image that read its blocks.
    vorx::Ref<CUdfSpace> udfSpace_;
};
