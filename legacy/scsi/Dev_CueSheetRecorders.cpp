#include "legacy/scsi/Dev_CueSheetRecorders.h"

#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kParameterList = 60;
constexpr uint32_t kHeader = 8;

constexpr uint32_t kSpeeds124[] = {1, 2, 4, 0};
constexpr uint32_t kSpeeds12468[] = {1, 2, 4, 6, 8, 0};

using Fixing = Dev_CueSheetRecorder::Variant::Fixing;

const Dev_CueSheetRecorder::Variant kHP8100{
    "Dev_HP8100", kSpeeds124, true, 0x10, true,  true, Fixing::reselectAndWait,
    true,         false,      0,    true, false, false};
const Dev_CueSheetRecorder::Variant kSonyCRX100{"Dev_SonyCRX100",
                                                kSpeeds124,
                                                false,
                                                0x10,
                                                true,
                                                true,
                                                Fixing::reselectNoWait,
                                                false,
                                                false,
                                                0,
                                                true,
                                                false,
                                                false};
const Dev_CueSheetRecorder::Variant kSonyCRX140E{"Dev_SonyCRX140E",
                                                 kSpeeds12468,
                                                 false,
                                                 0x10,
                                                 true,
                                                 true,
                                                 Fixing::reselectNoWait,
                                                 false,
                                                 false,
                                                 0,
                                                 true,
                                                 false,
                                                 false};
const Dev_CueSheetRecorder::Variant kMP7040A{
    "Dev_MP7040A", kSpeeds124, false, 0x10, true,  true, Fixing::recorder,
    true,          true,       10,    true, false, false};
const Dev_CueSheetRecorder::Variant kPhiPca460{"Dev_Phi_Pca460",
                                               kSpeeds124,
                                               true,
                                               0x12,
                                               true,
                                               true,
                                               Fixing::recorder,
                                               true,
                                               true,
                                               10,
                                               true,
                                               false,
                                               true};
const Dev_CueSheetRecorder::Variant kLG8042B{
    "Dev_LG8042B", kSpeeds124, false, 0x10,  false, false, Fixing::reselectAndWait,
    true,          true,       25,    false, true,  false};

CueEntry cueEntry(uint8_t control, uint8_t track, uint8_t index, uint8_t form, int32_t address) {
    const Msf time = AddressToMsf(address);
    return {control, track, index, form, 0, time.m, time.s, time.f};
}

// CTL/ADR and DATA FORM of a track's blocks written by the host.
std::pair<uint8_t, uint8_t> rawForm(uint16_t mode) {
    switch (mode) {
        case kTrackMode1:
            return {0x41, 0x11};
        case kTrackMode2:
        case kTrackModeXa:
            return {0x41, 0x21};
        case kTrackModeAudio:
            return {0x01, 0x00};
        default:
            return {0x00, 0x00};
    }
}

// DATA FORM of a first pregap the drive generates.
uint8_t generatedForm(uint16_t mode) {
    switch (mode) {
        case kTrackMode1:
            return 0x14;
        case kTrackMode2:
        case kTrackModeXa:
            return 0x24;
        case kTrackModeAudio:
            return 0x01;
        default:
            return 0x00;
    }
}

}  // namespace

Dev_CueSheetRecorder::Dev_CueSheetRecorder(ScsiManager& manager, const Variant& variant)
    : Dev_ATAPIRecorder(manager), variant_(variant) {}

Dev_HP8100::Dev_HP8100(ScsiManager& manager) : Dev_CueSheetRecorder(manager, kHP8100) {}
Dev_SonyCRX100::Dev_SonyCRX100(ScsiManager& manager) : Dev_CueSheetRecorder(manager, kSonyCRX100) {}
Dev_SonyCRX140E::Dev_SonyCRX140E(ScsiManager& manager)
    : Dev_CueSheetRecorder(manager, kSonyCRX140E) {}
Dev_MP7040A::Dev_MP7040A(ScsiManager& manager) : Dev_CueSheetRecorder(manager, kMP7040A) {}
Dev_Phi_Pca460::Dev_Phi_Pca460(ScsiManager& manager) : Dev_CueSheetRecorder(manager, kPhiPca460) {
    traceMessage("New Dev_Phi_Pca460\n");
}
Dev_LG8042B::Dev_LG8042B(ScsiManager& manager) : Dev_CueSheetRecorder(manager, kLG8042B) {}

const uint32_t* Dev_CueSheetRecorder::WriteSpeedList() {
    const uint32_t* chosen = ScsiDevice::WriteSpeedList();
    return chosen[0] != 0 ? chosen : variant_.speeds;
}

bool Dev_CueSheetRecorder::CanCloseTray() {
    return variant_.productLetterTray ? inquiryData()[22] == 't' : true;
}

uint8_t* Dev_CueSheetRecorder::buildPage05(uint8_t writeType, const WriteConfig& config) {
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 256);
    uint8_t* page = list + kHeader;
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = static_cast<uint8_t>(writeType | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    return page;
}

