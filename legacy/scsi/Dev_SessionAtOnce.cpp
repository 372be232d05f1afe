/*
 * Drives recorders in two ways: SetConfig, WriteTrack, Write_1, CloseTrack and Fixation record
 * track by track, while PrepareDAO, Write_1 and EndDAO record a whole disc. A constant Variant
 * record picks the differences between drives, so the methods branch on its fields instead of
 * being overridden. Commands share one transfer buffer and leave their result in status_, so a
 * parameter list must be sent, or an answer read out, before the next command reuses the buffer.
 * Drives with a stored configuration get nothing from SetConfig itself; page and speed reach them
 * in WriteTrack or PrepareDAO.
 */
#include "legacy/scsi/Dev_SessionAtOnce.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// The write parameters list: 8-byte header, then page 05h of length 32h.
constexpr uint32_t kListBytes = 60;
// The page follows the 8-byte header directly, as the lists sent here carry no block descriptor: 8
// + 2 + 32h = 60 bytes.
constexpr uint32_t kPage = 8;
// READ TRACK INFORMATION of the invisible track.
constexpr uint32_t kTrackInfoBytes = 28;
// The cue sheet area: 200 entries.
constexpr uint32_t kCueSheetBytes = 1600;
// The first pregap: 150 blocks in writes of ten.
constexpr int kPregapBlocks = 150;
// Must divide kPregapBlocks, because writeFirstPregap always sends whole chunks: 150 / 10 gives 15
// writes of 23520 bytes.
constexpr int kPregapChunk = 10;

constexpr uint32_t kSanyoSpeeds[] = {1, 2, 4, 6, 8, 0};
constexpr uint32_t kJvcSpeeds[] = {1, 2, 0};
constexpr uint32_t kMatshitaSpeeds[] = {1, 2, 4, 0};

// The recorder keeps only a reference to its variant, so these records need static lifetime.
constexpr Dev_SessionAtOnceRecorder::Variant kSanyo{"Dev_SanyoR800", kSanyoSpeeds, 0,    false, 177,
                                                    false,           true,         false};
constexpr Dev_SessionAtOnceRecorder::Variant kJvc{"Dev_JVC2082", kJvcSpeeds, 1,    false,
                                                  176,           true,       true, false};
constexpr Dev_SessionAtOnceRecorder::Variant kMatshita{
    "Dev_Panasonic7582", kMatshitaSpeeds, 2, true, 177, false, true, false};
constexpr Dev_SessionAtOnceRecorder::Variant kHp{"Dev_HP9200", kSanyoSpeeds, 2,     true,
                                                 177,          false,        false, true};

// Times in the cue sheet count from the start of the 150-block pregap, hence the offset: address
// -150 becomes 0:0:0 and address 0 becomes 0:2:0.
CueEntry cue(uint8_t control, uint8_t track, uint8_t index, uint8_t form, int32_t address) {
    const Msf time = FramesToMsf(address + 150);
    return {control, track, index, form, 0, time.m, time.s, time.f};
}

// CTL/ADR and DATA FORM of a track's entries.
std::pair<uint8_t, uint8_t> formsOf(const TrackRecord& track) {
    if (track.mode == kTrackMode1) {
        return {0x41, 0x11};
    }
    if (track.mode == kTrackMode2 || track.mode == kTrackModeXa) {
        return {0x41, 0x21};
    }
    if (track.isAudio()) {
        return {0x01, 0x00};
    }
    // A mode that is none of the above yields zeros in both fields and no error.
    return {0x00, 0x00};
}

}  // namespace

// GetConfig answers from stored_ on these drives without asking the drive, so the fields need
// usable values before the first SetConfig.
Dev_SessionAtOnceRecorder::Dev_SessionAtOnceRecorder(ScsiManager& manager, const Variant& variant)
    : ScsiDevice(manager), variant_(variant) {
    if (variant_.storedConfig) {
        // Until SetConfig: test writing at 4x, 2048-byte blocks.
        stored_.testWrite = 1;
        // This is a code, not a factor: speedFactorOf turns 2 into 4x.
        stored_.speedCode = 2;
        stored_.blockSize = 2048;
        stored_.pauseSeconds = 150;
        stored_.underrunProtection = 0;
        traceMessage("Konstruktor: NEW %s\n", variant_.name);
    }
}

Dev_SessionAtOnceRecorder::~Dev_SessionAtOnceRecorder() = default;

