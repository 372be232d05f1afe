/*
 * Drives two recorders, one through 6-byte mode commands with a 64-byte list, the other through
 * page helpers and WRITE(10). On the first, settings are made by sensing the drive's list into the
 * transfer buffer, patching bytes in place and selecting it back, so no other command may use the
 * buffer between those steps. For disc at once both hand the lead-in and lead-out to shared
 * helpers, each with its own method constants. PrepareDAO has to run before EndDAO, because it
 * stores the lead-out length in leadOut_.
 */
#include "legacy/scsi/Dev_MP6200.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// A 4-byte header, an 8-byte block descriptor and page 05h with its 2-byte page header and 50
// bytes: 4 + 8 + 52 = 64. The page therefore starts at byte 12.
constexpr uint8_t kListBytes = 64;

constexpr HostLeadIn kScsiMethod{10, 1, true, false, false, 0x02, false};
constexpr HostLeadIn kAtapiMethod{10, 1, true, false, false, 0x00, true};

}  // namespace

int Dev_MP6200S::ReadAudio(int32_t lba, int count) {
    return readCddaD8(lba, count);
}

// The READ CAPACITY figure less the next writable address. A negative address or a refused command
// gives 0, so 0 may also mean that the drive did not answer.
int32_t Dev_MP6200S::RemainingBlocks() {
    const int32_t address = FirstWriteAdress(0, 1, 0, 0);
    if (address < 0) {
        return 0;
    }
    uint8_t cdb[10] = {0x25};
    cdb[9] = 0x40;
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0) {
        return 0;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer())) - address;
}

// The speed code comes from factor_, not from the drive, and is filled in even when the sense
// fails. Factors 1, 2 and 4 become codes 0, 1 and 2, even factors from 6 to 16 stay as they are,
// and others leave the code alone. On success the sensed list remains in the transfer buffer,
// which the callers here rely on.
int Dev_MP6200S::GetConfig(int, WriteConfig& config) {
    const uint8_t cdb[6] = {0x1A, 0, 0x05, 0, kListBytes, 0};
    std::memset(transferBuffer(), 0, kListBytes);
    // Unit attention (sense key 6) is passed over; other errors end the call below.
    if (ExecCommand(6, cdb, kListBytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    const int factor = factor_;
    if (factor == 1 || factor == 2 || factor == 4) {
        config.speedCode = static_cast<int16_t>(factor / 2);
    } else if (factor >= 6 && factor <= 16 && factor % 2 == 0) {
        config.speedCode = static_cast<int16_t>(factor);
    }
    if (status_ != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    const uint8_t medium = data[1];
    setMediumFields(medium, config);
    config.fullSizeDisc = (data[3] & 0x04) == 0;
    config.testWrite = (data[14] & 0x10) != 0;
    config.underrunProtection = (data[14] & 0x40) != 0;
    return 0;
}

int Dev_MP6200S::SetConfig(const WriteConfig& config, int) {
    factor_ = static_cast<int16_t>(SpeedCodeToFactor(config.speedCode));
    if (!SetSpeed(factor_)) {
        return -1;
    }
    // Called for the list it leaves in the transfer buffer; bytes not set below go back as the
    // drive reported them.
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    // A sensed header holds lengths and medium data that have no place in a select, so only the
    // descriptor length, 8, is filled in again.
    std::memset(list, 0, 4);
    list[3] = 8;
    list[4] = list[8] = 0;
    writeBigEndian24(list + 9, config.blockSize);
    list[12] = 0x05;
    list[13] = 0x32;
    list[14] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                    (config.underrunProtection ? 0x40 : 0));
    list[15] = 0x04;
    list[16] = 0x00;
    list[20] = 0;
    // Bytes 14 and 15 of the page, the audio pause: 150 blocks at 75 per second are 2 seconds.
    writeBigEndian16(list + 26, 150);
    const uint8_t cdb[6] = {0x15, 0x00, 0, 0, kListBytes, 0};
    return ExecCommand(6, cdb, kListBytes, scsiDataOut);
}

bool Dev_MP6200S::BlankTrack() {
    uint8_t cdb[12] = {0xA1, 0x02};
    // With blanking type 2 this field takes a track number, so track 1 is blanked.
    writeBigEndian32(cdb + 2, 1);
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

int Dev_MP6200S::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                            int32_t, int, int keepOpen) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* data = transferBuffer();
    // Kept across prepareTrack so that the page returns with the code and length the drive itself
    // reported.
    const uint8_t header[2] = {data[12], data[13]};
    prepareTrack(data, config, trackMode, dataType, sessionFlag, keepOpen, config.blockSize);
    data[12] = header[0];
    data[13] = header[1];
    writeBigEndian16(data + 26, 150);
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, kListBytes, 0};
    return ExecCommand(6, cdb, kListBytes, scsiDataOut);
}

int Dev_MP6200S::Fixation(int, int, int keepOpen, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* data = transferBuffer();
    data[17] = data[18] = 0;
    // The top two bits of page byte 3 decide whether another session may follow. Closing the disc
    // clears the whole upper half: 0xC4 becomes 0x04.
    data[15] = keepOpen != 0 ? static_cast<uint8_t>(data[15] | 0xC0)
                             : static_cast<uint8_t>(data[15] & 0x0F);
    const uint8_t select[6] = {0x15, 0x00, 0, 0, kListBytes, 0};
    if (ExecCommand(6, select, kListBytes, scsiDataOut) != 0) {
        return status_;
    }
    // After a test write there is no session to close, so the list alone is sent.
    if (config.testWrite) {
        return 0;
    }
    const uint8_t cdb[10] = {0x5B, 0, 0x02};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

bool Dev_MP6200S::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    LeadLengths lengths;
    const bool read = readLeadLengths(*this, false, lengths);
    // Stored before the result is looked at; the lead-in is written only if the lengths could be
    // read.
    leadOut_ = lengths.leadOut;
    return read && writeHostLeadIn(*this, kScsiMethod, layout, lengths.leadIn, true);
}

bool Dev_MP6200S::EndDAO(DiscLayout& layout) {
    return writeHostLeadOut(*this, kScsiMethod, layout, leadOut_);
}

// The speed is sent first, so a failure to sense the page returns -1 with the new speed already in
// force.
int Dev_MP6200A::SetConfig(const WriteConfig& config, int) {
    if (!SetSpeed(SpeedCodeToFactor(config.speedCode))) {
        return -1;
    }
    uint8_t* page = sensedPageList(52);
    if (page == nullptr) {
        return -1;
    }
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    return selectList(60);
}

int Dev_MP6200A::Write_1(int32_t, int count, bool, int blockSize) {
    uint8_t cdb[10] = {0x2A};
    // Only the low byte of the length is filled, so count must not exceed 255.
    cdb[8] = static_cast<uint8_t>(count);
    return ExecCommandRetry(10, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

bool Dev_MP6200A::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    traceMessage("PrepareDAO\n");
    LeadLengths lengths;
    const bool read = readLeadLengths(*this, true, lengths);
    leadOut_ = lengths.leadOut;
    if (!read) {
        return false;
    }
    traceMessage(" leadInLen: %ld", static_cast<long>(lengths.leadIn));
    return writeHostLeadIn(*this, kAtapiMethod, layout, lengths.leadIn, false);
}

bool Dev_MP6200A::EndDAO(DiscLayout& layout) {
    return writeHostLeadOut(*this, kAtapiMethod, layout, leadOut_);
}