int Dev_CueSheetRecorder::selectPage05(uint8_t byte1) {
    uint8_t cdb[12] = {0x55, byte1};
    writeBigEndian16(cdb + 7, kParameterList);
    return ExecCommand(12, cdb, kParameterList, scsiDataOut);
}

int Dev_CueSheetRecorder::SetConfig(const WriteConfig& config, int) {
    blockSize_ = config.blockSize;
    const int code = config.speedCode;
    const int factor = !variant_.narrowSpeedTable                 ? SpeedCodeToFactor(code)
                       : code == 0 || code == 1                   ? 2
                       : code == 2                                ? 4
                       : code >= 8 && code <= 40 && code % 2 == 0 ? code
                                                                  : 6;
    if (variant_.reapplySpeed) {
        speedFactor_ = static_cast<int16_t>(factor);
    }
    if (!SetSpeed(factor)) {
        return -1;
    }
    uint8_t* page = buildPage05(0x01, config);
    writeBigEndian16(page + 14, 150);
    traceMessage("%s :: SetConfig sizeof( atapi_set_mode): %d\n", variant_.name,
                 static_cast<int>(kParameterList));
    return selectPage05(variant_.pageFlags);
}

int Dev_CueSheetRecorder::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int,
                                     int32_t, int32_t, int, int nextSession) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = buildPage05(0x01, config);
    writeBigEndian16(page + 14, 150);
    if (trackMode == 4) {
        page[3] = 0x00;
        page[4] = 0x00;
        if (sessionFlag == 1) {
            page[8] = 0x00;
        }
    } else {
        setDataTrackParameters(page, dataType, sessionFlag == 1);
    }
    if (variant_.sessionBits) {
        page[3] = nextSession != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                                   : static_cast<uint8_t>(page[3] & 0x3F);
    }
    return selectPage05(variant_.pageFlags);
}

int Dev_CueSheetRecorder::Write_1(int32_t lba, int count, bool last, int blockSize) {
    if (variant_.traceWrites) {
        traceMessage("%s :: Write_1(%li,%d)", variant_.name, static_cast<long>(lba), count);
    }
    return Dev_ATAPIRecorder::Write_1(lba, count, last, blockSize);
}

int Dev_CueSheetRecorder::Fixation(int wait, int second, int third, int fourth) {
    if (variant_.fixation == Variant::Fixing::recorder) {
        return Dev_ATAPIRecorder::Fixation(wait, second, third, fourth);
    }
    if (variant_.fixation == Variant::Fixing::closeAndWait) {
        traceMessage("%s :: Fixation(c,c,%d,%d)", variant_.name, third & 0xFF, fourth);
        if (!waitUntilReady(std::chrono::seconds(5), std::chrono::seconds(5),
                            "closing the session")) {
            return -1;
        }
        const uint8_t cdb[10] = {0x5B, 0, 0x02, 0, 0, static_cast<uint8_t>(fourth)};
        if (ExecCommand(10, cdb, 0, scsiNoData) == 0 &&
            !waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20),
                            "closing the session")) {
            return -1;
        }
        return status_;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* page = buildPage05(0x01, config);
    writeBigEndian16(page + 14, 150);
    if (third != 0) {
        page[3] = 0xC0;
    }
    if (selectPage05(0x10) != 0) {
        return status_;
    }
    if (config.testWrite) {
        return 0;
    }
    uint8_t cdb[12] = {0x5B, 0, 0x02};
    if (ExecCommand(12, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (variant_.fixation == Variant::Fixing::reselectAndWait &&
        !waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20),
                        "closing the session")) {
        return -1;
    }
    return 0;
}

bool Dev_CueSheetRecorder::BlankDisc() {
    return blankAndWait(0x00, true);
}

bool Dev_CueSheetRecorder::BlankSession() {
    return blankAndWait(0x06, false);
}

std::vector<CueEntry> Dev_CueSheetRecorder::cueSheetOf(const DiscLayout& layout) const {
    return cueSheetOf(layout, variant_);
}

