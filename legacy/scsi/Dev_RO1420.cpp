/*
 * Drives a recorder that takes 6-byte mode and write commands and writes at its own position.
 * WriteTrack picks the block size, has SetConfig send it and then opens the track; Write_1 adds
 * data, and CloseTrack flushes it. For disc at once the host writes the lead-in and lead-out
 * itself. PrepareDAO must run before EndDAO, because it stores the lead-out length in leadOut_.
 */
#include "legacy/scsi/Dev_RO1420.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"

namespace {

// Passed to both the lead-in and the lead-out writer, so the two ends of a disc follow the same
// settings.
constexpr HostLeadIn kRicohMethod{20, 15, false, true, true, 0x00, false};

}  // namespace

const uint32_t* Dev_RO1420::WriteSpeedList() {
    static constexpr uint32_t kSpeeds[] = {1, 2, 0};
    return kSpeeds;
}

int Dev_RO1420::ReadAudio(int32_t lba, int count) {
    return readCddaD8(lba, count);
}

// Subtracts the next writable address from the capacity: 333000 less 12000 leaves 321000. A failed
// command gives 0, which a caller cannot tell from a full disc.
int32_t Dev_RO1420::RemainingBlocks() {
    const int32_t address = FirstWriteAdress(0, 1, 0, 0);
    if (address < 0) {
        return 0;
    }
    uint8_t cdb[10] = {0x25};
    cdb[8] = 0x02;
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0) {
        return 0;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer())) - address;
}

