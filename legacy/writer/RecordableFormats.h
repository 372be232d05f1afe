#pragma once
// What the format, erase and speed slots of the MMC drivers build on: the engine object that
// describes one format of a rewritable disc, the FORMAT UNIT and READ FORMAT CAPACITIES
// commands, the image of an empty file system written after a quick format, and the
// conversion of a speed measured on one disc type into the nominal speed of another.

#include <cstdint>
#include <vector>

#include "legacy/writer/DriverContext.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"
#include "vorx/RAAreaFormat.h"

// One format a rewritable disc can take, as the engine sees it (interface id 136). Values are
// fixed at construction; reference counted, one thread at a time.
class CRAAreaFormat final
    : public vorx::CInterface_Impl<vorx::IRAAreaFormat, vorx::kIdRAAreaFormat> {
public:
    struct Values {
        uint8_t kind = 0;
        uint8_t flag = 0;
        uint64_t blockSize = 0;
        uint64_t unitBlocks = 0;
        uint64_t capacity = 0;
        uint64_t firstStart = 0;
        uint64_t firstLength = 0;
        uint64_t secondLength = 0;
        uint64_t secondStart = 0;
    };
    explicit CRAAreaFormat(const Values& values) : m_values(values) {}

    uint8_t GetKind() override { return m_values.kind; }
    uint8_t GetFlag() override { return m_values.flag; }
    uint64_t GetCapacity() override { return m_values.capacity; }
    uint64_t GetBlockSize() override { return m_values.blockSize; }
    uint64_t GetUnitBlocks() override { return m_values.unitBlocks; }
    uint64_t GetFirstStart() override { return m_values.firstStart; }
    uint64_t GetFirstEnd() override { return m_values.firstStart + m_values.firstLength; }
    uint64_t GetFirstLength() override { return m_values.firstLength; }
    uint64_t GetSecondLength() override { return m_values.secondLength; }
    uint64_t GetSecondEnd() override { return m_values.secondStart + m_values.secondLength; }
    uint64_t GetSecondStart() override { return m_values.secondStart; }

private:
    ~CRAAreaFormat() override = default;
    Values m_values;
};

// FORMAT UNIT with the 8-byte format descriptor; the immediate form returns at once (the
// caller waits), the other may take up to 30 minutes. A failure posts the SCSI error report.
bool formatUnit(DriverContext& ctx, const uint8_t descriptor[8], uint8_t formatCode,
                bool immediate);
// The same with format code 1.
bool formatUnit(DriverContext& ctx, const uint8_t descriptor[8], bool immediate);
// The whole READ FORMAT CAPACITIES answer (list header and descriptors). A failure posts the
// SCSI error report.
bool readFormatCapacities(DriverContext& ctx, std::vector<uint8_t>& out);

// The image of a file system without files, at least 512 blocks of 2048 bytes, read block by
// block after build. Keeps the engine manager referenced; one thread at a time.
class EmptyVolumeImage {
public:
    static constexpr uint64_t kMinimumBlocks = 512;
    static constexpr uint32_t kBlockSize = 2048;

    explicit EmptyVolumeImage(vorx::IManager* manager);
    EmptyVolumeImage(const EmptyVolumeImage&) = delete;
    EmptyVolumeImage& operator=(const EmptyVolumeImage&) = delete;
    ~EmptyVolumeImage();

    // Builds the volume and pads its image to the minimum size; false when the volume cannot
    // be built or no stream can be made.
    bool build();
    // True at the end of the image (and before a successful build).
    bool atEnd();
    // Reads up to blocks whole blocks into buffer; answers the blocks read.
    uint64_t read(uint8_t* buffer, uint64_t blocks);
    uint64_t sizeInBlocks() const { return m_blocks; }

private:
    vorx::Ref<vorx::IManager> m_manager;
    vorx::Ref<vorx::IMessageSink> m_sink;
    vorx::Ref<vorx::IFilesystem> m_filesystem;
    vorx::Ref<vorx::IVolume> m_volume;
    vorx::Ref<vorx::IReadStream> m_stream;
    uint64_t m_blocks = kMinimumBlocks;
};

// The nominal speed (X) of the target disc type that a speed measured on the source type
// corresponds to. Disc types 0 (CD-ROM) to 8 (DVD+RW) are converted; a type outside them
// keeps the speed as it is before it is snapped to the target's nominal list.
double convertSpeed(int sourceType, double speed, int targetType);
