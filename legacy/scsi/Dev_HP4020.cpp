/*
 * Translates between WriteConfig and the vendor mode pages of the two HP drives. GetConfig leaves
 * the sensed list in the transfer buffer, and SetConfig writes its shorter list over the start of
 * it, so putSpeed can still read sensed bytes further on. The drives differ only in the virtual
 * speed methods, which both directions go through.
 */
#include "legacy/scsi/Dev_HP4020.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"

int16_t Dev_HP4020::speedCodeOf(uint8_t sensed) const {
    return sensed == 1 ? 0 : sensed == 4 ? 2 : 1;
}

int16_t Dev_HP6020::speedCodeOf(uint8_t sensed) const {
    return sensed == 1 ? 0 : sensed == 4 || sensed == 6 ? 6 : 1;
}

void Dev_HP4020::putSpeed(uint8_t* list, int16_t code) const {
    if (code == 0) {
        list[18] = 1;
    } else if (code == 1) {
        list[18] = 2;
    } else if (code == 2 || code == 6 || code == 99) {
        list[18] = 4;
    }
    list[20] = 0;
}

void Dev_HP6020::putSpeed(uint8_t* list, int16_t code) const {
    // Byte 108 lies past the part SetConfig overwrites, so it is still the sensed speed. Code 2
    // depends on it: sensed 2 gives 6, anything else gives 2.
    const uint8_t sensed = list[108];
    list[18] = code == 0 ? 1 : 2;
    list[20] = code == 0 ? 1 : code == 2 ? (sensed == 2 ? 6 : 2) : code == 6 || code == 99 ? 6 : 2;
}

int Dev_HP6020::startStop(uint8_t action) {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, action, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

int Dev_HP4020::GetConfig(int, WriteConfig& config) {
    uint8_t cdb[10] = {0x5A, 0, 0x3F};
    writeBigEndian16(cdb + 7, kPagesBytes);
    std::memset(transferBuffer(), 0, kPagesBytes);
    if (ExecCommand(10, cdb, kPagesBytes, scsiDataIn) != 0) {
        // Sense key 6 (unit attention) counts as success; the buffer was cleared first, so no
        // older bytes pass for pages.
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    const uint8_t* data = transferBuffer();
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    const uint8_t medium = data[2];
    setMediumFields(medium, config);
    config.fullSizeDisc = (medium & 0x20) != 0;
    config.speedCode = speedCodeOf(data[speedOffset()]);
    config.underrunProtection = 0;
    config.testWrite = data[107] != 0;
    config.pauseSeconds = pause_;
    return 0;
}

int Dev_HP4020::SetConfig(const WriteConfig& config, int flag) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    pause_ = config.pauseSeconds;
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 13);
    list[7] = 0x08;
    writeBigEndian24(list + 13, config.blockSize);
    list[16] = 0x23;
    list[17] = 0x06;
    list[19] = config.testWrite;
    putSpeed(list, config.speedCode);
    list[21] = list[22] = list[23] = 0;
    // 8 header bytes, 8 descriptor bytes and the 8-byte page 23h; page 21h adds 16, giving 40.
    uint32_t length = 24;
    if (flag != 0) {
        list[24] = 0x21;
        list[25] = 0x0E;
        list[26] = 0;
        // Disc kind 2 with audioMedium and extra[0] = 1 gives 2 | 4 | 8 = 0Eh.
        list[27] = static_cast<uint8_t>((config.discKind & 0x03) | (config.audioMedium ? 0x04 : 0) |
                                        ((config.extra[0] & 0x01) << 3));
        list[28] = config.extra[5];
        std::memset(list + 29, 0, 11);
        length = 40;
    }
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, length);
    return ExecCommand(10, cdb, length, scsiDataOut);
}