int Dev_RO1420::GetConfig(int, WriteConfig& config) {
    // The 16 bytes are a 4-byte header, an 8-byte block descriptor and 4 bytes of page 31h. That
    // puts the block length at byte 9 and the speed at byte 15.
    const uint8_t cdb[6] = {0x1A, 0, 0x31, 0, 16, 0};
    std::memset(transferBuffer(), 0, 16);
    if (ExecCommand(6, cdb, 16, scsiDataIn) != 0) {
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    const uint8_t* data = transferBuffer();
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    const uint8_t medium = data[1];
    setMediumFields(medium, config);
    config.fullSizeDisc = (data[3] & 0x04) == 0;
    // The high half of the byte is the speed, the lowest bit test write: 41h means code 2 with
    // test write on. Unknown speeds read as code 1.
    const int high = data[15] >> 4;
    config.speedCode = high == 1 ? 0 : high == 4 ? 2 : 1;
    config.testWrite = data[15] & 0x01;
    config.underrunProtection = 0;
    config.pauseSeconds = 2;
    return 0;
}

// A non-zero flag first calls itself with 0 to send page 31h (speed and test write), then sends
// page 21h for the track's block size. GetConfig serves as a check only, as the list is rebuilt
// from zero.
int Dev_RO1420::SetConfig(const WriteConfig& config, int flag) {
    if (flag != 0 && SetConfig(config, 0) != 0) {
        return -1;
    }
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    // Header and descriptor take 12 bytes; page 31h adds 4 and page 21h adds 16.
    const uint8_t length = flag != 0 ? 28 : 16;
    std::memset(list, 0, length);
    list[3] = 8;
    writeBigEndian24(list + 9, config.blockSize);
    if (flag == 0) {
        list[12] = 0x31;
        list[13] = 0x02;
        const int16_t code = config.speedCode;
        // The reverse of GetConfig: code 2 with test write gives 41h. Code 99 is sent like 2, and
        // codes without their own case as 20h.
        list[15] =
            static_cast<uint8_t>((config.testWrite & 0x0F) | (code == 0                 ? 0x10
                                                              : code == 2 || code == 99 ? 0x40
                                                                                        : 0x20));
    } else {
        list[12] = 0x21;
        list[13] = 0x0E;
        list[15] = config.blockSize == 2352 ? 0x04 : 0x01;
    }
    const uint8_t cdb[6] = {0x15, 0x00, 0, 0, length, 0};
    // A failed select is sent once more, and the second answer is the one reported.
    if (ExecCommand(6, cdb, length, scsiDataOut) != 0) {
        ExecCommand(6, cdb, length, scsiDataOut);
    }
    return status_;
}

// Starts from the sensed configuration because SetConfig sends speed and test write again. Data
// mode 3 gives 2336-byte blocks and mode byte 02h. Modes without a case keep the sensed block size
// and go to the drive unchanged.
int Dev_RO1420::WriteTrack(int kind, int dataMode, int, int, int, int32_t, int32_t, int, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    auto mode = static_cast<uint8_t>(dataMode);
    if (kind != 0) {
        config.blockSize = 2352, mode = 0x04;
    } else if (dataMode == 1) {
        config.blockSize = 2048, mode = 0x01;
    } else if (dataMode == 2 || dataMode == 3) {
        config.blockSize = 2336, mode = 0x02;
    } else if (dataMode == 15) {
        config.blockSize = 2352, mode = 0x00;
    }
    if (SetConfig(config, 1) != 0) {
        return status_;
    }
    uint8_t cdb[10] = {0xE6};
    cdb[6] = mode;
    return ExecCommand(10, cdb, 0, scsiNoData);
}

// The size is checked before the buffer is touched. The address is ignored, so calls must come in
// disc order.
int Dev_RO1420::Write_1(int32_t, int count, bool, int blockSize) {
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(blockSize);
    if (count < 0 || bytes > kTransferBufferSize) {
        setErrorText("Too many blocks for one write");
        status_ = -1;
        return status_;
    }
    if (blockSize == 2352) {
        // Swaps in place and once for the whole call, before any splitting. The caller must refill
        // the buffer before the next write, or the samples would be swapped back.
        swapSampleBytes(transferBuffer(), bytes);
    }
    uint8_t cdb[6] = {0x0A};
    if (count <= kMaxRawBlocks) {
        cdb[4] = static_cast<uint8_t>(count);
        return ExecCommandRetry(6, cdb, static_cast<uint32_t>(bytes), scsiDataOut);
    }
    // The drive writes at its own position; long calls go out in pieces it takes.
    for (int done = 0; done < count;) {
        // If the limit were 26, 60 blocks would go out as 26, 26 and 8, each piece taken from its
        // own offset in the buffer.
        const int n = std::min(kMaxRawBlocks, count - done);
        cdb[4] = static_cast<uint8_t>(n);
        if (ExecCommandAt(static_cast<uint32_t>(done * blockSize), 6, cdb,
                          static_cast<uint32_t>(n * blockSize), scsiDataOut) != 0) {
            return status_;
        }
        done += n;
    }
    return status_;
}

int Dev_RO1420::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_RO1420::Fixation(int, int second, int third, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    // A test write leaves nothing to fixate, so the command is skipped and success returned.
    if (config.testWrite) {
        return 0;
    }
    uint8_t cdb[10] = {0xE9};
    // A non-zero third argument adds 8: second 1 then gives 09h.
    cdb[8] = static_cast<uint8_t>(second + (third != 0 ? 0x08 : 0));
    return ExecCommand(10, cdb, 0, scsiNoData);
}

// Both outputs are assigned even when reading fails, so callers must check the result first.
bool Dev_RO1420::ReadLeadLengths(int32_t& leadIn, int32_t& leadOut) {
    LeadLengths lengths;
    const bool read = readLeadLengths(*this, false, lengths);
    leadIn = lengths.leadIn;
    leadOut = lengths.leadOut;
    return read;
}

bool Dev_RO1420::PrepareDAO(DiscLayout& layout, bool) {
    // The checks run in order: an empty layout sends nothing, and the lead-in is written only once
    // both lengths are known.
    int32_t leadIn = 0;
    return layout.trackCount() != 0 && ReadLeadLengths(leadIn, leadOut_) &&
           writeHostLeadIn(*this, kRicohMethod, layout, leadIn, true);
}

bool Dev_RO1420::EndDAO(DiscLayout& layout) {
    return writeHostLeadOut(*this, kRicohMethod, layout, leadOut_);
}
