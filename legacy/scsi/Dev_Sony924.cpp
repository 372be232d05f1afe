/*
 * Drives the recorder by sensing its parameter page into the shared transfer buffer, changing a
 * few bytes there and sending the same buffer back. GetConfig decodes the page for callers;
 * SetConfig senses it again before selectPage edits it, so bytes that are not edited return to the
 * drive as they came. WriteTrack describes a track in the page before opening it, and Write_1,
 * CloseTrack and Fixation follow in that order. Derived models change the bytes sent by overriding
 * speedByte, putTrackForm and putHeader.
 */
#include "legacy/scsi/Dev_Sony924.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// MODE SENSE(6) of page 22h: the capacity at bytes 25-27.
constexpr uint8_t kCapacityBytes = 44;

}  // namespace

int Dev_Sony924::ReadAudio(int32_t lba, int count) {
    traceMessage("ReadCDDA( 0xD8, %li, %li )", static_cast<long>(lba), static_cast<long>(count));
    return readCddaD8(lba, count);
}

int32_t Dev_Sony924::RemainingBlocks() {
    // Taken out before the second MODE SENSE, because both replies land in the same transfer
    // buffer.
    const int32_t address = FirstWriteAdress(0, 0, 0, 0);
    if (address == -1) {
        return 0;
    }
    const uint8_t cdb[6] = {0x1A, 0, 0x22, 0, kCapacityBytes, 0};
    std::memset(transferBuffer(), 0, kCapacityBytes);
    if (ExecCommand(6, cdb, kCapacityBytes, scsiDataIn) != 0) {
        return 0;
    }
    const uint8_t* data = transferBuffer();
    for (int i = 0; i < 4; ++i) {
        traceMessage("%d: %02x\n", i, data[24 + i]);
    }
    // Minutes, seconds and frames become blocks at 75 frames a second, less the first two seconds:
    // 74, 30, 0 gives 333000 + 2250 - 150 = 335100. An all-zero reply gives -150, which the range
    // test rejects; free then stays -address, which ends as 0 for an address of 0 or more.
    const int32_t capacity = data[25] * 4500 + data[26] * 75 + data[27] - 150;
    int32_t free = -address;
    if (capacity >= 0 && capacity <= kLargestCapacity) {
        free = capacity - address;
    }
    return std::max<int32_t>(free, 0);
}

int Dev_Sony924::sensePage() {
    const uint8_t cdb[6] = {0x1A, 0, 0x3F, 0, kPageBytes, 0};
    std::memset(transferBuffer(), 0, kPageBytes);
    // The low four bits of sense byte 2 are the sense key, and 6 is unit attention. Another
    // failure keeps its status, and GetConfig then leaves the configuration untouched.
    if (ExecCommand(6, cdb, kPageBytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    return status_;
}

int Dev_Sony924::GetConfig(int, WriteConfig& config) {
    if (sensePage() != 0) {
        return status_;
    }
    const uint8_t* page = transferBuffer();
    // Reverses speedByte: page values 0, 1 and 3 stand for codes 0, 1 and 2, and an unlisted value
    // reads as 0.
    config.speedCode = page[150] == 1 ? 1 : page[150] == 3 ? 2 : 0;
    config.testWrite = (page[75] & 0x02) != 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(page + 9));
    config.vendorMode = 0;
    config.underrunProtection = 0;
    config.knownMedium = config.fullSizeDisc = config.mediumFlag = 1;
    config.audioMedium = page[82] == 0x80;
    config.discKind = static_cast<int8_t>(page[83]);
    std::memcpy(config.extra.data() + 1, page + 124, 4);
    config.extra[5] = page[115];
    config.extra[6] = page[82];
    config.extra[7] = page[83];
    config.extra[8] = static_cast<uint8_t>(page[96] >> 6);
    config.extra[9] = page[117];
    config.extra[10] = page[84];
    config.extra[11] = page[99];
    config.extra[12] = page[116];
    config.pauseSeconds = 2;
    return 0;
}

uint8_t Dev_Sony924::speedByte(int16_t code) const {
    return code == 0 ? 0 : code == 1 ? 1 : 3;
}

void Dev_Sony924::putTrackForm(uint8_t* page, const WriteConfig& config) const {
    page[99] = config.extra[11];
    page[116] = config.extra[12];
    if ((page[96] & 0xC0) != 0x80) {
        page[117] = 0;
    }
}

void Dev_Sony924::putHeader(uint8_t* page) const {
    page[4] = page[5] = page[6] = page[7] = 0;
    page[8] = 0;
}

int Dev_Sony924::SetConfig(const WriteConfig& config, int flag) {
    WriteConfig sensed;
    // Called for its effect on the transfer buffer: selectPage needs a freshly sensed page there,
    // and the decoded copy is dropped.
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    return selectPage(config, flag);
}

int Dev_Sony924::selectPage(const WriteConfig& config, int flag) {
    uint8_t* page = transferBuffer();
    page[0] = 0;
    page[150] = speedByte(config.speedCode);
    page[75] = static_cast<uint8_t>((page[75] & ~0x02) | (config.testWrite != 0 ? 0x02 : 0));
    if (flag != 0) {
        page[98] = config.extra[5];
    } else {
        putTrackForm(page, config);
    }
    putHeader(page);
    writeBigEndian24(page + 9, config.blockSize);
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, kPageBytes, 0};
    return ExecCommand(6, cdb, kPageBytes, scsiDataOut);
}

