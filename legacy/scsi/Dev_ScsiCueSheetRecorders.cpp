#include "legacy/scsi/Dev_ScsiCueSheetRecorders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/Dev_CueSheetRecorders.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kHeader = 8;
constexpr uint32_t kParameterList = 60;
constexpr uint32_t kTrackInformation = 28;
constexpr uint32_t kDiscInformation = 32;
constexpr int kSingleSpeed = 177;
constexpr int kFastest = 0xFFFF;
constexpr int kPregapBlocks = 150;
constexpr int kPregapWrite = 10;
constexpr int kRawBlock = 2352;
constexpr int kMaxCueEntries = 200;
constexpr uint8_t kUnitAttention = 6;

constexpr uint32_t kTo12[] = {1, 2, 4, 6, 8, 10, 12, 0};
constexpr uint32_t kTo16[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 0};
constexpr uint32_t kTo8[] = {1, 2, 4, 6, 8, 0};
constexpr uint32_t kTo4[] = {1, 2, 4, 0};

int panasonicFactor(int speedCode) {
    switch (speedCode) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 4;
        case 6:
            return 6;
        case 8:
            return 8;
        default:
            return -1;
    }
}

const Dev_ScsiCueSheetRecorder::Variant kPlextor1210{"Dev_Plextor_PX_W1210S", kTo12, false,
                                                     nullptr};
const Dev_ScsiCueSheetRecorder::Variant kGenericBp4{"Dev_Generic_CRD_BP4", kTo16, false, nullptr};
const Dev_ScsiCueSheetRecorder::Variant kPanasonic7585{"Dev_Panasonic7585", kTo8, true,
                                                       panasonicFactor};
const Dev_ScsiCueSheetRecorder::Variant kToshiba1002{"Dev_Toshiba_SDR1002", kTo4, true, nullptr};

// The cue sheet of these drives: lead-in and first pregap by the first track, the first
// pregap's blocks written by the host.
const Dev_CueSheetRecorder::Variant kCueSheetForm{
    "",
    kTo12,
    false,
    0x10,
    true,
    true,
    Dev_CueSheetRecorder::Variant::Fixing::closeAndWait,
    true,
    true,
    kPregapWrite,
    true,
    false,
    false};

void sleepMs(int ms) {
    AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(ms));
}

}  // namespace

uint16_t writeSpeedField(int factor) {
    if (factor <= 0) {
        return kFastest;
    }
    return static_cast<uint16_t>(std::min(factor * kSingleSpeed, kFastest));
}

Dev_ScsiCueSheetRecorder::Dev_ScsiCueSheetRecorder(ScsiManager& manager, const Variant& variant)
    : ScsiDevice(manager), variant_(variant) {
    if (variant_.storedSettings) {
        traceMessage("Konstruktor: NEW %s\n", variant_.name);
    }
}

Dev_Plextor_PX_W1210S::Dev_Plextor_PX_W1210S(ScsiManager& m)
    : Dev_ScsiCueSheetRecorder(m, kPlextor1210) {}
Dev_Generic_CRD_BP4::Dev_Generic_CRD_BP4(ScsiManager& m)
    : Dev_ScsiCueSheetRecorder(m, kGenericBp4) {}
Dev_Panasonic7585::Dev_Panasonic7585(ScsiManager& m)
    : Dev_ScsiCueSheetRecorder(m, kPanasonic7585) {}
Dev_Toshiba_SDR1002::Dev_Toshiba_SDR1002(ScsiManager& m)
    : Dev_ScsiCueSheetRecorder(m, kToshiba1002) {}

void Dev_ScsiCueSheetRecorder::trace(const char* what, int value) const {
    traceMessage("%s :: %s: %d\n", variant_.name, what, value);
}

const uint32_t* Dev_ScsiCueSheetRecorder::WriteSpeedList() {
    const uint32_t* chosen = ScsiDevice::WriteSpeedList();
    return chosen[0] != 0 ? chosen : variant_.speeds;
}

