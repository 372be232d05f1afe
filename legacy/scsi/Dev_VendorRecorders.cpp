/*
 * Implements two recorders on the same device interface, each with its own vendor commands for
 * track state and fixation. Both sense the drive's pages into the shared transfer buffer, and
 * SetConfig calls GetConfig first so that the list starts from what the drive reported. The Yamaha
 * code writes by block address, and its PrepareDAO sends a cue sheet and fills the blocks before
 * the first track. The Panasonic code opens each track with WriteTrack and then writes without
 * sending an address. In both, CloseTrack flushes the cache before Fixation finishes the disc.
 */
#include "legacy/scsi/Dev_VendorRecorders.h"

#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/Dev_Panasonic7502.h"
#include "legacy/scsi/DriveHelpers.h"

namespace {

// MODE SENSE(6) of every page; unit attention counts as success. The status.
int senseAllPages(ScsiDevice& device, uint8_t allocation) {
    const uint8_t cdb[6] = {0x1A, 0, 0x3F, 0, allocation, 0};
    std::memset(device.transferBuffer(), 0, 255);
    return device.ExecCommand(6, cdb, allocation, scsiDataIn) != 0 &&
                   (device.senseBuffer()[2] & 0x0F) != 6
               ? -1
               : 0;
}

void mediumFields(uint8_t medium, WriteConfig& config) {
    setMediumFields(medium, config);
    // Runs after setMediumFields so that bit 5 of the medium type has the last word: when it is
    // set, the disc is not full size.
    config.fullSizeDisc = (medium & 0x20) == 0;
}

int synchronizeCache(ScsiDevice& device) {
    const uint8_t cdb[10] = {0x35};
    return device.ExecCommand(10, cdb, 0, scsiNoData);
}

}  // namespace

// --- Yamaha CDR100 -----------------------------------------------------------------------

int Dev_Yamaha100::ReadAudio(int32_t lba, int count) {
    return readCddaD8(lba, count);
}

int Dev_Yamaha100::GetConfig(int, WriteConfig& config) {
    if (senseAllPages(*this, 255) != 0) {
        return status_;
    }
    // Unit attention passes senseAllPages but leaves the command's status behind, and a caller
    // would take that for a failure.
    status_ = 0;
    const uint8_t* data = transferBuffer();
    // One byte holds both settings: 0x21 is speed code 2 with test write on.
    config.speedCode = static_cast<int16_t>(data[71] >> 4);
    config.testWrite = (data[71] & 0x0F) != 0;
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    config.vendorMode = data[75] == 4;
    mediumFields(data[1], config);
    config.pauseSeconds = 2;
    return status_;
}

int Dev_Yamaha100::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (const int result = GetConfig(0, sensed); result != 0) {
        return result;
    }
    uint8_t* data = transferBuffer();
    data[0] = 0;
    // The mask keeps the flag out of the speed's upper four bits: 2 * 16 + 1 is 0x21 again.
    data[71] = static_cast<uint8_t>(config.speedCode * 16 + (config.testWrite & 0x0F));
    writeBigEndian24(data + 9, config.blockSize);
    data[75] = config.vendorMode;
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 80, 0};
    return ExecCommand(6, cdb, 80, scsiDataOut);
}

int Dev_Yamaha100::SelectTrack(int track) {
    uint8_t cdb[10] = {0xE5};
    cdb[5] = static_cast<uint8_t>(track);
    cdb[8] = 19;
    if (ExecCommand(10, cdb, 19, scsiDataIn) == 0) {
        // The drive's own 19-byte track block, kept as it came.
        const uint8_t* block = transferBuffer();
        // Replaced only after a successful read, so a refused command leaves the previous
        // selection in place.
        selected_ = SelectedTrack{};
        selected_.lead = block[0];
        selected_.lastTrack = block[1];
        selected_.start = static_cast<int32_t>(readBigEndian32(block + 2));
        selected_.length = static_cast<int32_t>(readBigEndian32(block + 6));
        selected_.control = block[10];
        selected_.mode = block[11];
        selected_.freeBlocks = readBigEndian32(block + 12);
        std::memcpy(selected_.extra, block + 16, 3);
    }
    return status_;
}

