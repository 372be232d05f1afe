#include "legacy/scsi/Dev_RawDaoRecorders.h"

#include <cstring>
#include <string>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kParameterList = 60;
constexpr uint32_t kHeader = 8;

constexpr uint32_t kTo4[] = {1, 2, 4, 0};
constexpr uint32_t kTo8[] = {1, 2, 4, 6, 8, 0};
constexpr uint32_t kTo12[] = {1, 2, 4, 6, 8, 10, 12, 0};

using Variant = Dev_RawDaoRecorder::Variant;
using Fixing = Variant::Fixing;

// The recorders whose lead-in failures close the track, with their own track page.
constexpr Variant closingRecorder(const char* name, Fixing fixing) {
    return Variant{{name, false, false, true}, kTo4, true, false, true, fixing, false};
}

// The later recorders: a failed lead-in write flushes the cache.
constexpr Variant flushingRecorder(const char* name, const uint32_t* speeds, Fixing fixing,
                                   bool retryLeadOut = true) {
    return Variant{{name, true, false, retryLeadOut}, speeds, true, false, true, fixing, false};
}

const Variant kPhilips3600{
    {"Dev_Philips3600", false, false, true}, kTo4, true, true, true, Fixing::immediate, true};
const Variant kMitsumi4801{
    {"Dev_Mitsumi4801", false, true, true}, kTo4, false, false, false, Fixing::recorder, false};
// Built as the 4801 (whose name its trace lines keep); it blanks.
const Variant kMitsumi4802{
    {"Dev_Mitsumi4801", false, true, true}, kTo4, true, false, false, Fixing::recorder, false};
const Variant kMitsumi4804 = closingRecorder("Dev_Mitsumi4804USB", Fixing::closeAndSettle);
const Variant kPrw404 = closingRecorder("Dev_Phi_PRW404", Fixing::closeAndSettle);
const Variant kIde4x4x32 = flushingRecorder("Dev_IDE_4x4x32", kTo4, Fixing::closeAndSettle);
const Variant kWaitecShuttle = flushingRecorder("Dev_Waitec_Shuttle", kTo8, Fixing::closeNoWait);
const Variant kCyber = flushingRecorder("Dev_Cyber_CW018", kTo8, Fixing::pageCloseAndWait, false);
const Variant kPrw1208 = flushingRecorder("Dev_Phi_PRW1208", kTo12, Fixing::closeAndWait);

const RawDaoMethod kHp3200Method{"Dev_HP3200", false, false, true};

// Page 05h of track at once with the configuration's test and underrun bits, audio pause 150,
// in a cleared 60-byte list; the page.
uint8_t* trackAtOncePage(uint8_t* list, const WriteConfig& config) {
    std::memset(list, 0, kParameterList);
    uint8_t* page = list + kHeader;
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    writeBigEndian16(page + 14, 150);
    return page;
}

}  // namespace

Dev_RawDaoRecorder::Dev_RawDaoRecorder(ScsiManager& manager, const Variant& variant)
    : Dev_ATAPIRecorder(manager), variant_(variant) {}

Dev_Philips3600::Dev_Philips3600(ScsiManager& m) : Dev_RawDaoRecorder(m, kPhilips3600) {}
Dev_Mitsumi4801::Dev_Mitsumi4801(ScsiManager& m) : Dev_RawDaoRecorder(m, kMitsumi4801) {}
Dev_Mitsumi4802::Dev_Mitsumi4802(ScsiManager& m) : Dev_Mitsumi4801(m, kMitsumi4802) {}
Dev_Mitsumi4804USB::Dev_Mitsumi4804USB(ScsiManager& m) : Dev_RawDaoRecorder(m, kMitsumi4804) {}
Dev_Phi_PRW404::Dev_Phi_PRW404(ScsiManager& m) : Dev_RawDaoRecorder(m, kPrw404) {}
Dev_IDE_4x4x32::Dev_IDE_4x4x32(ScsiManager& m) : Dev_RawDaoRecorder(m, kIde4x4x32) {}
Dev_Waitec_Shuttle::Dev_Waitec_Shuttle(ScsiManager& m) : Dev_RawDaoRecorder(m, kWaitecShuttle) {}
Dev_Cyber_CW018::Dev_Cyber_CW018(ScsiManager& m) : Dev_RawDaoRecorder(m, kCyber) {}
Dev_Phi_PRW1208::Dev_Phi_PRW1208(ScsiManager& m) : Dev_RawDaoRecorder(m, kPrw1208) {}

