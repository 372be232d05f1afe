/*
 * Prepares track-at-once and disc-at-once writing through the write parameters page. Pages and
 * replies share one transfer buffer, so a value must be taken out before the next command. For
 * single tracks WriteTrack sends the page, Write_1 the data, CloseTrack flushes and Fixation
 * closes the session. For a whole disc PrepareDAO sends the page, the cue sheet and the first
 * pregap, and EndDAO flushes after the data. The pause length is kept in the object rather than
 * read from the drive.
 */
#include "legacy/scsi/Dev_TEAC56S.h"

#include <cstring>

#include "legacy/scsi/Dev_Yamaha400.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint8_t kPageBytes = 68;

uint8_t densityOfSize(int blockSize, int discKind) {
    switch (blockSize) {
        case 2048:
            return discKind == 2 ? 0x81 : 0x01;
        case 2324:
            return 0x82;
        case 2352:
            return 0x04;
        default:
            return 0x00;
    }
}

}  // namespace

int Dev_TEAC56S::readNextTrackInformation() {
    std::memset(transferBuffer(), 0, 28);
    // Byte 1 set to 1 makes this a lookup by track number, and FFh asks for the track not yet
    // written. Bytes 12-15 of the reply hold its next writable address.
    uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 28, 0};
    return ExecCommand(10, cdb, 28, scsiDataIn);
}

int Dev_TEAC56S::synchronizeCache() {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_TEAC56S::GetConfig(int, WriteConfig& config) {
    std::memset(transferBuffer(), 0, kPageBytes);
    const uint8_t page05[6] = {0x1A, 0, 0x05, 0, kPageBytes, 0};
    ExecCommand(6, page05, kPageBytes, scsiDataIn);
    traceMessage("Dev_TEAC56S :: GetConfig 1 retval: %d\n", status_);
    if (status_ != 0) {
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    const uint8_t* data = transferBuffer();
    readModeHeader(data, config);
    config.underrunProtection = 0;
    // A 4-byte header and an 8-byte block descriptor put the page at byte 12, so this is its byte
    // 2, with test write in bit 4.
    config.testWrite = (data[14] & 0x10) != 0;
    config.pauseSeconds = pause_;
    // The second sense reuses the buffer, so everything needed from page 05h has been decoded by
    // now.
    std::memset(transferBuffer(), 0, 16);
    const uint8_t page31[6] = {0x1A, 0, 0x31, 0, 16, 0};
    ExecCommand(6, page31, 16, scsiDataIn);
    traceMessage("Dev_TEAC56S :: GetConfig 2 retval: %d\n", status_);
    if (status_ != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    const uint8_t code = transferBuffer()[14];
    // Values above 2 all read as code 6, the counterpart of SetConfig sending code 6 as 3.
    config.speedCode = code <= 2 ? code : 6;
    return status_;
}

int Dev_TEAC56S::SetConfig(const WriteConfig& config, int) {
    pause_ = config.pauseSeconds;
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 16);
    list[3] = 8;
    list[4] = densityOfSize(config.blockSize, config.discKind);
    writeBigEndian24(list + 9, config.blockSize);
    list[12] = 0x31;
    list[13] = 0x02;
    const int16_t code = config.speedCode;
    list[14] = code >= 0 && code <= 2 ? static_cast<uint8_t>(code) : code == 6 ? 3 : 0xFF;
    const uint8_t speed[6] = {0x15, 0x10, 0, 0, 16, 0};
    ExecCommand(6, speed, 16, scsiDataOut);
    traceMessage("Dev_TEAC56S :: SetConfig 1 retval: %d\n", status_);
    std::memset(list, 0, 70);
    list[3] = 8;
    writeBigEndian24(list + 9, config.blockSize);
    list[12] = 0x05;
    list[13] = 0x32;
    list[14] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0));
    list[16] &= 0xF0;
    // The pause is sent in frames, 75 a second: 2 seconds give 150, or 00 96.
    writeBigEndian16(list + 26, config.pauseSeconds * 75u);
    const uint8_t select[6] = {0x15, 0x10, 0, 0, kPageBytes, 0};
    ExecCommand(6, select, kPageBytes, scsiDataOut);
    traceMessage("Dev_TEAC56S :: SetConfig 2 ret: %d\n", status_);
    return status_;
}