int32_t Dev_Yamaha100::FirstWriteAdress(int a, int b, int32_t c, int) {
    uint8_t cdb[10] = {0xE2};
    cdb[3] = static_cast<uint8_t>(a | b);
    cdb[7] = static_cast<uint8_t>(c);
    cdb[8] = 6;
    if (ExecCommand(10, cdb, 6, scsiDataIn) != 0) {
        return -1;
    }
    // The address starts at byte 1 of the six: 00 00 00 01 2C 00 is 300.
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 1));
}

int Dev_Yamaha100::Write_1(int32_t lba, int count, bool, int blockSize) {
    uint8_t cdb[10] = {0x2A};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    const uint32_t bytes = static_cast<uint32_t>(count * blockSize);
    // Only sense key 9 is retried; success and other errors leave at once. Testing the limit
    // before the pause allows kBusyWrites + 1 attempts, with kBusyWrites pauses between them.
    for (int tries = 0;; ++tries) {
        if (ExecCommand(10, cdb, bytes, scsiDataOut) == 0 || (senseBuffer()[2] & 0x0F) != 9) {
            return status_;
        }
        if (tries == kBusyWrites) {
            setErrorText("The drive stayed busy and took no data");
            return status_;
        }
        AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(kBusyPauseMs));
    }
}

int Dev_Yamaha100::CloseTrack(int, int, int, int32_t, int, int) {
    return synchronizeCache(*this);
}

bool Dev_Yamaha100::EndDAO(DiscLayout&) {
    return synchronizeCache(*this) == 0;
}

int Dev_Yamaha100::Fixation(int a, int b, int c, int) {
    uint8_t cdb[10] = {0xE9};
    cdb[1] = static_cast<uint8_t>(a);
    cdb[8] = static_cast<uint8_t>(b + (c != 0 ? 8 : 0));
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    // A refused command returns the drive's status, but a drive that does not become ready in the
    // wait gives -1.
    if (a == 1 &&
        !waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc")) {
        return -1;
    }
    return 0;
}

