/*
 * Translates the recorder calls into CDBs and decodes the drive's vendor page list. The transfer
 * buffer carries the configuration: sensePages fills it, GetConfig decodes it, and SetConfig edits
 * the same bytes in place before sending them back. Nothing may therefore use that buffer between
 * a sense and the select built on it. TOC requests of format 40h are corrected in the session
 * copy, and the other formats pass to the base class.
 */
#include "legacy/scsi/Dev_Plasmon.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"

namespace {

// The second select's list length, and with the disc kind byte.
constexpr uint32_t kListBytes = 48;
constexpr uint32_t kListWithKindBytes = 82;
// Session entries of the format-40h copy whose starts are corrected.
constexpr int kSessionWords = 100;

}  // namespace

// Sense key 6 (unit attention) counts as success. The buffer is cleared first, so bytes the drive
// did not send read as zero and not as leftovers.
int Dev_Plasmon::sensePages() {
    uint8_t cdb[10] = {0x5A, 0, 0x3F};
    writeBigEndian16(cdb + 7, kPagesBytes);
    std::memset(transferBuffer(), 0, kPagesBytes);
    if (ExecCommand(10, cdb, kPagesBytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    return status_;
}

int Dev_Plasmon::GetConfig(int, WriteConfig& config) {
    if (sensePages() != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    // The block length ends the descriptor behind the 8-byte header: bytes 00h 09h 30h give 2352.
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    const uint8_t medium = data[2];
    setMediumFields(medium, config);
    config.fullSizeDisc = (medium & 0x20) != 0;
    config.speedCode = data[76] == 1 ? 0 : 1;
    config.underrunProtection = 0;
    config.testWrite = data[77];
    config.pauseSeconds = 2;
    return 0;
}

int Dev_Plasmon::SetConfig(const WriteConfig& config, int flag) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    // Speed codes other than 0 and 1 leave byte 18 as the drive reported it.
    const auto putSpeed = [&config](uint8_t* list) {
        if (config.speedCode == 0) {
            list[18] = 1;
        } else if (config.speedCode == 1) {
            list[18] = 2;
        }
    };
    uint8_t* list = transferBuffer();
    list[0] = list[1] = 0;
    list[16] = 0x23;
    list[17] = 0x06;
    putSpeed(list);
    list[19] = config.testWrite;
    writeBigEndian24(list + 13, config.blockSize);
    uint8_t cdb[10] = {0x55};
    // 24 bytes are the 8-byte header, the 8-byte block descriptor and page 23h with its two
    // leading bytes and six more.
    writeBigEndian16(cdb + 7, 24);
    // The drive takes the speed page from this select; its answer is not needed.
    ExecCommand(10, cdb, transferLength(), scsiDataOut);

    // Called to refill the buffer, because the first select overwrote bytes of the sensed list.
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    list[0] = list[1] = 0;
    putSpeed(list);
    list[77] = config.testWrite;
    writeBigEndian24(list + 13, config.blockSize);
    uint32_t length = kListBytes;
    if (flag != 0) {
        length = kListWithKindBytes;
        // The top three bits stay as sensed. Sensed E0h with disc kind 1 and an audio medium
        // becomes E5h.
        list[51] = static_cast<uint8_t>((list[51] & 0xE0) | (config.discKind & 0x03) |
                                        (config.audioMedium != 0 ? 0x04 : 0) |
                                        ((config.extra[0] & 0x01) << 3));
        list[52] = config.extra[5];
    }
    writeBigEndian16(cdb + 7, length);
    return ExecCommand(10, cdb, kPagesBytes, scsiDataOut);
}

int Dev_Plasmon::SelectTrack(int track) {
    if (selectTrackBlock(track, true) == 0) {
        selected_.length += 2;
    }
    return status_;
}

int Dev_Plasmon::ReadTocCache(uint8_t format, uint8_t number) {
    if (format != 0x40) {
        return ScsiDevice::ReadTocCache(format, number);
    }
    readTocCopy(format, number, 0, false);
    uint8_t* words = sessionCopy() + 8;
    // A word is lowered only when the next one is non-zero, so the last entry keeps its value:
    // 11400, 20000, 0 becomes 11250, 20000, 0. The last pass also reads the word after the
    // hundredth.
    for (int i = 0; i < kSessionWords; ++i) {
        const auto value = static_cast<int32_t>(readBigEndian32(words + 4 * i));
        if (value > 0 && readBigEndian32(words + 4 * (i + 1)) != 0) {
            writeBigEndian32(words + 4 * i, static_cast<uint32_t>(value - 150));
        }
    }
    return 0;
}

int Dev_Plasmon::WriteTrack(int kind, int dataMode, int, int, int value5, int32_t, int32_t, int,
                            int) {
    uint8_t cdb[10] = {0xE6};
    cdb[6] = static_cast<uint8_t>(kind | (dataMode == 3 ? 2 : dataMode) | value5);
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_Plasmon::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData);
}