const uint32_t* Dev_RawDaoRecorder::WriteSpeedList() {
    const uint32_t* chosen = ScsiDevice::WriteSpeedList();
    return chosen[0] != 0 ? chosen : variant_.speeds;
}

int Dev_RawDaoRecorder::GetConfig(int, WriteConfig& config) {
    config = raw_.config;
    return 0;
}

int Dev_RawDaoRecorder::SetConfig(const WriteConfig& config, int) {
    const char* name = variant_.method.name;
    traceMessage("%s :: SetConfig: 1\n", name);
    raw_.config = config;
    blockSize_ = config.blockSize;
    traceMessage("%s :: SetConfig: 2\n", name);
    traceMessage("%s :: speed: %d\n", name, config.speedCode);
    SetSpeed(SpeedCodeToFactor(config.speedCode));
    trackAtOncePage(transferBuffer(), config);
    traceMessage("%s :: SetConfig sizeof( atapi_set_mode): %d\n", name,
                 static_cast<int>(kParameterList));
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kParameterList);
    const int result = ExecCommand(10, cdb, kParameterList, scsiDataOut);
    traceMessage("%s :: SetConfig ModeSelect retval: %d\n", name, result);
    return result;
}

bool Dev_RawDaoRecorder::BlankDisc() {
    return variant_.blanks ? blankAndWait(0x00, true) : Dev_ATAPIRecorder::BlankDisc();
}

bool Dev_RawDaoRecorder::BlankSession() {
    return variant_.blanks ? blankAndWait(0x06, false) : Dev_ATAPIRecorder::BlankSession();
}

int32_t Dev_RawDaoRecorder::FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) {
    if (!variant_.tracedFirstAddress) {
        return Dev_ATAPIRecorder::FirstWriteAdress(mode, dataType, blocks, reserved);
    }
    uint8_t cdb[10] = {0x52, 0x01};
    writeBigEndian32(cdb + 2, 0xFF);
    cdb[8] = 28;
    ExecCommand(10, cdb, 28, scsiDataIn);
    traceMessage("%s :: FirstWriteAdress: %d", variant_.method.name,
                 static_cast<int>(readBigEndian32(transferBuffer() + 12)));
    return Dev_ATAPIRecorder::FirstWriteAdress(mode, dataType, blocks, reserved);
}

int Dev_RawDaoRecorder::WriteTrack(int trackMode, int dataType, int sessionFlag, int value4,
                                   int value5, int32_t blocks, int32_t start, int continueFlag,
                                   int nextSession) {
    if (!variant_.ownTrackPage) {
        return Dev_ATAPIRecorder::WriteTrack(trackMode, dataType, sessionFlag, value4, value5,
                                             blocks, start, continueFlag, nextSession);
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = trackAtOncePage(transferBuffer(), config);
    if (trackMode == 4) {
        page[3] = 0x00;
        page[4] = 0x00;
        page[8] = 0x00;
    } else {
        setDataTrackParameters(page, dataType, sessionFlag == 1);
    }
    page[3] = nextSession != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                               : static_cast<uint8_t>(page[3] & 0x3F);
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kParameterList);
    return ExecCommand(10, cdb, kParameterList, scsiDataOut);
}

