/*
 * Runs a recorder through the standard multimedia commands, for track at once and for disc at once
 * from a cue sheet. Every reply and parameter list passes through the one transfer buffer, so each
 * method takes what it needs from a reply before it builds a list or sends the next command. For
 * track at once, WriteTrack sets the write page, Write_1 sends blocks, CloseTrack flushes and
 * Fixation closes the session. For disc at once, PrepareDAO sets the page, sends the cue sheet and
 * writes 150 zero blocks, Write_1 carries on from there, and EndDAO flushes the cache.
 */
#include "legacy/scsi/Dev_Panasonic7502.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// The write parameters list: 8-byte header, then page 05h.
constexpr uint32_t kParameterList = 64;
// In a select list the page follows the 8-byte header directly. GetConfig reads it 8 bytes further
// on, because a block descriptor stands between them in the reply.
constexpr uint32_t kPage = 8;

// Builds one 8-byte cue line. The fifth byte stays 0 and the time is plain binary, which is why
// the sheet is traced with bcd false.
CueEntry entry(uint8_t control, uint8_t track, uint8_t index, uint8_t form, int32_t frames) {
    const Msf time = FramesToMsf(frames);
    return {control, track, index, form, 0, time.m, time.s, time.f};
}

}  // namespace

// The bcd flag only selects how the last three bytes are turned into the LBA column; the bytes
// themselves are printed as they are.
void traceCueSheet(const char* title, const std::vector<CueEntry>& entries, bool bcd) {
    traceMessage("%s", title);
    traceMessage("CNT TNO IDX FRM SCM MIN SEC FRA LBA");
    for (const CueEntry& e : entries) {
        const long lba = bcd ? ScsiBaseDevice::bcdMsfToLba(e[5], e[6], e[7])
                             : ScsiBaseDevice::msfToLba(e[5], e[6], e[7]);
        traceMessage("%02x  %02x  %02x  %02x  %02x  %02x  %02x  %02x  %li", e[0], e[1], e[2], e[3],
                     e[4], e[5], e[6], e[7], lba);
    }
}

// One speed step counts as 177 kB/s, so factor 2 sends 354. Factor -1 keeps the current speed
// without a command. Factor 99 asks for the fastest reading (FFFFh) and for writing at 708, which
// is 4 x 177.
bool Dev_Panasonic7502::SetSpeed(int factor) {
    if (factor == -1) {
        return true;
    }
    uint8_t cdb[12] = {0xBB};
    writeBigEndian16(cdb + 2, factor == 99 ? 0xFFFF : static_cast<uint32_t>(factor) * 177);
    writeBigEndian16(cdb + 4, factor == 99 ? 708 : static_cast<uint32_t>(factor) * 177);
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

// Reads the full TOC (format 2), takes each session's first and last track from its A0h and A1h
// entries and stamps the session number on the layout's tracks in that range. With A0h giving 5
// and A1h giving 7 in session 2, tracks 5, 6 and 7 get session 2. A refused read still returns
// true and leaves the records as they were.
bool Dev_Panasonic7502::MapTracksToSessions(DiscLayout& layout) {
    uint8_t cdb[10] = {0x43, 0, 2};
    writeBigEndian16(cdb + 7, 400);
    std::memset(transferBuffer(), 0, 400);
    if (ExecCommand(10, cdb, 400, scsiDataIn) != 0) {
        return true;
    }
    const uint8_t* toc = transferBuffer();
    const uint32_t end = tocBytes(400);
    const int sessions = ReadSessionCount();
    for (int s = 1; s <= sessions; ++s) {
        int first = -1, last = -1;
        // Entries are 11 bytes long after a 4-byte header; the bound keeps a truncated last entry
        // from being read.
        for (uint32_t at = 4; at + 11 <= end; at += 11) {
            const uint8_t* d = toc + at;
            // Only lead-in entries (track number 0) with Q mode 1 carry the A0h and A1h pointers
            // wanted here.
            if (d[0] == s && (d[1] >> 4) == 1 && d[2] == 0) {
                if (d[3] == 0xA0) {
                    first = d[8];
                } else if (d[3] == 0xA1) {
                    last = d[8];
                }
            }
        }
        for (int i = 0; i < layout.trackCount(); ++i) {
            TrackRecord& record = layout.GetTrack(i);
            // If either pointer is absent its value stays -1 and no track matches.
            if (first >= 0 && record.number >= first && record.number <= last) {
                record.session = static_cast<uint16_t>(s);
            }
        }
    }
    return true;
}

int Dev_Panasonic7502::readDiscInformation() {
    const uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0};
    return ExecCommand(10, cdb, 34, scsiDataIn);
}