int Dev_ScsiCueSheetRecorder::setWriteSpeed(int factor) {
    uint8_t cdb[12] = {0xBB};
    writeBigEndian16(cdb + 2, kFastest);
    writeBigEndian16(cdb + 4, writeSpeedField(factor));
    return ExecCommand(12, cdb, 0, scsiNoData);
}

bool Dev_ScsiCueSheetRecorder::SetSpeed(int factor) {
    if (variant_.storedSettings) {
        return ScsiDevice::SetSpeed(factor);
    }
    uint8_t cdb[12] = {0xBB};
    if (factor == 99) {
        writeBigEndian16(cdb + 2, kFastest);
        writeBigEndian16(cdb + 4, 4 * kSingleSpeed);
    } else {
        writeBigEndian16(cdb + 2, writeSpeedField(factor));
        writeBigEndian16(cdb + 4, writeSpeedField(factor));
    }
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

int Dev_ScsiCueSheetRecorder::writeFactorOf(int speedCode) const {
    return variant_.writeFactor != nullptr ? variant_.writeFactor(speedCode)
                                           : SpeedCodeToFactor(speedCode);
}

uint8_t* Dev_ScsiCueSheetRecorder::clearPage05(uint32_t cleared) {
    std::memset(transferBuffer(), 0, cleared);
    uint8_t* page = transferBuffer() + kHeader;
    page[0] = 0x05;
    page[1] = 0x32;
    return page;
}

int Dev_ScsiCueSheetRecorder::selectPage05() {
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kParameterList);
    return ExecCommand(10, cdb, kParameterList, scsiDataOut);
}

void Dev_ScsiCueSheetRecorder::touchDiscInformation() {
    for (int i = 0; i < 2; ++i) {
        std::memset(transferBuffer(), 0, 256);
        const uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
        ExecCommand(10, cdb, 256, scsiDataIn);
    }
}

int Dev_ScsiCueSheetRecorder::modeSense10(uint8_t page, uint8_t allocation) {
    std::memset(transferBuffer(), 0, allocation);
    const uint8_t cdb[10] = {0x5A, 0, page, 0, 0, 0, 0, 0, allocation, 0};
    if (ExecCommand(10, cdb, allocation, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == kUnitAttention) {
        status_ = 0;
    }
    return status_;
}

int Dev_ScsiCueSheetRecorder::GetConfig(int, WriteConfig& config) {
    const bool stored = variant_.storedSettings;
    if (stored) {
        config.testWrite = testWrite_;
        config.underrunProtection = underrun_;
        config.speedCode = speedCode_;
        config.blockSize = static_cast<uint16_t>(blockValue_);
        config.pauseSeconds = static_cast<uint16_t>(pause_);
    }
    const int first = modeSense10(0x05, stored ? 60 : 68);
    traceMessage("%s :: GetConfig 1 retval: %d\n", variant_.name, first);
    if (first != 0) {
        return first;
    }
    const uint8_t* reply = transferBuffer();
    const uint8_t* page = reply + (stored ? kHeader : kHeader + 8);
    config.testWrite = (page[2] >> 4) & 1;
    config.underrunProtection = (page[2] >> 6) & 1;
    if (!stored) {
        config.blockSize = static_cast<uint16_t>(readBigEndian24(reply + 13));
    }
    config.pauseSeconds = pauseLength_;

    const int second = modeSense10(0x2A, stored ? 30 : 38);
    traceMessage("%s :: GetConfig 2 retval: %d\n", variant_.name, second);
    const int speed = static_cast<int>(readBigEndian16(reply + (stored ? 28 : 36)) / 176);
    trace("GetConfig speed", speed);
    config.speedCode = static_cast<int16_t>(SpeedFactorToCode(speed));
    return status_;
}

int Dev_ScsiCueSheetRecorder::SetConfig(const WriteConfig& config, int) {
    const uint8_t modeBits = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                                  (config.underrunProtection ? 0x40 : 0));
    if (!variant_.storedSettings) {
        uint8_t* page = clearPage05(kParameterList);
        pauseLength_ = config.pauseSeconds;
        page[2] = modeBits;
        page[3] = 0xC4;
        writeBigEndian16(page + 14, static_cast<uint32_t>(config.pauseSeconds) * 75);
        selectPage05();
        const int factor = SpeedCodeToFactor(config.speedCode);
        trace("SetConfig speed", factor);
        return SetSpeed(factor) ? 0 : -1;
    }
    testWrite_ = config.testWrite;
    underrun_ = config.underrunProtection;
    speedCode_ = static_cast<uint8_t>(config.speedCode & 0xFF);
    blockValue_ = config.blockSize;
    pause_ = config.pauseSeconds;
    const int speedResult = setWriteSpeed(SpeedCodeToFactor(config.speedCode));
    trace("SetConfig speed", config.speedCode);
    traceMessage("%s :: SetConfig 1 retval: %d\n", variant_.name, speedResult);
    uint8_t* page = clearPage05(kParameterList);
    pauseLength_ = config.pauseSeconds;
    page[2] = modeBits;
    page[3] = 0xC4;
    page[4] = 0x08;
    writeBigEndian16(page + 14, kPregapBlocks);
    const int result = selectPage05();
    traceMessage("%s :: SetConfig 2 ret: %d\n", variant_.name, result);
    return result;
}