int32_t Dev_TEAC56S::FirstWriteAdress(int, int, int32_t, int) {
    // While the counter is not 0 the kept address answers and no command reaches the drive.
    if (trackCounter_ != 0) {
        return keptNext_;
    }
    if (readNextTrackInformation() != 0) {
        return -1;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
}

int Dev_TEAC56S::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                            int32_t, int, int closeFlag) {
    traceMessage("Dev_TEAC56S :: WriteTrack 1\n");
    RezeroUnit();
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    // The page is built up from zero, so GetConfig had to run first: test write is carried over
    // from its result.
    std::memset(list, 0, kPageBytes);
    list[3] = 8;
    list[12] = 0x05;
    list[13] = 0x32;
    list[14] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0));
    writeBigEndian16(list + 26, 150);
    uint32_t blockLength = 2048;
    if (trackMode == 4) {
        blockLength = 2352;
    } else if (dataType == 1) {
        list[15] = 0xC4, list[16] = 0x08;
    } else if (dataType == 2) {
        list[15] = 0xC4, list[16] = 0x0A, list[20] = 0x20;
    } else if (dataType == 3) {
        blockLength = 2324;
        list[15] = 0xC4, list[16] = 0x0C, list[20] = sessionFlag == 1 ? 0x20 : 0x00;
    }
    writeBigEndian24(list + 9, blockLength);
    // The top two bits depend on closeFlag alone: 0xC4 stays 0xC4 with it set and becomes 0x04
    // with it clear, while 0x00 becomes 0xC0 or stays 0x00.
    list[15] = static_cast<uint8_t>((list[15] & 0x3F) | (closeFlag != 0 ? 0xC0 : 0x00));
    const uint8_t select[6] = {0x15, 0x10, 0, 0, kPageBytes, 0};
    ExecCommand(6, select, kPageBytes, scsiDataOut);
    readNextTrackInformation();
    for (int i = 12; i < 16; ++i) {
        traceMessage("Dev_TEAC56S :: WriteTrack NextAdr: %d\n", transferBuffer()[i]);
    }
    return status_;
}

int Dev_TEAC56S::Write_1(int32_t lba, int count, bool, int blockSize) {
    return writeTen(lba, count, blockSize);
}

int Dev_TEAC56S::CloseTrack(int, int, int, int32_t, int, int) {
    synchronizeCache();
    return 0;
}

int Dev_TEAC56S::Fixation(int, int, int, int track) {
    // Byte 2 set to 2 closes the session rather than a single track.
    uint8_t cdb[10] = {0x5B, 0, 0x02};
    cdb[5] = static_cast<uint8_t>(track);
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (!waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20),
                        "closing the session")) {
        return status_;
    }
    return 0;
}

bool Dev_TEAC56S::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    traceMessage("Dev_TEAC56S :: PrepareDAO\n");
    traceMessage("Speed: %d\n", config.speedCode);
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 256);
    // The 10-byte MODE SELECT has an 8-byte header, and no block descriptor is sent, so the page
    // starts at byte 8. Header, two bytes of page head and 0x36 of body make the 64 bytes sent.
    uint8_t* page = list + 8;
    page[0] = 0x05;
    page[1] = 0x36;
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0));
    const uint16_t type = layout.GetDiscType();
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    uint8_t select[10] = {0x55, 0x10};
    writeBigEndian16(select + 7, 64);
    if (ExecCommand(10, select, 64, scsiDataOut) != 0) {
        return false;
    }
    sleepSeconds(3);
    if (readNextTrackInformation() != 0) {
        return false;
    }
    const auto sheet = Dev_Yamaha400::yamahaCueSheet(layout, true);
    traceCueSheet("Dev_TEAC56S :: PrepareDAO\n", sheet, false);
    std::memset(transferBuffer(), 0, 1600);
    // At 8 bytes an entry, 200 entries fill exactly the 1600 bytes cleared above; five entries
    // would send 40.
    const size_t entries = std::min<size_t>(sheet.size(), 200);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t send[10] = {0x5D};
    writeBigEndian24(send + 6, static_cast<uint32_t>(entries * 8));
    if (ExecCommand(10, send, static_cast<uint32_t>(entries * 8), scsiDataOut) != 0) {
        return false;
    }
    sleepSeconds(5);
    const TrackRecord& first = layout.GetTrack(0);
    int32_t address = MsfToFrames(first.start) - MsfToFrames(first.pregap);
    // Each write sends the same ten blocks of 2352 zero bytes. Fifteen writes cover 150 blocks, or
    // two seconds: a first track at 0 with a 150-frame pregap is filled from -150 to -1.
    std::memset(transferBuffer(), 0, 23520);
    for (int i = 0; i < 15; ++i, address += 10) {
        // A pregap that did not reach the disc leaves the disc unusable: report it.
        if (Write_1(address, 10, false, 2352) != 0) {
            return false;
        }
    }
    traceMessage("PrepareDAO: END\n");
    return true;
}

bool Dev_TEAC56S::EndDAO(DiscLayout&) {
    synchronizeCache();
    return true;
}