// Byte 1 makes the address field a track number; FFh stands for the track still open for writing.
// The 28 bytes reach just to the end of the track length at bytes 24 to 27.
int Dev_Panasonic7502::readTrackInformation(uint32_t track) {
    uint8_t cdb[10] = {0x52, 0x01};
    writeBigEndian32(cdb + 2, track);
    cdb[8] = 28;
    return ExecCommand(10, cdb, 28, scsiDataIn);
}

// The page format bit (10h) is set, and the caller must have built the list in the transfer
// buffer.
int Dev_Panasonic7502::modeSelect10(uint32_t length) {
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, length);
    return ExecCommand(10, cdb, length, scsiDataOut);
}

// Two senses: page 20h for the speed, then page 05h for the write settings. Failure of the first
// only leaves speedCode unchanged; failure of the second is returned unless it is a unit
// attention. The buffer is zeroed before each, so bytes the drive doesn't send read as 0.
int Dev_Panasonic7502::GetConfig(int, WriteConfig& config) {
    uint8_t cdb[10] = {0x5A, 0, 0x20};
    cdb[8] = 20;
    std::memset(transferBuffer(), 0, 72);
    if (ExecCommand(10, cdb, 20, scsiDataIn) == 0 || (senseBuffer()[2] & 0x0F) == 6) {
        // Read as signed, so 80h and above count as negative and, like 0, leave the speed code
        // alone. Speed 4 or more gives code 2, speeds 2 and 3 give 1, and speed 1 gives 0.
        const int speed = static_cast<int8_t>(transferBuffer()[18]);
        if (speed >= 4) {
            config.speedCode = 2;
        } else if (speed >= 2) {
            config.speedCode = 1;
        } else if (speed == 1) {
            config.speedCode = 0;
        }
    }
    cdb[2] = 0x05;
    cdb[8] = 72;
    std::memset(transferBuffer(), 0, 72);
    if (ExecCommand(10, cdb, 72, scsiDataIn) != 0) {
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    // Header in bytes 0 to 7, block descriptor in 8 to 15, page 05h from 16: byte 18 is page byte
    // 2 and byte 30 is page byte 14.
    const uint8_t* data = transferBuffer();
    config.testWrite = (data[18] & 0x10) != 0;
    config.underrunProtection = (data[18] & 0x40) != 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    config.fullSizeDisc = (data[3] & 0x04) == 0;
    config.knownMedium = (data[2] & 0x80) != 0;
    config.audioMedium = (data[2] & 0x04) != 0;
    config.mediumFlag = (data[2] & 0x40) != 0;
    config.discKind =
        static_cast<int8_t>((data[2] & 0x02) != 0 ? (data[2] & 0x03) - 4 : data[2] & 0x03);
    // The drive counts the pause in blocks: 150 / 75 gives 2 seconds, and a part of a second is
    // dropped.
    config.pauseSeconds = static_cast<uint16_t>(readBigEndian16(data + 30) / 75);
    return status_;
}

int Dev_Panasonic7502::SetConfig(const WriteConfig& config, int) {
    // The sensed values are not used; the call only has to succeed before the list is built from
    // zeros.
    WriteConfig sensed;
    if (const int result = GetConfig(0, sensed); result != 0) {
        return result;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kParameterList);
    list[kPage] = 0x05;
    // Page length 36h is 54 bytes; with the 2-byte page header and the 8-byte list header that
    // makes the 64 sent.
    list[kPage + 1] = 0x36;
    list[kPage + 2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                           (config.underrunProtection ? 0x40 : 0));
    writeBigEndian16(list + kPage + 14, config.pauseSeconds * 75u);
    if (modeSelect10(kParameterList) != 0) {
        return -1;
    }
    // Set only after the drive has accepted the page, so a refused select leaves the old factor in
    // place.
    speedFactor_ = static_cast<int16_t>(SpeedCodeToFactor(config.speedCode));
    return SetSpeed(speedFactor_) ? 0 : -1;
}

int Dev_Panasonic7502::SelectTrack(int track) {
    if (readTrackInformation(static_cast<uint32_t>(track)) != 0) {
        // Sense code 64h is tolerated, and the reply buffer is then decoded as after a success.
        if (senseBuffer()[12] != 0x64) {
            return status_;
        }
        status_ = 0;
    }
    const uint8_t* data = transferBuffer();
    selected_ = SelectedTrack{};
    selected_.lastTrack = data[2];
    selected_.start = static_cast<int32_t>(readBigEndian32(data + 8));
    selected_.length = static_cast<int32_t>(readBigEndian32(data + 24));
    // Bit 2 of the track mode marks a data track, whose data mode is then kept; other tracks get
    // 15.
    selected_.mode = (data[5] & 0x04) != 0 ? data[6] & 0x03 : 15;
    selected_.freeBlocks = readBigEndian32(data + 16);
    return status_;
}

// Returns the next writable address of the open track (FFh). Sense code 64h gives 0, other
// failures give -1. The disc information is requested first, but its result does not affect the
// answer.
int32_t Dev_Panasonic7502::FirstWriteAdress(int, int, int32_t, int) {
    if (TestUnitReady() != 0) {
        return -1;
    }
    traceMessage("Dev_Panasonic7502 :: FirstWriteAdress: 1\n");
    readDiscInformation();
    traceMessage("Dev_Panasonic7502 :: FirstWriteAdress: 2\n");
    if (readTrackInformation(0xFF) != 0) {
        traceMessage("Dev_Panasonic7502 :: FirstWriteAdress: 4\n");
        return senseBuffer()[12] == 0x64 ? 0 : -1;
    }
    traceMessage("Dev_Panasonic7502 :: FirstWriteAdress: 3\n");
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 12));
}