int32_t Dev_Sony924::FirstWriteAdress(int, int, int32_t, int) {
    WriteConfig config;
    GetConfig(0, config);
    // Page bytes 124-127, high byte first: 00 00 01 2C is 300, and four FF bytes give the -1 that
    // RemainingBlocks tests for.
    return static_cast<int32_t>(readBigEndian32(config.extra.data() + 1));
}

// Makes two passes over the page. The first sends the track number; the page is then sensed again
// and the track's form is put into that fresh configuration, which the caller sends with flag
// clear.
void Dev_Sony924::prepareTrackConfig(WriteConfig& config, int trackMode, int dataType, int track) {
    GetConfig(0, config);
    config.extra[5] = static_cast<uint8_t>(track);
    SetConfig(config, 1);
    GetConfig(0, config);
    config.extra[6] = 0xC0;
    config.extra[7] = 0x00;
    config.extra[9] = 0;
    config.extra[10] = static_cast<uint8_t>(track);
    // Track mode 4 wins over the data type. A data type outside 1-3 keeps the sensed form and
    // block size.
    if (trackMode == 4) {
        config.extra[12] = 0x00, config.blockSize = 2352;
    } else if (dataType == 1) {
        config.extra[12] = 0x10, config.blockSize = 2048;
    } else if (dataType == 2) {
        config.extra[12] = 0x11, config.blockSize = 2048;
    } else if (dataType == 3) {
        config.extra[12] = 0x12, config.blockSize = 2324;
    }
}

int Dev_Sony924::WriteTrack(int trackMode, int dataType, int track, int, int, int32_t, int32_t, int,
                            int) {
    WriteConfig config;
    prepareTrackConfig(config, trackMode, dataType, track);
    if (SetConfig(config, 0) != 0) {
        return status_;
    }
    uint8_t cdb[10] = {0xF5};
    cdb[5] = static_cast<uint8_t>(track);
    return ExecCommand(10, cdb, 0, scsiDataOut);
}

int Dev_Sony924::Write_1(int32_t, int count, bool, int blockSize) {
    const uint32_t bytes = static_cast<uint32_t>(count) * static_cast<uint32_t>(blockSize);
    uint8_t cdb[10] = {0xE1};
    // The length goes out in bytes: 27 blocks of 2352 are 63504, sent as 00 F8 10. The block
    // address is not used, so calls must follow in disc order.
    writeBigEndian24(cdb + 1, bytes);
    return ExecCommandRetry(10, cdb, bytes, scsiDataOut);
}

int Dev_Sony924::CloseTrack(int, int, int track, int32_t, int, int) {
    uint8_t cdb[10] = {0xF0};
    cdb[5] = static_cast<uint8_t>(track);
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_Sony924::Fixation(int wait, int, int keepOpen, int) {
    uint8_t cdb[10] = {0xF1};
    cdb[2] = static_cast<uint8_t>(wait);
    cdb[8] = keepOpen != 0 ? 1 : 0;
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (wait == 1) {
        waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc");
    }
    return status_;
}

int Dev_Sony924::SendVendorByte(uint8_t value) {
    uint8_t cdb[6] = {0xF6};
    cdb[5] = value;
    return ExecCommand(6, cdb, 0, scsiNoData);
}

const uint32_t* Dev_Sony926::WriteSpeedList() {
    static constexpr uint32_t kSpeeds[] = {1, 2, 4, 6, 0};
    return kSpeeds;
}

uint8_t Dev_Sony926::speedByte(int16_t code) const {
    return code == 6 ? 0xFF : Dev_Sony924::speedByte(code);
}

void Dev_Sony926::putTrackForm(uint8_t* page, const WriteConfig& config) const {
    page[116] = config.extra[12];
    // Byte 99 stays as sensed here, unlike in the base class, and byte 117 is cleared when extra
    // byte 5 reaches page byte 85.
    if (config.extra[5] >= page[85]) {
        page[117] = 0;
    }
}

void Dev_Sony926::putHeader(uint8_t* page) const {
    page[0] = page[1] = page[2] = 0;
    page[3] = 8;
    page[4] = page[8] = 0;
}