bool Dev_Yamaha100::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    // Twenty bytes: a 4-byte header, an 8-byte block descriptor and page 32h with its two-byte
    // head and 6 bytes of body.
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 20);
    list[3] = 8;
    writeBigEndian24(list + 9, 2048);
    list[12] = 0x32;
    list[13] = 6;
    list[15] = 4;
    const uint8_t select[6] = {0x15, 0x10, 0, 0, 20, 0};
    if (ExecCommand(6, select, 20, scsiDataOut) != 0) {
        return false;
    }
    // Times in BCD; the layout holds block addresses, the drive takes absolute times.
    const auto bcdTime = [](int32_t frames, CueEntry& e) {
        const Msf t = FramesToMsf(frames);
        e[5] = intToBcd(t.m);
        e[6] = intToBcd(t.s);
        e[7] = intToBcd(t.f);
    };
    // The sheet holds one lead-in entry, two entries for each track and one lead-out entry, so
    // three tracks give 8 entries, or 64 bytes.
    std::vector<CueEntry> sheet;
    const uint16_t type = layout.GetDiscType();
    CueEntry lead{};
    lead[0] = layout.GetTrack(0).isAudio() ? 0x01 : 0x41;
    lead[3] = type == 0 ? 0x00 : type == 3 ? 0x05 : type == 4 ? 0x04 : 0x02;
    sheet.push_back(lead);
    for (int i = 0; i < layout.trackCount(); ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        CueEntry e{};
        if (track.mode == kTrackMode1) {
            e[0] = 0x41, e[3] = 0x02, e[4] = 0x03;
        } else if (track.mode == kTrackMode2 || track.mode == kTrackModeXa) {
            e[0] = 0x41, e[3] = type == 4 ? 0x04 : 0x05, e[4] = 0x03;
        } else {
            e[0] = 0x01;
        }
        e[1] = intToBcd(track.number);
        // The 150 turns a block address into an absolute time: block 10000 becomes 10150, which is
        // 02:15:25, and a 150-frame pregap puts its index 0 at 02:13:25.
        const int32_t start = MsfToFrames(track.start) + 150;
        bcdTime(start - MsfToFrames(track.pregap), e);
        sheet.push_back(e);
        // The sheet stored a copy, so the same entry can now be changed into the track's index 1.
        e[2] = 1;
        bcdTime(start, e);
        sheet.push_back(e);
    }
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    CueEntry out{};
    out[0] = lead[0];
    out[1] = 0xAA;
    out[2] = 0x01;
    bcdTime(MsfToFrames(last.start) + MsfToFrames(last.length) + 150, out);
    sheet.push_back(out);
    traceCueSheet("Dev_Yamaha100 :: PrepareDAO", sheet, true);
    // Ninety-nine tracks make 200 entries, which fill exactly these 1600 bytes.
    std::memset(transferBuffer(), 0, 1600);
    for (size_t i = 0; i < sheet.size(); ++i) {
        std::memcpy(transferBuffer() + 8 * i, sheet[i].data(), 8);
    }
    uint8_t cue[10] = {0xEA};
    writeBigEndian16(cue + 7, static_cast<uint32_t>(sheet.size() * 8));
    const uint8_t begin[10] = {0xE6};
    if (ExecCommand(10, cue, static_cast<uint32_t>(sheet.size() * 8), scsiDataOut) != 0 ||
        ExecCommand(10, begin, 0, scsiNoData) != 0) {
        return false;
    }
    std::memset(transferBuffer(), 0, 23520);
    const int32_t firstStart = MsfToFrames(layout.GetTrack(0).start);
    for (int32_t address = -150; address < firstStart;) {
        // The last write is cut to what is left: a first track at 33 takes eighteen writes of 10
        // and one of 3, while one at 0 takes fifteen of 10.
        const int n = std::min<int32_t>(10, firstStart - address);
        if (Write_1(address, n, false, 2352) != 0) {
            return false;
        }
        address += n;
    }
    return true;
}

// --- Matsushita CW-7501 -------------------------------------------------------------------

int Dev_Panasonic::ReadAudio(int32_t lba, int count) {
    uint8_t cdb[12] = {0xD4};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
    // Sense key 1 is a recovered error: the data did arrive, so it counts as success.
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

int Dev_Panasonic::GetConfig(int, WriteConfig& config) {
    if (senseAllPages(*this, 108) != 0) {
        return status_;
    }
    status_ = 0;
    const uint8_t* data = transferBuffer();
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    mediumFields(data[1], config);
    config.vendorMode = 0;
    config.underrunProtection = 0;
    config.testWrite = (data[107] & 0x02) != 0;
    // Reads the drive's 2 and 4 as codes 1 and 2; SetConfig maps them back and sends 1 for code 0.
    config.speedCode = static_cast<int16_t>(data[62] == 2 ? 1 : data[62] == 4 ? 2 : 0);
    config.pauseSeconds = 2;
    return status_;
}

int Dev_Panasonic::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (const int result = GetConfig(0, sensed); result != 0) {
        return result;
    }
    // The new list is laid over the sensed one: 12 bytes of header and descriptor, then pages 20h
    // and 23h of 4 bytes each.
    uint8_t* list = transferBuffer();
    const uint8_t sensed19 = list[19];
    list[0] = 0;
    list[3] = 8;
    list[4] = 0;
    list[8] = 0;
    writeBigEndian24(list + 9, config.blockSize);
    list[12] = 0x20;
    list[13] = 2;
    list[14] = static_cast<uint8_t>(config.speedCode == 0 ? 1 : config.speedCode == 2 ? 4 : 2);
    list[15] = 0;
    list[16] = 0x23;
    list[17] = 2;
    list[18] = 0;
    // Bits 1-3 are cleared and bit 0 set before the 2 for test write is added, so the sum cannot
    // carry: 0x0E gives 0x01, or 0x03 when testing.
    list[19] = static_cast<uint8_t>(((sensed19 & ~0x0E) | 0x01) + (config.testWrite ? 2 : 0));
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 20, 0};
    return ExecCommand(6, cdb, 20, scsiDataOut);
}