// Track at once. The disc and track reads and GetConfig must succeed before a new list is built;
// of their data only the test-write and underrun flags are used.
int Dev_Panasonic7502::WriteTrack(int trackMode, int dataType, int xaFlag, int, int, int32_t,
                                  int32_t, int, int keepOpen) {
    traceMessage("Dev_Panasonic7502 :: WriteTrack: READ DISC INFORMATION\n");
    if (readDiscInformation() != 0) {
        return status_;
    }
    traceMessage("Dev_Panasonic7502 :: WriteTrack: READ TRACK INFORMATION\n");
    if (readTrackInformation(0xFF) != 0) {
        return status_;
    }
    traceMessage("Dev_Panasonic7502 :: WriteTrack: GetConfig\n");
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kParameterList);
    uint8_t* page = list + kPage;
    page[0] = 0x05;
    page[1] = 0x36;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    // Low byte of the two-byte pause; 150 blocks fit in it, so byte 14 stays 0. The pause is 2
    // seconds whatever the configuration says.
    page[15] = 150;
    const bool flag = xaFlag == 1;
    if (trackMode == 4) {
        page[3] = 0x00;
        page[4] = 0x00;
    } else {
        setDataTrackParameters(page, dataType, flag);
    }
    // Done last so that the track bits set above survive: only the top two bits, which leave the
    // disc open for another session, are changed.
    page[3] = keepOpen ? (page[3] | 0xC0) : (page[3] & 0x3F);
    traceMessage("Dev_Panasonic7502 :: WriteTrack: Mode Select\n");
    return modeSelect10(kParameterList);
}

int Dev_Panasonic7502::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("Dev_Panasonic7502 :: Write_1( %li, %li, %li )", static_cast<long>(lba),
                 static_cast<long>(count), static_cast<long>(blockSize));
    uint8_t cdb[10] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    // The block count has 16 bits in the command, and the transfer buffer must already hold count
    // * blockSize bytes.
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return ExecCommand(10, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

// SYNCHRONIZE CACHE without the immediate bit, so it returns once the drive has written out its
// buffer.
int Dev_Panasonic7502::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData);
}

bool Dev_Panasonic7502::EndDAO(DiscLayout&) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

int Dev_Panasonic7502::Fixation(int, int, int, int) {
    // The immediate bit is set, so the command returns before the session is closed; the wait
    // below finds out when the drive is ready again.
    const uint8_t cdb[10] = {0x5B, 0x01, 0x02};
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    return waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20), "closing the session")
               ? 0
               : -1;
}

// The layout must have at least one track. Times count from 150 blocks before address 0: a second
// track starting at 10000 with a pregap of 150 gets index 0 at 10000 (02:13:25) and index 1 at
// 10150 (02:15:25). Lead-in and lead-out take their control byte from the first track.
std::vector<CueEntry> Dev_Panasonic7502::cueSheetOf(const DiscLayout& layout) {
    std::vector<CueEntry> sheet;
    const TrackRecord& first = layout.GetTrack(0);
    const uint8_t leadControl = first.isAudio() ? 0x01 : 0x41;
    sheet.push_back(entry(leadControl, 0, 0, 0x01, 0));
    for (int i = 0; i < layout.trackCount(); ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        const int32_t start = MsfToFrames(track.start);
        const int32_t pregap = MsfToFrames(track.pregap);
        // The upper half is the control field, 4 for data and 0 for audio; the lower half is Q
        // mode 1.
        const uint8_t control = track.isAudio() ? 0x01 : 0x41;
        const uint8_t number = static_cast<uint8_t>(track.number);
        uint8_t pregapForm = 0x00, dataForm = 0x00;
        if (track.mode == kTrackMode1) {
            pregapForm = i == 0 ? 0x14 : 0x11;
            dataForm = 0x11;
        } else if (track.mode == kTrackMode2 || track.mode == kTrackModeXa) {
            pregapForm = i == 0 ? 0x24 : 0x21;
            dataForm = 0x21;
        }
        // The first track gets an index 0 line at time 0 even without a pregap; later tracks get
        // one only if they have a pregap.
        if (pregap > 0 || i == 0) {
            sheet.push_back(
                entry(control, number, 0, pregapForm, i == 0 ? 0 : start - pregap + 150));
        }
        sheet.push_back(entry(control, number, 1, dataForm, start + 150));
    }
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    sheet.push_back(entry(leadControl, 0xAA, 1, 0x01,
                          MsfToFrames(last.start) + MsfToFrames(last.length) + 150));
    return sheet;
}

