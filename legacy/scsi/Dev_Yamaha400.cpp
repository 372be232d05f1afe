/*
 * Sends the SCSI commands that let a family of CD recorders write track at once or disc at once.
 * Settings are changed by read, modify and write back: GetConfig leaves the sensed page 05h in the
 * transfer buffer, and SetConfig, WriteTrack and Fixation patch those same bytes and send them
 * with MODE SELECT(6), so no other command may use the buffer in between. PrepareDAO instead
 * builds its own page from zeros, then sends the cue sheet and starts the first pregap. It also
 * stores the test-write flag that EndDAO of the 4416 reads later.
 */
#include "legacy/scsi/Dev_Yamaha400.h"

#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

std::atomic<bool> Dev_Yamaha400::testWrite_{false};

namespace {

// MODE SENSE(6) of page 05h: header, block descriptor, page.
constexpr uint8_t kSenseBytes = 68;
// 4 header bytes plus the 8-byte block descriptor put the page at 12, so page byte n is data[12 +
// n]: data[14] is page byte 2, data[20] page byte 8.
constexpr size_t kPage = 12;

// One 8-byte cue sheet entry. The time goes out in plain binary, not BCD: 1650 frames become 0,
// 22, 0.
CueEntry cue(uint8_t control, uint8_t track, uint8_t index, uint8_t form, int32_t frames) {
    const Msf time = FramesToMsf(frames);
    return {control, track, index, form, 0, time.m, time.s, time.f};
}

}  // namespace