std::vector<CueEntry> Dev_CueSheetRecorder::cueSheetOf(const DiscLayout& layout,
                                                       const Variant& variant) {
    std::vector<CueEntry> sheet;
    const TrackRecord& first = layout.GetTrack(0);
    const uint8_t leadControl =
        variant.leadInByTrack ? (first.isAudio() ? 0x01 : 0x41) : static_cast<uint8_t>(0x01);
    sheet.push_back(cueEntry(leadControl, 0, 0, 0x01, -150));
    const int32_t firstStart = MsfToFrames(first.start);
    const int32_t firstPregap = MsfToFrames(first.pregap);
    if (variant.rawFirstPregap) {
        const auto [control, form] = rawForm(first.mode);
        sheet.push_back(cueEntry(control, static_cast<uint8_t>(first.number), 0, form,
                                 firstStart - firstPregap));
    } else {
        const uint8_t control = variant.audioFirstPregapControl ? static_cast<uint8_t>(0x01)
                                : variant.leadInByTrack         ? leadControl
                                                                : rawForm(first.mode).first;
        sheet.push_back(cueEntry(control, static_cast<uint8_t>(first.number), 0,
                                 generatedForm(first.mode), firstStart - firstPregap));
    }
    for (int i = 0; i < layout.trackCount(); ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        const auto [control, form] = rawForm(track.mode);
        const int32_t start = MsfToFrames(track.start);
        const int32_t pregap = MsfToFrames(track.pregap);
        if (i > 0 && pregap > 0) {
            sheet.push_back(
                cueEntry(control, static_cast<uint8_t>(track.number), 0, form, start - pregap));
            const CueEntry& e = sheet.back();
            traceMessage(" %d %d:%d:%d\n", static_cast<int>(sheet.size() - 1), e[5], e[6], e[7]);
        }
        sheet.push_back(cueEntry(control, static_cast<uint8_t>(track.number), 1, form, start));
    }
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    sheet.push_back(cueEntry(leadControl, 0xAA, 0x01, 0x01,
                             MsfToFrames(last.start) + MsfToFrames(last.length)));
    return sheet;
}

bool Dev_CueSheetRecorder::PrepareDAO(DiscLayout& layout, bool nextSession) {
    if (variant_.traceAtStart) {
        traceMessage("%s :: PrepareDAO\n", variant_.name);
    }
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        // Without the drive's configuration nothing was prepared: never a success.
        if (status_ == 0) {
            setErrorText("The drive's write configuration could not be read");
            status_ = -1;
        }
        return false;
    }
    uint8_t* page = buildPage05(0x02, config);
    page[3] = nextSession ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (selectPage05(variant_.pageFlags) != 0) {
        return false;
    }
    if (variant_.reapplySpeed && !SetSpeed(speedFactor_)) {
        return false;
    }
    uint8_t info[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 28, 0};
    if (ExecCommand(10, info, 28, scsiDataIn) != 0) {
        return false;
    }
    const auto sheet = cueSheetOf(layout);
    char title[64];
    std::snprintf(title, sizeof title, "%s :: PrepareDAO\n", variant_.name);
    traceCueSheet(title, sheet, false);
    std::memset(transferBuffer(), 0, 1600);
    for (size_t i = 0; i < sheet.size() && i < 200; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    const uint32_t bytes = static_cast<uint32_t>(std::min<size_t>(sheet.size(), 200) * 8);
    uint8_t cue[10] = {0x5D};
    writeBigEndian24(cue + 6, bytes);
    if (ExecCommand(10, cue, bytes, scsiDataOut) != 0) {
        return false;
    }
    sleepSeconds(static_cast<int>(kCueSheetPause.count()));
    const bool lg = variant_.pregapWriteBlocks == 25;
    if (!lg) {
        traceMessage("PrepareDAO: END\n");
    }
    if (variant_.rawFirstPregap || variant_.postedPregap) {
        const int n = variant_.pregapWriteBlocks;
        std::memset(transferBuffer(), 0, static_cast<size_t>(n) * 2352);
        int32_t address =
            MsfToFrames(layout.GetTrack(0).start) - MsfToFrames(layout.GetTrack(0).pregap);
        for (int written = 0; written < 150; written += n, address += n) {
            if (variant_.postedPregap) {
                SetNoWait();
            }
            if (Write_1(address, n, false, 2352) != 0 ||
                (variant_.postedPregap && !finishPosted())) {
                return false;
            }
        }
    }
    if (lg) {
        traceMessage("PrepareDAO: END\n");
    }
    return true;
}

bool Dev_CueSheetRecorder::finishPosted() {
    constexpr auto kPoll = std::chrono::milliseconds(10);
    auto& clock = AspiManager::instance().clock();
    int state = PollCommand();
    while (state == 1) {
        clock.sleepFor(kPoll);
        state = PollCommand();
    }
    return state == 0;
}

bool Dev_CueSheetRecorder::EndDAO(DiscLayout&) {
    if (variant_.flushTwice) {
        const uint8_t cdb[10] = {0x35};
        ExecCommand(10, cdb, 0, scsiNoData);
        ExecCommand(10, cdb, 0, scsiNoData);
        return true;
    }
    traceMessage("ENDDAO");
    if (!variant_.timedEndDao) {
        const uint8_t cdb[10] = {0x35};
        ExecCommand(10, cdb, 0, scsiNoData);
        return true;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_ == 0;
    }
    const int waitMs = config.speedCode == 0 ? 130000 : config.speedCode == 2 ? 40000 : 70000;
    auto& clock = AspiManager::instance().clock();
    for (int slept = 0; slept <= waitMs; slept += 1000) {
        TestUnitReady();
        clock.sleepFor(std::chrono::milliseconds(1000));
    }
    return true;
}