// The list of the base class wins when it has an entry; a list that starts with its terminating
// zero counts as empty and gives way to the variant's defaults.
const uint32_t* Dev_SessionAtOnceRecorder::WriteSpeedList() {
    const uint32_t* chosen = ScsiDevice::WriteSpeedList();
    return chosen[0] != 0 ? chosen : variant_.speeds;
}

int Dev_SessionAtOnceRecorder::ReadAudio(int32_t lba, int count) {
    // The block count fills bytes 7 and 8 only and byte 6 of the 24-bit field stays 0, so one call
    // can ask for at most 65535 blocks.
    uint8_t cdb[12] = {0xBE};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    cdb[9] = 0x10;
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        ((senseBuffer()[2] & 0x0F) == 1 || senseBuffer()[12] == 0xD7)) {
        // The return value is status_ and not the command's result, so clearing it here is what
        // turns the tolerated sense codes into success.
        status_ = 0;
    }
    return status_;
}

int32_t Dev_SessionAtOnceRecorder::RemainingBlocks() {
    return freeBlocksFromDiscInformation(variant_.speedTable == 0);
}

// Leaves the answer in the transfer buffer for the caller. The buffer is cleared first so that
// bytes the drive does not fill read as zero, not as remains of an earlier command. Sense key 6,
// unit attention, counts as success.
int Dev_SessionAtOnceRecorder::senseTen(uint8_t page, uint8_t bytes) {
    uint8_t cdb[10] = {0x5A, 0, page};
    cdb[8] = bytes;
    std::memset(transferBuffer(), 0, bytes);
    if (ExecCommand(10, cdb, bytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    return status_;
}

// A stored configuration is handed back from memory. Otherwise page 05h gives the test and
// underrun flags and page 2Ah the speed; the second answer overwrites the first in the same
// buffer, so everything needed from page 05h is taken out before it is requested.
int Dev_SessionAtOnceRecorder::GetConfig(int, WriteConfig& config) {
    if (variant_.storedConfig) {
        config.testWrite = stored_.testWrite;
        config.speedCode = stored_.speedCode;
        config.blockSize = stored_.blockSize;
        config.pauseSeconds = stored_.pauseSeconds;
        config.underrunProtection = variant_.blanks ? 0 : stored_.underrunProtection;
        return 0;
    }
    const bool jvc = variant_.speedTable == 1;
    const uint8_t pageBytes = jvc ? 60 : 68;
    senseTen(0x05, pageBytes);
    const uint8_t* data = transferBuffer();
    if (jvc) {
        for (int i = 0; i < pageBytes; ++i) {
            traceMessage("Dev_JVC2082 :: GetConfig i: %d: : %02x\n", i, data[i]);
        }
    }
    traceMessage("%s :: GetConfig 1 retval: %d\n", variant_.name, static_cast<int>(status_));
    if (status_ != 0) {
        return status_;
    }
    // The JVC answers without a block descriptor.
    const uint8_t parameters = jvc ? data[10] : data[18];
    // The same bits that trackPage sets in byte 2 of the page. That byte lies at 8 + 2 = 10
    // without a block descriptor and at 8 + 8 + 2 = 18 with one.
    config.testWrite = (parameters & 0x10) != 0;
    config.underrunProtection = (parameters & 0x40) != 0;
    if (jvc) {
        traceMessage("%s :: GetConfig 2 page05->writeparm.test_and_type: %d\n", variant_.name,
                     static_cast<int>(parameters & 0x3F));
        traceMessage("%s :: GetConfig 2 testwrite: %d\n", variant_.name,
                     static_cast<int>(config.testWrite));
    } else {
        // The block length is in bytes 5 to 7 of the descriptor, so at 8 + 5 = 13. The JVC sends
        // no descriptor and its caller's blockSize stays untouched.
        config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    }
    // The pause is not read from the drive: it is what the last SetConfig gave, or 0 before that.
    config.pauseSeconds = pause_;
    const uint8_t capabilityBytes = jvc ? 30 : 38;
    senseTen(0x2A, capabilityBytes);
    traceMessage("%s :: GetConfig 2 retval: %d\n", variant_.name, static_cast<int>(status_));
    // The current write speed is the last field requested, at offset 28 or 36. Dividing by 176 and
    // rounding down also suits drives counting 177 per factor: 708 / 176 gives 4.
    const int speed = static_cast<int>(readBigEndian16(data + capabilityBytes - 2) / 176);
    traceMessage("%s :: GetConfig speed: %d\n", variant_.name, static_cast<int>(speed));
    if (!jvc) {
        config.speedCode = static_cast<int16_t>(SpeedFactorToCode(speed));
    } else if (speed == 1) {
        config.speedCode = 0;
    } else if (speed == 2) {
        config.speedCode = 1;
    } else if (speed == 6) {
        config.speedCode = 6;
    } else if (speed == 8 || speed == 255) {
        // 255 is the factor speedFactorOf gives the JVC for unknown codes: 255 x 176 = 44880,
        // which divides back to 255 if the drive echoes it.
        config.speedCode = 8;
    } else {
        // 4x lands here, and so does any speed without a code of its own.
        config.speedCode = 2;
    }
    return status_;
}

// Codes are not factors: 1 means 2x and 2 means 4x, while 6 and 8 stand for themselves. Code 0 and
// the codes not listed depend on the speed table.
int Dev_SessionAtOnceRecorder::speedFactorOf(int16_t code) const {
    switch (code) {
        case 0:
            return variant_.speedTable == 0 ? 2 : 1;
        case 1:
            return 2;
        case 2:
            return 4;
        case 6:
        case 8:
            return code;
        default:
            return variant_.speedTable == 0   ? SpeedCodeToFactor(code)
                   : variant_.speedTable == 1 ? 255
                                              : -1;
    }
}

// Asks for the highest read speed and the write speed in kB/s. Code 2 gives 4 x 177 = 708, or 4 x
// 176 = 704 on the JVC. Even the factor 255 stays within the 16-bit field.
int Dev_SessionAtOnceRecorder::setSpeed(int16_t code) {
    const int factor = speedFactorOf(code);
    uint8_t cdb[12] = {0xBB};
    writeBigEndian16(cdb + 2, 0xFFFF);
    // An unknown code asks for the highest speed.
    writeBigEndian16(cdb + 4,
                     factor < 0 ? 0xFFFF : static_cast<uint32_t>(factor) * variant_.kbPerFactor);
    return ExecCommand(12, cdb, 0, scsiNoData);
}

// The returned pointer lies inside the transfer buffer, so callers finish the page and send it
// before any other command runs. The cleared length must cover at least the 60 bytes that
// modeSelectTen sends, or old buffer contents would go out as parameters.
uint8_t* Dev_SessionAtOnceRecorder::trackPage(uint32_t cleared, const WriteConfig& config,
                                              const char* step) {
    uint8_t* list = transferBuffer();
    std::memset(list, 0, cleared);
    uint8_t* page = list + kPage;
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    if (variant_.speedTable == 1) {
        traceMessage("%s :: %s testwrite: %d\n", variant_.name, step, config.testWrite);
        traceMessage("%s :: %s page05->writeparm.test_and_type: %02x\n", variant_.name, step,
                     page[2] & 0x3F);
    }
    // The two top bits leave room for a further session and the low digit 4 marks a data track.
    // WriteTrack adjusts both, SetConfig sends them as they are.
    page[3] = 0xC4;
    return page;
}

// For lengths below 256 both forms build the same command, 60 being 00 3C in bytes 7 and 8. The
// single-byte form would cut off anything longer.
int Dev_SessionAtOnceRecorder::modeSelectTen(uint32_t length, bool lengthInByte7) {
    uint8_t cdb[10] = {0x55, 0x10};
    if (lengthInByte7) {
        writeBigEndian16(cdb + 7, length);
    } else {
        cdb[8] = static_cast<uint8_t>(length);
    }
    return ExecCommand(10, cdb, length, scsiDataOut);
}

// With a stored configuration no command is sent and the result is always 0; the values take
// effect at the next WriteTrack or PrepareDAO. For the others the result is that of the mode
// select, while the outcome of the speed command is only traced.
int Dev_SessionAtOnceRecorder::SetConfig(const WriteConfig& config, int) {
    if (variant_.storedConfig) {
        stored_.testWrite = config.testWrite;
        stored_.speedCode = config.speedCode;
        stored_.blockSize = config.blockSize;
        stored_.pauseSeconds = config.pauseSeconds;
        stored_.underrunProtection = config.underrunProtection;
        return 0;
    }
    setSpeed(config.speedCode);
    traceMessage("%s :: SetConfig speed: %d\n", variant_.name, static_cast<int>(config.speedCode));
    traceMessage("%s :: SetConfig 1 retval: %d\n", variant_.name, static_cast<int>(status_));
    pause_ = config.pauseSeconds;
    uint8_t* page = trackPage(kListBytes, config, "SetConfig 2");
    // The page wants the pause in blocks, 75 to the second: 2 seconds become 150. The product fits
    // the 16-bit field up to 873 seconds.
    writeBigEndian16(page + 14, pause_ * 75u);
    modeSelectTen(kListBytes, false);
    traceMessage("%s :: SetConfig 2 ret: %d\n", variant_.name, static_cast<int>(status_));
    return status_;
}

bool Dev_SessionAtOnceRecorder::BlankDisc() {
    return variant_.blanks ? blankAndWait(0x00, true) : ScsiDevice::BlankDisc();
}

bool Dev_SessionAtOnceRecorder::BlankSession() {
    return variant_.blanks ? blankAndWait(0x06, false) : ScsiDevice::BlankSession();
}

// The answer stays in the transfer buffer, where FirstWriteAdress and WriteTrack pick out bytes 12
// to 15, the next writable address. Whatever the buffer held before is lost.
int Dev_SessionAtOnceRecorder::readTrackInformation() {
    std::memset(transferBuffer(), 0, kTrackInfoBytes);
    const uint8_t cdb[10] = {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, kTrackInfoBytes, 0};
    return ExecCommand(10, cdb, kTrackInfoBytes, scsiDataIn);
}

// Overwrites the transfer buffer, so callers run it before they build their parameter list. The
// answers and results are ignored.
void Dev_SessionAtOnceRecorder::readDiscInformationTwice() {
    for (int i = 0; i < 2; ++i) {
        std::memset(transferBuffer(), 0, 256);
        const uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
        ExecCommand(10, cdb, 256, scsiDataIn);
    }
}

// Returns -1 when the drive gives no track information. The parameters are unused: the address
// comes from the drive alone.
int32_t Dev_SessionAtOnceRecorder::FirstWriteAdress(int, int, int32_t, int) {
    if (readTrackInformation() != 0) {
        return -1;
    }
    const auto next = static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
    if (variant_.speedTable == 1) {
        traceMessage("Dev_JVC2082 :: FirstWriteAdress: %ld\n", static_cast<long>(next));
    }
    // The CRD-R800S reports the address 75 blocks off where it writes, and does not mark it as
    // a valid next writable address; a drive of the family that marks it valid (an MMC drive)
    // writes where it says.
    const bool markedValid = (transferBuffer()[7] & 0x01) != 0;
    if (variant_.speedTable == 0 && !markedValid) {
        // An address of 12000 becomes 11925. Zero is kept, since an empty disc would otherwise
        // start at -75.
        return next == 0 ? 0 : next - 75;
    }
    return next;
}

// Builds the write parameters page for one track from the current configuration. GetConfig must
// come before trackPage, because on the drives that are asked it fills the same buffer the page is
// built in.
int Dev_SessionAtOnceRecorder::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int,
                                          int32_t, int32_t, int, int nextSession) {
    traceMessage("%s :: WriteTrack 1\n", variant_.name);
    if (variant_.storedConfig) {
        readDiscInformationTwice();
    } else {
        RezeroUnit();
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    const uint32_t cleared = variant_.storedConfig || variant_.speedTable == 1 ? 60 : 68;
    uint8_t* page = trackPage(cleared, config, "WriteTrack");
    // A configured pause of 0 is replaced by 150.
    writeBigEndian16(page + 14, config.pauseSeconds != 0 ? config.pauseSeconds : 150u);
    if (trackMode == 4) {
        page[3] = 0x00;
        page[4] &= 0xF0;
        if (sessionFlag == 1) {
            page[8] = 0x00;
        }
    } else if (dataType == 1) {
        // trackPage has cleared this byte, so the masks find nothing to keep and the results are
        // 08h, 0Ah and 0Ch for data types 1, 2 and 3.
        page[4] = static_cast<uint8_t>((page[4] & 0xF8) + 0x08);
        page[8] = 0x00;
    } else if (dataType == 2) {
        page[4] = static_cast<uint8_t>((page[4] & 0xFA) + 0x0A);
        page[8] = 0x20;
    } else if (dataType == 3) {
        page[4] = static_cast<uint8_t>((page[4] & 0xFC) + 0x0C);
        if (sessionFlag == 1) {
            page[8] = 0x20;
        }
    }
    // Has to follow the branches above, since track mode 4 overwrites the whole byte. With a next
    // session C4h stays C4h and 00h becomes C0h; without one they end as 04h and 00h.
    page[3] = nextSession != 0 ? static_cast<uint8_t>(page[3] | 0xC0)
                               : static_cast<uint8_t>(page[3] & 0x3F);
    modeSelectTen(kListBytes, false);
    if (variant_.storedConfig) {
        // SetConfig only stored the speed code, so this is where the speed reaches these drives in
        // track-at-once writing.
        const int result = setSpeed(config.speedCode);
        traceMessage("%s :: WriteTrack speed: %d\n", variant_.name,
                     static_cast<int>(config.speedCode));
        return result;
    }
    readTrackInformation();
    for (int i = 12; i < 16; ++i) {
        traceMessage("%s :: WriteTrack NextAdr: %d\n", variant_.name,
                     static_cast<int>(transferBuffer()[i]));
    }
    return status_;
}

int Dev_SessionAtOnceRecorder::Write_1(int32_t lba, int count, bool, int blockSize) {
    const int result = writeTen(lba, count, blockSize);
    if (variant_.storedConfig && result == 0) {
        // The answer goes behind the blocks, so that a buffer written again stays as it was.
        const auto behind = static_cast<uint32_t>(count) * static_cast<uint32_t>(blockSize);
        // Asks for the buffer capacity after each successful write; the answer is not evaluated.
        // Ten blocks of 2352 bytes put it at offset 23520, and it is skipped when 12 more bytes
        // would not fit.
        const uint8_t cdb[10] = {0x5C, 0, 0, 0, 0, 0, 0, 0, 12, 0};
        if (behind + 12 <= kTransferBufferSize) {
            ExecCommandAt(behind, 10, cdb, 12, scsiDataIn);
        }
        // The query has set status_ to its own outcome; the caller must see that of the write.
        status_ = static_cast<int16_t>(result);
    }
    return result;
}

// Flushes the drive's cache and reports 0 whatever the drive answers.
int Dev_SessionAtOnceRecorder::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    ExecCommand(10, cdb, 0, scsiNoData);
    if (variant_.storedConfig) {
        sleepSeconds(kCloseTrackSeconds);
    }
    return 0;
}

// After a test write with a stored configuration there is no session to close, so nothing is sent.
// The stored-configuration drives return as soon as the command succeeds; the others also wait
// until the drive is ready again.
int Dev_SessionAtOnceRecorder::Fixation(int, int, int, int track) {
    if (variant_.storedConfig && stored_.testWrite != 0) {
        return 0;
    }
    uint8_t cdb[10] = {0x5B, 0, 0x02};
    if (!variant_.storedConfig) {
        cdb[5] = static_cast<uint8_t>(track);
    }
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (variant_.storedConfig) {
        return 0;
    }
    return waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20), "closing the session")
               ? 0
               : status_;
}