int Dev_RawDaoRecorder::Write_1(int32_t lba, int count, bool, int blockSize) {
    const int result = writeRawBlocks(*this, raw_, lba, count, blockSize);
    if (result != 0) {
        status_ = -1;
    }
    return result;
}

int Dev_RawDaoRecorder::Fixation(int wait, int second, int third, int fourth) {
    const Fixing fixing = variant_.fixation;
    if (fixing == Fixing::recorder) {
        return Dev_ATAPIRecorder::Fixation(wait, second, third, fourth);
    }
    const auto ready = [this](int seconds) {
        return waitUntilReady(std::chrono::seconds(seconds), std::chrono::seconds(seconds),
                              "closing the session");
    };
    const auto track = static_cast<uint8_t>(fourth);
    if (fixing == Fixing::pageCloseAndWait) {
        WriteConfig config;
        GetConfig(0, config);
        uint8_t* page = trackAtOncePage(transferBuffer(), config);
        page[3] = third != 0 ? 0xC0 : 0x00;
        uint8_t select[12] = {0x55, 0x10};
        writeBigEndian16(select + 7, kParameterList);
        if (ExecCommand(12, select, kParameterList, scsiDataOut) != 0) {
            return status_;
        }
        if (config.testWrite) {
            return 0;
        }
        const uint8_t close[12] = {0x5B, 0, 0x02};
        if (ExecCommand(12, close, 0, scsiNoData) == 0 && !ready(20)) {
            return -1;
        }
        return status_;
    }
    const char* name = fixing == Fixing::immediate ? "Dev_ATAPIRecorder" : variant_.method.name;
    traceMessage("%s :: Fixation(c,c,%d,%d)", name,
                 fixing == Fixing::immediate ? third : third & 0xFF, fourth);
    if (!ready(5)) {
        return -1;
    }
    if (fixing != Fixing::closeAndWait && raw_.config.testWrite) {
        return fixing == Fixing::immediate ? 0 : status_;
    }
    auto& clock = AspiManager::instance().clock();
    const auto sent = clock.now();
    const uint8_t close[10] = {
        0x5B, static_cast<uint8_t>(fixing == Fixing::immediate ? 0x01 : 0), 0x02, 0, 0, track};
    if (ExecCommand(10, close, 0, scsiNoData) != 0) {
        return status_;
    }
    if (fixing == Fixing::closeNoWait) {
        return status_;
    }
    if (fixing == Fixing::closeAndSettle) {
        const auto passed = clock.now() - sent;
        if (passed < kFixationTime) {
            clock.sleepFor(std::chrono::duration_cast<platform::scsi::IClock::Duration>(
                kFixationTime - passed));
        }
    }
    if (!ready(20)) {
        return -1;
    }
    return status_;
}

bool Dev_RawDaoRecorder::PrepareDAO(DiscLayout& layout, bool nextSession) {
    traceMessage("PrepareDAO: Das ist die Klasse %s\n", variant_.method.name);
    raw_.raw = true;
    raw_.layout = layout;
    if (layout.trackCount() == 0) {
        return false;
    }
    std::memset(transferBuffer(), 0, 256);
    uint8_t info[10] = {0x51};
    info[8] = 34;
    if (ExecCommand(10, info, 34, scsiDataIn) != 0) {
        return false;
    }
    const int32_t leadIn = rawLeadInLength(transferBuffer() + 17);
    traceMessage("leadinlen:%ld", static_cast<long>(leadIn));
    if (!checkRawLeadIn(*this, leadIn)) {
        status_ = -1;
        return false;
    }
    if (selectRawWriting(*this, raw_.config, nextSession) != 0) {
        return false;
    }
    sleepSeconds(kSelectPauseSeconds);
    return writeRawLeadIn(*this, variant_.method, raw_, leadIn);
}

bool Dev_RawDaoRecorder::EndDAO(DiscLayout& layout) {
    return writeRawLeadOut(*this, variant_.method, raw_, layout);
}

// ---- HP 3200

