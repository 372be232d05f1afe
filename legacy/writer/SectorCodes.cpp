#include "legacy/writer/SectorCodes.h"

#include <cstring>

#include "legacy/scsi/ScsiBaseDevice.h"

namespace {

constexpr uint32_t kUserBlock = 2048;
constexpr uint32_t kRawSector = 2352;
constexpr uint32_t kUserOffset = 16;
constexpr int32_t kRawWriteMode = 4;

}  // namespace

int driveWriteCode(const DriverContext&, int trackMode, int sectorType) {
    switch (sectorType) {
        case 8:
            return 1;
        case 10:
            return 2;
        case 13:
            return 3;
        case -3:
            return 15;
        default:
            break;
    }
    switch (trackMode) {
        case 1:
        case 2:
            return 3;
        case 3:
            return 4;
        default:
            return -1;
    }
}

int trackModeCode(int trackMode) {
    switch (trackMode) {
        case 1:
        case 2:
            return 0;
        case 3:
            return 4;
        default:
            return -1;
    }
}

int writeTypeCode(int writeType) {
    return writeType >= 0 && writeType <= 3 ? writeType : 5;
}

uint32_t expandToRawSectors(DriverContext& ctx, uint32_t blocks, uint32_t blockSize) {
    if (blockSize != kUserBlock || ctx.currentWriteMode != kRawWriteMode ||
        ctx.writeBlockMode != 0) {
        return blockSize;
    }
    // Sectors past the buffer would overrun it: widen only what fits.
    if (static_cast<uint64_t>(blocks) * kRawSector > ScsiBaseDevice::kTransferBufferSize) {
        return blockSize;
    }
    uint8_t* buffer = ctx.writer->transferBuffer();
    for (uint32_t i = blocks; i-- > 0;) {
        uint8_t* sector = buffer + static_cast<size_t>(i) * kRawSector;
        std::memmove(sector + kUserOffset, buffer + static_cast<size_t>(i) * kUserBlock,
                     kUserBlock);
        std::memset(sector, 0, kUserOffset);
        std::memset(sector + kUserOffset + kUserBlock, 0, kRawSector - kUserOffset - kUserBlock);
    }
    return kRawSector;
}