// Needs at least one track, which PrepareDAO checks first. A single track gives four entries:
// lead-in, index 0, index 1 and lead-out. Each further track adds one, or two if it has a pregap.
std::vector<CueEntry> Dev_SessionAtOnceRecorder::cueSheetOf(const DiscLayout& layout) const {
    std::vector<CueEntry> sheet;
    const TrackRecord& first = layout.GetTrack(0);
    const uint8_t leadControl = first.isAudio() ? 0x01 : 0x41;
    sheet.push_back(cue(leadControl, 0, 0, 0x01, -150));
    uint8_t firstForm = formsOf(first).second;
    if (!variant_.hostWritesPregap) {
        // The drive generates the first pregap.
        firstForm = first.mode == kTrackMode1 ? 0x14 : 0x01;
    }
    const auto number = [](const TrackRecord& track) { return static_cast<uint8_t>(track.number); };
    // Index 0 of the first track is entered even when its pregap is 0, which is why the loop
    // leaves it out for track 0.
    sheet.push_back(cue(leadControl, number(first), 0, firstForm,
                        MsfToFrames(first.start) - MsfToFrames(first.pregap)));
    for (int i = 0; i < layout.trackCount(); ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        const auto [control, form] = formsOf(track);
        const int32_t start = MsfToFrames(track.start);
        const int32_t pregap = MsfToFrames(track.pregap);
        if (i != 0 && pregap > 0) {
            sheet.push_back(cue(control, number(track), 0, form, start - pregap));
            const CueEntry& e = sheet.back();
            traceMessage(" %d %d:%d:%d\n", static_cast<int>(sheet.size() - 1), e[5], e[6], e[7]);
        }
        sheet.push_back(cue(control, number(track), 1, form, start));
    }
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    // The lead-out begins where the last track ends: start 10000 and length 5000 give 15000, sent
    // as 3:22:0 after the offset of 150. Its control byte follows the first track, not the last.
    sheet.push_back(
        cue(leadControl, 0xAA, 0x01, 0x01, MsfToFrames(last.start) + MsfToFrames(last.length)));
    return sheet;
}

