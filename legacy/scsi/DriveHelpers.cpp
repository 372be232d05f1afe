/*
 * Byte helpers for the drive code, plus one process-wide atomic flag with a setter and a getter. A
 * WAV header is built in memory and written as one block.
 */
#include "legacy/scsi/DriveHelpers.h"

#include <atomic>
#include <cstring>

#include "legacy/scsi/DC_File.h"

namespace {

std::atomic<uint8_t> smallTransferAdapter{0};

}  // namespace

void moveBytes(uint8_t* destination, const uint8_t* source, int32_t length) {
    // A negative length has to stop here: the cast to size_t below would turn it into a huge
    // count.
    if (length <= 0 || destination == source) {
        return;
    }
    std::memmove(destination, source, static_cast<size_t>(length));
}

bool isSmallTransferAdapter() {
    return smallTransferAdapter.load() != 0;
}

void setSmallTransferAdapter(uint8_t flag) {
    smallTransferAdapter.store(flag);
}

void initWaveHeader(WaveHeader& header, uint32_t dataLength) {
    uint8_t* p = header.bytes.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data, so
    // 1000 data bytes give 1036.
    fs::writeLE32(p + 4, dataLength + 36);
    std::memcpy(p + 8, "WAVE", 4);
    std::memcpy(p + 12, "fmt ", 4);
    fs::writeLE32(p + 16, 16);
    fs::writeLE16(p + 20, 1);
    fs::writeLE16(p + 22, 2);
    fs::writeLE32(p + 24, 44100);
    // Bytes per second: 44100 frames of 4 bytes (2 channels of 2 bytes). It must change together
    // with the rate, frame size and sample width around it.
    fs::writeLE32(p + 28, 176400);
    fs::writeLE16(p + 32, 4);
    fs::writeLE16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    fs::writeLE32(p + 40, dataLength);
}

DC_File& writeWaveHeader(DC_File& file, const WaveHeader& header) {
    file.write(header.bytes.data(), static_cast<int32_t>(header.bytes.size()));
    return file;
}

void setDataTrackParameters(uint8_t* page, int dataType, bool xaSession) {
    switch (dataType) {
        case 1:
            page[3] = 0xC4, page[4] = 0x08, page[8] = 0x00;
            break;
        case 2:
            page[3] = 0xC4, page[4] = 0x0A, page[8] = 0x20;
            break;
        case 3:
            page[3] = 0xC4, page[4] = 0x0C;
            if (xaSession) {
                page[8] = 0x20;
            }
            break;
        default:
            break;
    }
}