// Leaves 12 bytes in the transfer buffer: WriteTrack takes the track number from byte 3,
// FirstWriteAdress the address from bytes 4-7.
int Dev_Panasonic::trackState() {
    uint8_t cdb[10] = {0xE9};
    cdb[8] = 0x0C;
    cdb[9] = 0x40;
    return ExecCommand(10, cdb, 12, scsiDataIn);
}

int32_t Dev_Panasonic::FirstWriteAdress(int, int, int32_t, int) {
    if (trackState() != 0) {
        return -1;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 4)) + 150;
}

int Dev_Panasonic::WriteTrack(int trackMode, int dataType, int, int, int, int32_t, int32_t, int,
                              int) {
    if (trackState() != 0) {
        return -1;
    }
    // Saved now, because GetConfig overwrites the buffer.
    const uint8_t t = transferBuffer()[3];
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return -1;
    }
    // The pages are sent only when the drive reports track 1; other tracks go straight to the
    // opening command.
    if (t == 1) {
        uint8_t* list = transferBuffer();
        const uint8_t sensed15 = list[15];
        list[0] = list[1] = list[2] = 0;
        list[3] = 8;
        list[4] = 0;
        list[8] = 0;
        writeBigEndian24(list + 9, dataType == 1 || dataType == 2 ? 2048
                                   : dataType == 3                ? 2324
                                                                  : 2352);
        list[12] = 0x23;
        list[13] = 2;
        list[14] = 0;
        list[15] = static_cast<uint8_t>((sensed15 & ~0x0E) | 0x01 | (config.testWrite ? 0x02 : 0));
        std::memset(list + 16, 0, 12);
        list[16] = 0x24;
        list[17] = 0x0A;
        list[18] = dataType == 2 || dataType == 3 ? 0x20 : 0;
        writeBigEndian32(list + 24, 0x00012345);
        const uint8_t select[6] = {0x15, 0x10, 0, 0, 28, 0};
        if (ExecCommand(6, select, 28, scsiDataOut) != 0) {
            return -1;
        }
    }
    uint8_t cdb[10] = {0xE2};
    cdb[2] = dataType == 1 ? 0x02 : dataType == 2 ? 0x04 : dataType == 3 ? 0x08 : 0;
    cdb[3] = trackMode == 4 ? 0 : 0x40;
    // Carries the track number the drive reported, not the caller's.
    cdb[4] = t;
    cdb[5] = 1;
    cdb[9] = 0x40;
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_Panasonic::Write_1(int32_t, int count, bool, int blockSize) {
    uint8_t cdb[6] = {0x0A};
    // The block count must fit in this single byte.
    cdb[4] = static_cast<uint8_t>(count);
    // Sense byte 12 is the additional sense code; a failure that gives 0 there is counted as
    // success.
    if (ExecCommandRetry(6, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut) != 0 &&
        senseBuffer()[12] == 0) {
        status_ = 0;
    }
    return status_;
}

int Dev_Panasonic::CloseTrack(int, int, int, int32_t, int, int) {
    return synchronizeCache(*this);
}

int Dev_Panasonic::Fixation(int a, int, int c, int) {
    uint8_t cdb[10] = {0xE3};
    // A nonzero c is sent as 1, whatever its value.
    cdb[8] = c != 0 ? 1 : 0;
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (a == 1 &&
        !waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc")) {
        return -1;
    }
    return 0;
}