int Dev_ScsiCueSheetRecorder::WriteTrack(int trackMode, int dataType, int xaFlag, int, int, int32_t,
                                         int32_t, int, int multiSession) {
    const bool stored = variant_.storedSettings;
    traceMessage("%s :: WriteTrack 1\n", variant_.name);
    if (stored) {
        touchDiscInformation();
    } else {
        const uint8_t rezero[6] = {0x01};
        ExecCommand(6, rezero, 0, scsiNoData);
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = clearPage05(stored ? 60 : 68);
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = 0xC4;
    writeBigEndian16(page + 14, config.pauseSeconds != 0 ? config.pauseSeconds : kPregapBlocks);
    if (trackMode == 4) {
        page[3] = 0x00;
        page[4] &= 0xF0;
        if (xaFlag == 1) {
            page[8] = 0x00;
        }
    } else {
        setDataTrackParameters(page, dataType, xaFlag == 1);
    }
    page[3] = multiSession != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                                : static_cast<uint8_t>(page[3] & 0x3F);
    selectPage05();
    if (stored) {
        setWriteSpeed(writeFactorOf(config.speedCode));
        trace("WriteTrack speed", config.speedCode);
    } else {
        std::memset(transferBuffer(), 0, kTrackInformation);
        const uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, kTrackInformation, 0};
        ExecCommand(10, cdb, kTrackInformation, scsiDataIn);
        for (int i = 12; i < 16; ++i) {
            trace("WriteTrack NextAdr", transferBuffer()[i]);
        }
    }
    return status_;
}

bool Dev_ScsiCueSheetRecorder::PrepareDAO(DiscLayout& layout, bool multiSession) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        if (status_ == 0) {
            setErrorText("The drive's write configuration could not be read");
            status_ = -1;
        }
        return false;
    }
    traceMessage("Speed: %d\n", config.speedCode);
    if (variant_.storedSettings) {
        touchDiscInformation();
    }
    uint8_t* page = clearPage05(256);
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = multiSession ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (selectPage05() != 0) {
        return false;
    }
    sleepMs(kAfterPageMs);
    if (variant_.storedSettings) {
        setWriteSpeed(writeFactorOf(config.speedCode));
        sleepMs(kAfterSpeedMs);
    }
    const uint8_t info[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, kTrackInformation, 0};
    if (ExecCommand(10, info, kTrackInformation, scsiDataIn) != 0) {
        return false;
    }
    const auto sheet = Dev_CueSheetRecorder::cueSheetOf(layout, kCueSheetForm);
    char title[64];
    std::snprintf(title, sizeof title, "%s :: PrepareDAO\n", variant_.name);
    traceCueSheet(title, sheet, false);
    std::memset(transferBuffer(), 0, kMaxCueEntries * 8);
    const size_t entries = std::min<size_t>(sheet.size(), kMaxCueEntries);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    const auto bytes = static_cast<uint32_t>(entries * 8);
    uint8_t cue[10] = {0x5D};
    writeBigEndian24(cue + 6, bytes);
    if (ExecCommand(10, cue, bytes, scsiDataOut) != 0) {
        return false;
    }
    sleepMs(kAfterCueSheetMs);
    std::memset(transferBuffer(), 0, kPregapWrite * kRawBlock);
    int32_t address =
        MsfToFrames(layout.GetTrack(0).start) - MsfToFrames(layout.GetTrack(0).pregap);
    for (int written = 0; written < kPregapBlocks; written += kPregapWrite) {
        if (Write_1(address, kPregapWrite, false, kRawBlock) != 0) {
            return false;
        }
        address += kPregapWrite;
    }
    traceMessage("PrepareDAO: END\n");
    return true;
}