// Disc at once is set in the write page before the cue sheet goes out, because the drive accepts a
// sheet only in that write type. A failure at any step returns false and skips the rest.
bool Dev_Panasonic7502::PrepareDAO(DiscLayout& layout, bool keepOpen) {
    if (layout.trackCount() == 0) {
        return false;
    }
    WriteConfig config;
    if (readDiscInformation() != 0 || readTrackInformation(0xFF) != 0 ||
        GetConfig(0, config) != 0) {
        return false;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kParameterList);
    uint8_t* page = list + kPage;
    page[0] = 0x05;
    page[1] = 0x36;
    page[2] = static_cast<uint8_t>(0x02 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = keepOpen ? 0xC0 : 0x00;
    const uint16_t type = layout.GetDiscType();
    // Session format byte: 20h for disc types 2 and 3, 10h for type 4, otherwise 0.
    page[8] = type == 2 || type == 3 ? 0x20 : type == 4 ? 0x10 : 0x00;
    if (modeSelect10(kParameterList) != 0) {
        return false;
    }
    const auto sheet = cueSheetOf(layout);
    traceCueSheet("Dev_Yamaha400 :: PrepareDAO", sheet, false);
    // Room for 200 lines of 8 bytes: 99 tracks with two lines each, plus lead-in and lead-out.
    std::memset(transferBuffer(), 0, 1600);
    for (size_t i = 0; i < sheet.size(); ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t cdb[10] = {0x5D};
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(sheet.size() * 8));
    if (ExecCommand(10, cdb, static_cast<uint32_t>(sheet.size() * 8), scsiDataOut) != 0) {
        return false;
    }
    const TrackRecord& first = layout.GetTrack(0);
    // Fifteen writes of 10 zero blocks, 23520 bytes each, make up 150 blocks. With a start of 0
    // and a pregap of 150 they run from -150 to -1.
    int32_t address = MsfToFrames(first.start) - MsfToFrames(first.pregap);
    std::memset(transferBuffer(), 0, 23520);
    for (int i = 0; i < 15; ++i, address += 10) {
        if (Write_1(address, 10, false, 2352) != 0) {
            return false;
        }
    }
    return true;
}

// The size is a block count in bytes 5 to 8 of RESERVE TRACK.
bool Dev_Panasonic7502::ReserveTrack(uint32_t blocks) {
    uint8_t cdb[10] = {0x53};
    writeBigEndian32(cdb + 5, blocks);
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

// Selects raw writing with 2368-byte blocks, moves the next address back by 150 and writes three
// single blocks. If the drive reports 0 as the next address, setNextAddress gets -150 and the
// blocks go to -148, -147 and -146.
bool Dev_Panasonic7502::WriteLeadInGap() {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_ == 0;
    }
    uint8_t* list = transferBuffer();
    list[0] = 0;
    // This list is for the 6-byte select: a 4-byte header and an 8-byte descriptor put the page at
    // byte 12, not at kPage, and 12 + 56 gives the 68 bytes sent.
    list[3] = 8;
    list[8] = 0;
    writeBigEndian24(list + 9, 2368);
    list[12] = 0x05;
    list[14] = static_cast<uint8_t>(0x03 | (config.testWrite ? 0x10 : 0) |
                                    (config.underrunProtection ? 0x40 : 0));
    list[15] = 0x00;
    list[16] = 0x07;
    list[17] = 0x00;
    list[18] = 0x00;
    list[20] = 0;
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 68, 0};
    if (ExecCommand(6, cdb, 68, scsiDataOut) != 0) {
        return false;
    }
    const int32_t next = FirstWriteAdress(0, 0, 0, 0);
    setNextAddress(next - 150);
    for (const int32_t at : {next - 148, next - 147, next - 146}) {
        Write_1(at, 1, true, 2352);
    }
    return true;
}