Dev_HP3200::Dev_HP3200(ScsiManager& manager) : Dev_Delta(manager) {}

int Dev_HP3200::SetConfig(const WriteConfig& config, int reserved) {
    raw_.config = config;
    traceMessage("WriteSpeeed: %d\n", config.speedCode);
    return Dev_ATAPIRecorder::SetConfig(config, reserved);
}

int Dev_HP3200::WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                           int32_t blocks, int32_t start, int continueFlag, int closeFlag) {
    for (int i = 0; i < 2; ++i) {
        traceMessage("testCD: READ DISC INFORMATION\n");
        std::memset(transferBuffer(), 0, 256);
        uint8_t info[10] = {0x51};
        info[8] = 34;
        if (ExecCommand(10, info, 256, scsiDataIn) != 0) {
            return status_;
        }
    }
    // The recorder's page, with the multi-session bits set when the close flag is.
    return Dev_ATAPIRecorder::WriteTrack(trackMode, dataType, sessionFlag, value4, value5, blocks,
                                         start, continueFlag, closeFlag != 0 ? 0 : 1);
}

int Dev_HP3200::Write_1(int32_t lba, int count, bool, int blockSize) {
    const int result = writeRawBlocks(*this, raw_, lba, count, blockSize);
    if (result != 0) {
        status_ = -1;
    }
    return result;
}

bool Dev_HP3200::settle() {
    return waitUntilReady(std::chrono::seconds(kSettleSeconds),
                          std::chrono::seconds(kSettleSeconds), "the drive to settle");
}

void Dev_HP3200::dumpBuffer(const char* begin, const char* end) {
    traceMessage("%s", begin);
    std::string line;
    char item[8];
    for (int i = 0; i < 256; ++i) {
        if (i > 0 && i % 8 == 0) {
            traceMessage("%s", line.c_str());
            line.clear();
        }
        std::snprintf(item, sizeof item, "%02x ", transferBuffer()[i]);
        line += item;
    }
    traceMessage("%s", line.c_str());
    traceMessage("%s", end);
}

bool Dev_HP3200::PrepareDAO(DiscLayout& layout, bool keepOpen) {
    traceMessage("PrepareDAO: Das ist die Klasse Dev_HP3200\n");
    raw_.raw = true;
    raw_.layout = layout;
    if (layout.trackCount() == 0) {
        return false;
    }
    testCD();
    testCD();
    uint8_t track[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 28};
    if (ExecCommand(10, track, 28, scsiDataIn) != 0 || !settle()) {
        return false;
    }
    dumpBuffer("Beginn TRACK INFO Block", "Ende TRACK INFO Block");
    const uint8_t start[6] = {0x1B, 0, 0, 0, 0x01, 0};
    if (ExecCommand(6, start, 0, scsiNoData) != 0 || !settle()) {
        return false;
    }
    uint8_t info[10] = {0x51};
    info[8] = 34;
    if (ExecCommand(10, info, 34, scsiDataIn) != 0) {
        return false;
    }
    dumpBuffer("Beginn DISC INFO Block", "Ende DISC INFO Block");
    const int32_t leadIn = rawLeadInLength(transferBuffer() + 17);
    traceMessage("leadinlen:%ld", static_cast<long>(leadIn));
    if (!checkRawLeadIn(*this, leadIn)) {
        status_ = -1;
        return false;
    }
    uint8_t sense[10] = {0x5A, 0, 0x05};
    sense[8] = 72;
    if (ExecCommand(10, sense, 72, scsiDataIn) != 0 ||
        selectRawWriting(*this, raw_.config, keepOpen) != 0) {
        return false;
    }
    sleepSeconds(Dev_RawDaoRecorder::kSelectPauseSeconds);
    return writeRawLeadIn(*this, kHp3200Method, raw_, leadIn);
}

bool Dev_HP3200::EndDAO(DiscLayout& layout) {
    return writeRawLeadOut(*this, kHp3200Method, raw_, layout);
}