int32_t Dev_ScsiCueSheetRecorder::FirstWriteAdress(int, int, int32_t, int) {
    std::memset(transferBuffer(), 0, kTrackInformation);
    const uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, kTrackInformation, 0};
    if (ExecCommand(10, cdb, kTrackInformation, scsiDataIn) != 0) {
        return -1;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
}

int Dev_ScsiCueSheetRecorder::Write_1(int32_t lba, int count, bool, int blockSize) {
    uint8_t cdb[10] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return ExecCommandRetry(10, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int Dev_ScsiCueSheetRecorder::Fixation(int, int, int, int trackNumber) {
    if (variant_.storedSettings) {
        if (testWrite_ != 0) {
            return 0;
        }
        const uint8_t cdb[10] = {0x5B, 0, 0x02};
        return ExecCommand(10, cdb, 0, scsiNoData) != 0 ? status_ : 0;
    }
    const uint8_t cdb[10] = {0x5B, 0, 0x02, 0, 0, static_cast<uint8_t>(trackNumber)};
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    for (int waited = 0;; waited += kClosePollSeconds) {
        if (waited >= kCloseLimitSeconds) {
            setErrorText("The drive did not get ready after closing the session");
            status_ = -1;
            return status_;
        }
        sleepSeconds(kClosePollSeconds);
        if (TestUnitReady() == 0) {
            return 0;
        }
    }
}

int Dev_ScsiCueSheetRecorder::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    ExecCommand(10, cdb, 0, scsiNoData);
    if (variant_.storedSettings) {
        sleepMs(kAfterFlushMs);
    }
    return 0;
}

bool Dev_ScsiCueSheetRecorder::EndDAO(DiscLayout&) {
    const uint8_t cdb[10] = {0x35};
    ExecCommand(10, cdb, 0, scsiNoData);
    return true;
}

int32_t Dev_ScsiCueSheetRecorder::RemainingBlocks() {
    if (variant_.storedSettings) {
        return freeBlocksFromDiscInformation();
    }
    uint8_t cdb[10] = {0x51};
    writeBigEndian16(cdb + 7, kDiscInformation);
    if (ExecCommand(10, cdb, kDiscInformation, scsiDataIn) != 0) {
        return 0;
    }
    uint8_t info[kDiscInformation];
    std::memcpy(info, transferBuffer(), sizeof info);
    const int state = info[2] & 0x03;
    if (state == 2 || state == 3) {
        return 0;
    }
    for (uint32_t i = 0; i < kDiscInformation; ++i) {
        traceMessage("%d: %02x\n", static_cast<int>(i), info[i]);
    }
    const int32_t leadOut = MsfToAddress(Msf{info[21], info[22], info[23]});
    const int32_t remaining = leadOut - FirstWriteAdress(0, 0, 0, 0);
    return remaining < 0 ? 0 : remaining;
}

int Dev_ScsiCueSheetRecorder::ReadAudio(int32_t lba, int count) {
    uint8_t cdb[12] = {0xBE};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
    cdb[9] = 0x10;
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * kRawBlock, scsiDataIn) != 0) {
        const uint8_t* sense = senseBuffer();
        if ((sense[2] & 0x0F) == 1 || sense[12] == 0xD7) {
            status_ = 0;
        }
    }
    return status_;
}