int Dev_Yamaha400::startStop(uint8_t action) {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, action, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

bool Dev_Yamaha400::CanCloseTray() {
    // Product identification: inquiry bytes 16-31.
    return inquiryData()[16 + 6] == 't';
}

int Dev_Yamaha400::readCd(int32_t lba, int count, uint8_t byte9) {
    uint8_t cdb[12] = {0xBE};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
    cdb[9] = byte9;
    // Sense key 1 means the drive recovered the error and the data is usable, so the status is
    // cleared.
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

int Dev_Yamaha400::modeSelect6(uint8_t length) {
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, length, 0};
    return ExecCommand(6, cdb, length, scsiDataOut);
}

// Also the first step of each method that patches the page, which relies on the sensed bytes
// staying in the buffer. The speed comes from factor_, not from the drive, and is filled in even
// when the command fails.
int Dev_Yamaha400::GetConfig(int, WriteConfig& config) {
    const uint8_t cdb[6] = {0x1A, 0, 0x05, 0, 0xFF, 0};
    std::memset(transferBuffer(), 0, kSenseBytes);
    // Sense key 6 (unit attention) reports an event such as a medium change, not a failed setting,
    // and counts as success. The buffer was cleared first, so no bytes of an earlier command can
    // be taken for the page.
    if (ExecCommand(6, cdb, kSenseBytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    config.speedCode = static_cast<int16_t>(SpeedFactorToCode(factor_));
    if (status_ != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    config.testWrite = (data[14] & 0x10) != 0;
    config.underrunProtection = (data[14] & 0x40) != 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    const uint8_t medium = data[1];
    setMediumFields(medium, config);
    config.fullSizeDisc = (data[3] & 0x04) == 0;
    // The pause is held in frames; 150 gives 2 seconds, and a part of a second is dropped.
    config.pauseSeconds = static_cast<uint16_t>(readBigEndian16(data + 26) / 75);
    return 0;
}

void Dev_Yamaha400::prepareSelect(uint8_t* data, bool testWrite, bool underrun) {
    data[0] = 0;
    data[3] = 8;
    data[8] = 0;
    // Writing the plain page code clears the top bit a drive may set when sensing, which is
    // reserved in MODE SELECT.
    data[kPage] = 0x05;
    // The low bits select track at once. With test write and underrun protection both on, the byte
    // is 01h + 10h + 40h = 51h.
    data[14] = static_cast<uint8_t>(0x01 | (testWrite ? 0x10 : 0) | (underrun ? 0x40 : 0));
    data[17] = data[18] = 0;
}

int Dev_Yamaha400::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    uint8_t* data = transferBuffer();
    prepareSelect(data, config.testWrite != 0, config.underrunProtection != 0);
    writeBigEndian24(data + 9, config.blockSize);
    writeBigEndian16(data + 26, config.pauseSeconds * 75u);
    if (modeSelect6(kSenseBytes) != 0) {
        return -1;
    }
    // Reached only after the drive took the page, so a refused MODE SELECT leaves the old speed in
    // place.
    factor_ = static_cast<int16_t>(SpeedCodeToFactor(config.speedCode));
    return SetSpeed(factor_) ? 0 : -1;
}

int32_t Dev_Yamaha400::FirstWriteAdress(int, int, int32_t, int) {
    if (TestUnitReady() != 0) {
        return -1;
    }
    std::memset(transferBuffer(), 0, 28);
    if (readTrackInformation(0xFF) != 0) {
        // Additional sense code 64h is answered with address 0 instead of an error.
        return senseBuffer()[12] == 0x64 ? 0 : -1;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
}

int Dev_Yamaha400::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                              int32_t, int, int keepOpen) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    prepareTrack(transferBuffer(), config, trackMode, dataType, sessionFlag, keepOpen, 2048);
    return modeSelect6(kSenseBytes);
}

void Dev_Yamaha400::prepareTrack(uint8_t* data, const WriteConfig& config, int trackMode,
                                 int dataType, int sessionFlag, int keepOpen,
                                 uint32_t otherLength) {
    data[1] = data[2] = 0;
    data[4] = 0;
    prepareSelect(data, config.testWrite != 0, config.underrunProtection != 0);
    uint32_t blockLength = otherLength;
    uint8_t form[2] = {0x00, 0x00};
    // The sensed session format is kept unless a branch below replaces it, as for data type 3
    // without the session flag.
    uint8_t session = data[20];
    // Track mode 4 is tested first, so the data type has no effect on it.
    if (trackMode == 4) {
        blockLength = 2352;
        if (sessionFlag == 1) {
            session = 0;
        }
    } else if (dataType == 1) {
        blockLength = 2048;
        form[0] = 0xC4, form[1] = 0x08, session = 0;
    } else if (dataType == 2) {
        blockLength = 2048;
        form[0] = 0xC4, form[1] = 0x0A, session = 0x20;
    } else if (dataType == 3) {
        blockLength = 2324;
        form[0] = 0xC4, form[1] = 0x0C;
        if (sessionFlag == 1) {
            session = 0x20;
        }
    }
    writeBigEndian24(data + 9, blockLength);
    data[15] = form[0];
    data[16] = form[1];
    data[20] = session;
    // The top two bits depend on keepOpen alone, whatever the form table held: C4h becomes 04h for
    // a closing session and stays C4h for an open one.
    data[15] = keepOpen != 0 ? static_cast<uint8_t>(data[15] | 0xC0)
                             : static_cast<uint8_t>(data[15] & 0x3F);
}

int Dev_Yamaha400::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("Dev_Yamaha400 :: Write_1( %li, %li, %li )", static_cast<long>(lba),
                 static_cast<long>(count), static_cast<long>(blockSize));
    uint8_t cdb[12] = {0xAA};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    // Fills only the low half of the four-byte length field, so a count may not exceed 65535.
    writeBigEndian16(cdb + 8, static_cast<uint32_t>(count));
    return ExecCommandRetry(12, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

// Sends SYNCHRONIZE CACHE, which makes the drive write out its buffered data; the arguments are
// not used.
int Dev_Yamaha400::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_Yamaha400::Fixation(int, int, int keepOpen, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* data = transferBuffer();
    data[0] = data[8] = 0;
    data[3] = 8;
    data[17] = data[18] = 0;
    // The multi-session bits must reach the drive before the close command, since they decide
    // whether another session can follow.
    data[15] = keepOpen != 0 ? static_cast<uint8_t>(data[15] | 0xC0)
                             : static_cast<uint8_t>(data[15] & 0x3F);
    if (modeSelect6(kSenseBytes) != 0) {
        return status_;
    }
    if (config.testWrite && skipsCloseWhenTesting()) {
        return 0;
    }
    const uint8_t cdb[10] = {0x5B, 0, 0x02};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

// Needs at least one track, because the lead-in and lead-out entries take their control byte from
// the first track and their end time from the last.
std::vector<CueEntry> Dev_Yamaha400::yamahaCueSheet(const DiscLayout& layout,
                                                    bool hostWritesFirstPregap,
                                                    bool firstIndexZeroAlways) {
    std::vector<CueEntry> sheet;
    const uint8_t leadControl = layout.GetTrack(0).isAudio() ? 0x01 : 0x41;
    sheet.push_back(cue(leadControl, 0, 0, 0x01, 0));
    for (int i = 0; i < layout.trackCount(); ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        const int32_t s = MsfToFrames(track.start);
        const int32_t p = MsfToFrames(track.pregap);
        uint8_t control = track.isAudio() ? 0x01 : 0x41;
        uint8_t first = 0x01, later = 0x00;
        if (track.mode == kTrackMode1) {
            first = 0x14, later = 0x11;
        } else if (track.mode == kTrackMode2 || track.mode == kTrackModeXa) {
            first = 0x24, later = 0x21;
        } else if (!track.isAudio()) {
            control = first = later = 0x00;
        }
        const auto number = static_cast<uint8_t>(track.number);
        if ((i == 0 && firstIndexZeroAlways) || p > 0) {
            // The layout holds block addresses, hence the 150 added. A first track at 0 with a
            // pregap of 150 gets index 0 at 00:00:00 and index 1 at 00:02:00.
            sheet.push_back(cue(control, number, 0,
                                i == 0 && !hostWritesFirstPregap ? first : later, s - p + 150));
        }
        sheet.push_back(cue(control, number, 1, later, s + 150));
    }
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    sheet.push_back(
        cue(leadControl, 0xAA, 1, 0x01, MsfToFrames(last.start) + MsfToFrames(last.length) + 150));
    return sheet;
}

bool Dev_Yamaha400::PrepareDAO(DiscLayout& layout, bool keepOpen) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    // Kept for EndDAO, which gets no configuration of its own.
    testWrite_ = config.testWrite != 0;
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 64);
    uint8_t* page = list + 8;
    page[0] = 0x05;
    // Page length 36h is 54, so 8 header bytes + 2 + 54 make the 64 bytes sent. There is no block
    // descriptor here, which is why the page starts at 8 and not at 12.
    page[1] = 0x36;
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = keepOpen ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (modeSelect10(64) != 0) {
        return false;
    }
    const auto sheet = yamahaCueSheet(layout);
    traceCueSheet("Dev_Yamaha400 :: PrepareDAO", sheet, false);
    std::memset(transferBuffer(), 0, 1600);
    // 200 entries fill the 1600 bytes cleared above; 99 tracks with both indexes need 1 + 2 * 99 +
    // 1 = 200.
    const size_t entries = std::min<size_t>(sheet.size(), 200);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t send[10] = {0x5D};
    writeBigEndian24(send + 6, static_cast<uint32_t>(entries * 8));
    if (ExecCommand(10, send, static_cast<uint32_t>(entries * 8), scsiDataOut) != 0) {
        return false;
    }
    // The drive fills the first pregap itself; a refused start leaves nothing written.
    const TrackRecord& first = layout.GetTrack(0);
    // The address may be negative: start 0 with a pregap of 150 is sent as -150, FFFFFF6Ah.
    uint8_t start[12] = {0xAA};
    writeBigEndian32(start + 2,
                     static_cast<uint32_t>(MsfToFrames(first.start) - MsfToFrames(first.pregap)));
    writeBigEndian16(start + 8, 150);
    return ExecCommand(12, start, 0, scsiNoData) == 0;
}

// The immediate bit of byte 1 is clear, so the command ends only when blanking does.
bool Dev_Yamaha4260::BlankTrack() {
    uint8_t cdb[12] = {0xA1, 0x02};
    writeBigEndian32(cdb + 2, 1);
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

// A test write only waits 70 seconds in all. Otherwise the drive is polled until byte 2 of its
// answer is nonzero. The command's status is ignored: a failed poll leaves the cleared byte at
// zero and the loop goes on until the time limit.
bool Dev_Yamaha4416::EndDAO(DiscLayout&) {
    const bool testing = testWriteFlag();
    traceMessage("EndDAO testWriteFlag: %d\n", testing ? 1 : 0);
    sleepSeconds(10);
    if (testing) {
        sleepSeconds(60);
        return true;
    }
    auto& clock = AspiManager::instance().clock();
    const auto begin = clock.now();
    for (;;) {
        std::memset(transferBuffer(), 0, 28);
        const uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 32, 0};
        ExecCommand(10, cdb, 32, scsiDataIn);
        sleepSeconds(5);
        if (transferBuffer()[2] != 0) {
            return true;
        }
        if (clock.now() - begin >= kFinishLimit) {
            setErrorText("The drive did not finish the disc within 30 minutes");
            status_ = -1;
            return false;
        }
    }
}