// Sends 15 writes of silence or zeros; from -150 they start at -150, -140 and so on to -10. The
// number of blocks is fixed and does not follow the track's pregap length. The buffer is cleared
// just once, which works because Write_1 puts its capacity answer behind the blocks.
bool Dev_SessionAtOnceRecorder::writeFirstPregap(const TrackRecord& first) {
    int32_t address = variant_.firstPregapAtZero
                          ? -kPregapBlocks
                          : MsfToFrames(first.start) - MsfToFrames(first.pregap);
    std::memset(transferBuffer(), 0, static_cast<size_t>(kPregapChunk) * 2352);
    for (int done = 0; done < kPregapBlocks; done += kPregapChunk, address += kPregapChunk) {
        if (Write_1(address, kPregapChunk, false, 2352) != 0) {
            return false;
        }
    }
    return true;
}

// Sends page, then speed where needed, then cue sheet, then first pregap, and gives up at the
// first of these steps whose failure is checked. The pauses give the drive time between them.
bool Dev_SessionAtOnceRecorder::PrepareDAO(DiscLayout& layout, bool nextSession) {
    traceMessage("%s :: PrepareDAO\n", variant_.name);
    if (layout.trackCount() == 0) {
        return false;
    }
    const TrackRecord& first = layout.GetTrack(0);
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_ == 0;
    }
    traceMessage("Speed: %d\n", config.speedCode);
    if (variant_.storedConfig) {
        readDiscInformationTwice();
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 256);
    uint8_t* page = list + kPage;
    page[0] = 0x05;
    page[1] = 0x32;
    // Write type 2 replaces the 1 that trackPage sets, so the page is built here from scratch.
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = nextSession ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (modeSelectTen(kListBytes, true) != 0) {
        return false;
    }
    sleepSeconds(kAfterPageSeconds);
    if (variant_.storedConfig) {
        setSpeed(config.speedCode);
        sleepSeconds(kAfterCueSheetSeconds);
    }
    // Only the success of this command counts; its answer is overwritten by the cue sheet.
    if (readTrackInformation() != 0) {
        return false;
    }
    const auto sheet = cueSheetOf(layout);
    std::string title = std::string(variant_.name) + " :: PrepareDAO\n";
    traceCueSheet(title.c_str(), sheet, false);
    std::memset(transferBuffer(), 0, kCueSheetBytes);
    // The limit of 200 entries just holds a full disc: 99 tracks that all have pregaps need 1 + 2
    // + 98 x 2 + 1 = 200. Entries beyond it would be dropped.
    const size_t entries = std::min<size_t>(sheet.size(), kCueSheetBytes / 8);
    for (size_t i = 0; i < entries; ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t send[10] = {0x5D};
    writeBigEndian24(send + 6, static_cast<uint32_t>(entries * 8));
    if (ExecCommand(10, send, static_cast<uint32_t>(entries * 8), scsiDataOut) != 0) {
        return false;
    }
    sleepSeconds(kAfterCueSheetSeconds);
    // The pregap can only be written once the drive has accepted the cue sheet, and it must
    // precede the first track's data.
    if (variant_.hostWritesPregap && !writeFirstPregap(first)) {
        return false;
    }
    traceMessage("PrepareDAO: END\n");
    return true;
}

// Only flushes the cache and reports success whatever the answer. No session close is sent, as the
// lead-out was already described in the cue sheet.
bool Dev_SessionAtOnceRecorder::EndDAO(DiscLayout&) {
    const uint8_t cdb[10] = {0x35};
    ExecCommand(10, cdb, 0, scsiNoData);
    return true;
}

Dev_SanyoR800::Dev_SanyoR800(ScsiManager& manager) : Dev_SessionAtOnceRecorder(manager, kSanyo) {}
Dev_JVC2082::Dev_JVC2082(ScsiManager& manager) : Dev_SessionAtOnceRecorder(manager, kJvc) {}
Dev_Panasonic7582::Dev_Panasonic7582(ScsiManager& manager)
    : Dev_SessionAtOnceRecorder(manager, kMatshita) {}
Dev_HP9200::Dev_HP9200(ScsiManager& manager) : Dev_SessionAtOnceRecorder(manager, kHp) {}
