/*
 * Runs track-at-once and disc-at-once writing through write parameters page 05h. GetConfig reads
 * the drive's state; SetConfig, WriteTrack and PrepareDAO each build a fresh list in the transfer
 * buffer and send it with modeSelect10. Senses, selects, the cue sheet and the pregap data share
 * that buffer, so each step must finish with its contents before the next begins. Speed is set
 * apart from the page, through SetSpeed. The 8220 class reuses all of this and replaces the speed
 * conversion.
 */
#include "legacy/scsi/Dev_Plextor.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// Length of the list sent: an 8-byte header, then page 05h with its two leading bytes and 32h (50)
// more. No block descriptor is sent.
constexpr uint32_t kParameters = 60;

// Both answers are dropped and 0 is returned, so CloseTrack and EndDAO report success whatever the
// drive answers.
int synchronizeTwice(ScsiDevice& device) {
    const uint8_t cdb[10] = {0x35};
    device.ExecCommand(10, cdb, 0, scsiNoData);
    device.ExecCommand(10, cdb, 0, scsiNoData);
    return 0;
}

}  // namespace

int Dev_Plextor412::ReadAudio(int32_t lba, int count) {
    uint8_t cdb[12] = {0xBE};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
    // Sense key 1 is a recovered error: the drive completed the read, so it counts as success.
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

// With twice set, the second answer overwrites the first and its status alone decides the result.
// Clearing the buffer makes missing bytes read as zero.
int Dev_Plextor412::sensePage(uint8_t page, uint32_t allocation, bool twice) {
    uint8_t cdb[10] = {0x5A, 0, page};
    writeBigEndian16(cdb + 7, allocation);
    std::memset(transferBuffer(), 0, allocation);
    ExecCommand(10, cdb, allocation, scsiDataIn);
    if (twice) {
        ExecCommand(10, cdb, allocation, scsiDataIn);
    }
    traceMessage("%s :: MODE SENSE retval: %d\n", traceName(), status_);
    if (status_ != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    return status_;
}

// Factors between the steps round down, so 3 gives code 1. A factor of 0 or less keeps the current
// code.
int16_t Dev_Plextor412::speedCodeOf(int factor, int16_t current) const {
    return factor >= 4 ? 2 : factor >= 2 ? 1 : factor == 1 ? 0 : current;
}

// The shared table does the conversion here, and the current code is not used as a fallback.
int16_t Dev_Plextor8220::speedCodeOf(int factor, int16_t) const {
    const auto code = static_cast<int16_t>(SpeedFactorToCode(factor));
    traceMessage("Dev_Plextor8220 :: GetConfig cnf.speed: %d\n", code);
    return code;
}

int Dev_Plextor412::GetConfig(int, WriteConfig& config) {
    // The result of this sense is not checked; page 05h below decides whether the call fails. The
    // write speed sits at byte 36, behind the header, the block descriptor and 20 page bytes. A
    // value of 706 divided by 176 gives factor 4.
    sensePage(0x2A, 38, true);
    const int speed = static_cast<int>(readBigEndian16(transferBuffer() + 36) / 176);
    traceMessage("%s :: GetConfig speed: %d\n", traceName(), speed);
    config.speedCode = speedCodeOf(speed, config.speedCode);
    if (sensePage(0x05, 72, false) != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    // The sensed page starts at byte 16, behind a block descriptor, so this is page byte 2. In the
    // lists sent to the drive the same byte is at offset 10.
    config.testWrite = (data[18] & 0x10) != 0;
    config.underrunProtection = (data[18] & 0x40) != 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    config.knownMedium = (data[2] & 0x80) != 0;
    config.audioMedium = (data[2] & 0x04) != 0;
    config.fullSizeDisc = (data[3] & 0x04) == 0;
    config.mediumFlag = (data[2] & 0x40) != 0;
    // The two low bits are read as a signed number: 0 and 1 stay, 2 becomes -2 and 3 becomes -1.
    config.discKind =
        static_cast<int8_t>((data[2] & 0x02) != 0 ? (data[2] & 0x03) - 4 : data[2] & 0x03);
    // The drive counts the pause in blocks, 75 a second: 150 blocks are 2 seconds.
    config.pauseSeconds = static_cast<uint16_t>(readBigEndian16(data + 30) / 75);
    return 0;
}

// The first GetConfig only proves that the drive answers; its values are not used, and the list is
// built from zero out of the given configuration. The parameters must be accepted before the speed
// is set.
int Dev_Plextor412::SetConfig(const WriteConfig& config, int) {
    traceMessage("%s :: SetConfig 1\n", traceName());
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 64);
    uint8_t* page = list + 8;
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    writeBigEndian16(page + 14, config.pauseSeconds * 75u);
    traceMessage("%s :: SetConfig 2\n", traceName());
    if (modeSelect10(kParameters) != 0) {
        return -1;
    }
    traceMessage("%s :: SetConfig 3\n", traceName());
    // Stored before the drive is asked, so currentSpeed() gives the requested factor even if
    // SetSpeed fails.
    speed_ = static_cast<int16_t>(SpeedCodeToFactor(config.speedCode));
    return SetSpeed(speed_) ? 0 : -1;
}

int Dev_Plextor8220::SetConfig(const WriteConfig& config, int reserved) {
    traceMessage("Dev_Plextor8220 :: SetConfig cnf.speed: %d\n", config.speedCode);
    const int result = Dev_Plextor412::SetConfig(config, reserved);
    traceMessage("Dev_Plextor8220 :: SetConfig m_Speed: %d\n", speed_);
    return result;
}

int32_t Dev_Plextor412::FirstWriteAdress(int, int, int32_t, int) {
    if (TestUnitReady() != 0) {
        return -1;
    }
    traceMessage("%s :: FirstWriteAdress: 1\n", traceName());
    readDiscInformation();
    traceMessage("%s :: FirstWriteAdress: 2\n", traceName());
    std::memset(transferBuffer(), 0, 28);
    // Track number FFh asks for the track that the next write goes to. On failure, additional
    // sense code 64h is answered with address 0 and other codes with -1.
    if (readTrackInformation(0xFF) != 0) {
        traceMessage("%s :: FirstWriteAdress: 4\n", traceName());
        return senseBuffer()[12] == 0x64 ? 0 : -1;
    }
    const auto next = static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
    traceMessage("%s :: FirstWriteAdress: 3\n", traceName());
    traceMessage("%s :: FirstWriteAdress: %d\n", traceName(), next);
    // -150 is the start of the first pregap (00:00:00), reported to the caller as address 0.
    return next == -150 ? 0 : next;
}

// The disc and track information serve only as checks here, since GetConfig then reuses the
// buffer. Test write and underrun protection are carried over from the drive's current page, so
// SetConfig must have set them before.
int Dev_Plextor412::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                               int32_t, int, int nextSession) {
    traceMessage("%s :: WriteTrack: READ DISC INFORMATION\n", traceName());
    if (readDiscInformation() != 0) {
        return status_;
    }
    traceMessage("%s :: WriteTrack: READ TRACK INFORMATION\n", traceName());
    if (readTrackInformation(0xFF) != 0) {
        return status_;
    }
    traceMessage("%s :: WriteTrack: GetConfig\n", traceName());
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 64);
    uint8_t* page = list + 8;
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    // Fixed at two seconds of 75 blocks, whatever pause is configured.
    writeBigEndian16(page + 14, 150);
    // Track mode 4 skips the data setup, leaving those page fields zero.
    if (trackMode != 4) {
        setDataTrackParameters(page, dataType, sessionFlag == 1);
    }
    // The two top bits announce whether another session may follow. This comes after the data
    // setup so that its lower bits in the byte survive.
    page[3] = nextSession != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                               : static_cast<uint8_t>(page[3] & 0x3F);
    traceMessage("%s :: WriteTrack: Mode Select\n", traceName());
    return modeSelect10(kParameters);
}

int Dev_Plextor412::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("%s :: Write_1( %li, %li, %li )", traceName(), static_cast<long>(lba),
                 static_cast<long>(count), static_cast<long>(blockSize));
    uint8_t cdb[10] = {0x2A};
    // Negative addresses go out in two's complement, which the pregap needs: -150 becomes
    // FFFFFF6Ah.
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return ExecCommandRetry(10, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int Dev_Plextor412::CloseTrack(int, int, int, int32_t, int, int) {
    return synchronizeTwice(*this);
}

bool Dev_Plextor412::EndDAO(DiscLayout&) {
    return synchronizeTwice(*this) == 0;
}

// Sends the parameters, then the cue sheet, then the zero blocks of the pregap. The caller
// continues with the first track's data only after true.
bool Dev_Plextor412::PrepareDAO(DiscLayout& layout, bool nextSession) {
    if (layout.trackCount() == 0) {
        return false;
    }
    // Without disc, track and configuration facts nothing was prepared: never a success.
    const auto fail = [this] {
        if (status_ == 0) {
            setErrorText("The drive's write configuration could not be read");
            status_ = -1;
        }
        return false;
    };
    WriteConfig config;
    if (readDiscInformation() != 0 || readTrackInformation(0xFF) != 0 ||
        GetConfig(0, config) != 0) {
        return fail();
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 64);
    uint8_t* page = list + 8;
    page[0] = 0x05;
    page[1] = 0x32;
    // Write type 2 is session at once; the track writer uses 1.
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = nextSession ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    // Session format: 20h for CD-ROM XA, 10h for CD-I, 00h for the other disc types.
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (modeSelect10(kParameters) != 0) {
        return fail();
    }
    sleepSeconds(10);
    const auto sheet = cueSheetOf(layout);
    traceCueSheet("Dev_Yamaha400 :: PrepareDAO", sheet, false);
    std::memset(transferBuffer(), 0, 1600);
    // At most 200 entries of 8 bytes fit the 1600 bytes cleared. The CDB carries the length in
    // bytes, so 5 entries give 40.
    const size_t entries = std::min<size_t>(sheet.size(), 200);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t cue[10] = {0x5D};
    writeBigEndian24(cue + 6, static_cast<uint32_t>(entries * 8));
    if (ExecCommand(10, cue, static_cast<uint32_t>(entries * 8), scsiDataOut) != 0) {
        return fail();
    }
    // Ten blocks of 2352 bytes. The cue sheet still lies in the buffer and would otherwise be
    // written into the pregap.
    std::memset(transferBuffer(), 0, 23520);
    int32_t address =
        MsfToFrames(layout.GetTrack(0).start) - MsfToFrames(layout.GetTrack(0).pregap);
    // Fifteen writes of ten blocks make 150, whatever the pregap's length. With a start of 0 and a
    // pregap of 150 they cover -150 to -1.
    for (int i = 0; i < 15; ++i, address += 10) {
        // A pregap that did not reach the disc leaves the disc unusable: report it.
        if (Write_1(address, 10, false, 2352) != 0) {
            return false;
        }
    }
    return true;
}
