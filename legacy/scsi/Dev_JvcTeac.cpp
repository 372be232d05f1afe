/*
 * Writes discs on the JVC and TEAC recorders with vendor commands, one track at a time or disc at
 * once. Before the data goes out, the host tells the drive which block ranges carry which subcode,
 * and gathers lead-in entries in toc_. Track writing runs WriteTrack, Write_1, CloseTrack for each
 * track and Fixation at the end; disc at once runs PrepareDAO, Write_1 and EndDAO. trackCounter_,
 * keptNext_, afterTrack_ and limitEnd_ carry the position between these calls. Nearly every
 * command shares the transfer buffer, so data placed there has to be set up after the last command
 * that uses it.
 */
#include "legacy/scsi/Dev_JvcTeac.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kFullTocAllocation = 0x8000;
// The zero blocks of a pregap: 10 raw blocks.
constexpr uint32_t kPregapZeros = 23520;
// The three bytes of the vendor sequence (EDh).
constexpr uint8_t kVendorSequence[3] = {0x00, 0x00, 0x01};

// Codes above 1, and negative ones, all become 2: code 6 gives 2.
uint8_t speedOf(int16_t code) {
    return code == 0 || code == 1 ? static_cast<uint8_t>(code) : 2;
}

// Turns three BCD bytes into frames at 75 a second: 12h 34h 56h gives 12 * 4500 + 34 * 75 + 56 =
// 56606.
int32_t bcdFrames(const uint8_t* msf) {
    return ScsiBaseDevice::bcdToInt(msf[0]) * 4500 + ScsiBaseDevice::bcdToInt(msf[1]) * 75 +
           ScsiBaseDevice::bcdToInt(msf[2]);
}

// Control nibble above ADR 1: control 0 for audio, 4 for data.
uint8_t qByteOf(bool audio) {
    return audio ? 0x01 : 0x41;
}

}  // namespace

Dev_JVC2010::Dev_JVC2010(ScsiManager& manager) : ScsiDevice(manager) {}

// A zero trackCounter_ makes FirstWriteAdress ask the disc again instead of returning keptNext_.
// toc_ is left as it is, since its entries are written anew for each track.
void Dev_JVC2010::ResetWriteState() {
    pause_ = 2;
    trackCounter_ = 0;
    keptNext_ = 0;
    limitEnd_ = 0;
    afterTrack_ = 0;
}

int Dev_JVC2010::vendorNoData(uint8_t opcode, uint8_t byte5) {
    uint8_t cdb[12] = {opcode};
    cdb[5] = byte5;
    return ExecCommand(12, cdb, 0, scsiNoData);
}

bool Dev_JVC2010::SetLimits(int32_t lad, int32_t nr) {
    traceMessage("SetLimits( lad=%li, nr=%li )", static_cast<long>(lad), static_cast<long>(nr));
    uint8_t cdb[12] = {0xB3};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lad));
    writeBigEndian32(cdb + 6, static_cast<uint32_t>(nr));
    if (ExecCommand(12, cdb, 0, scsiNoData) != 0) {
        // A refused command is not an error for the callers: the status is cleared, the sense key
        // is set to 7 and the result is still true.
        senseBuffer()[2] = 7;
        status_ = 0;
    }
    return true;
}

// Callers first set the block range with SetLimits, then send its subcode here. Track and index
// are converted to BCD here, so they come in as plain numbers. The first four bytes of the
// transfer buffer are overwritten.
bool Dev_JVC2010::SetSubcode(int p, uint8_t qadr, int track, int index) {
    traceMessage("SetSubcode( p=%i, qadr=0x%02x, track=%i, index=%i )", p, qadr, track, index);
    uint8_t* data = transferBuffer();
    data[0] = static_cast<uint8_t>(p);
    data[1] = qadr;
    data[2] = intToBcd(track);
    data[3] = intToBcd(index);
    uint8_t cdb[10] = {0xC2};
    cdb[8] = 4;
    return ExecCommand(10, cdb, 4, scsiDataOut) == 0;
}

int Dev_JVC2010::readCdda(int32_t lba, int count, bool withSubchannel) {
    // The longer block is 2352 audio bytes plus 16 subchannel bytes.
    const uint32_t size = withSubchannel ? 2368 : 2352;
    // Dividing the buffer size, rather than multiplying the count, keeps a large count from
    // overflowing the test.
    if (count < 0 || static_cast<uint32_t>(count) > kTransferBufferSize / size) {
        setErrorText("Too many audio blocks for one read");
        status_ = -1;
        return status_;
    }
    uint8_t cdb[12] = {0xD8};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
    // Sense key 1 (recovered error) and additional sense code D7h still count as a good read.
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * size, scsiDataIn) != 0 &&
        ((senseBuffer()[2] & 0x0F) == 1 || senseBuffer()[12] == 0xD7)) {
        status_ = 0;
    }
    return status_;
}

int Dev_JVC2010::CloseTray() {
    uint8_t cdb[10] = {0xE7};
    // The result is dropped and 0 returned, as in the JVC2020 version; the TEAC version returns
    // the command's status.
    ExecCommand(10, cdb, 0, scsiNoData);
    return 0;
}

int Dev_JVC2020::CloseTray() {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x03, 0};
    ExecCommand(6, cdb, 0, scsiNoData);
    return 0;
}

int Dev_TEAC::CloseTray() {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x03, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

const uint32_t* Dev_JVC2020::WriteSpeedList() {
    static constexpr uint32_t kSpeeds[] = {1, 2, 0};
    return kSpeeds;
}

int Dev_JVC2010::tracksOnDisc() {
    // A disc whose table of contents cannot be read counts as having no tracks, and the status is
    // cleared so that the caller does not take this for a failure.
    if (readToc(0, 0, 0, 12) != 0 || transferLength() < 4) {
        status_ = 0;
        return 0;
    }
    return transferBuffer()[3];
}

// Reads one track's start, length and control from the table of contents. The return value is 0
// even on failure, so callers look at status_. Only sense key 8 (blank check) and a successful
// read replace the earlier selection.
int Dev_JVC2010::SelectTrack(int track) {
    std::memset(transferBuffer(), 0, kTocAllocation);
    if (readToc(0, 0, 0, kTocAllocation) != 0) {
        if ((senseBuffer()[2] & 0x0F) == 8) {
            selected_ = SelectedTrack{};
        }
        return 0;
    }
    const uint8_t* data = transferBuffer();
    selected_ = SelectedTrack{};
    selected_.lastTrack = data[3];
    // Only descriptors inside what the drive sent are read.
    const uint32_t held = tocBytes(kTocAllocation);
    // Descriptors are 8 bytes each after a 4-byte header, so 8 * track is the address field of
    // that track. For track 2 the control is at byte 13, the start at 16 and the next descriptor's
    // address at 24; the 12 bytes tested below cover that next address.
    const auto offset = static_cast<uint32_t>(8 * track);
    if (track < 1 || offset + 12 > held) {
        return 0;
    }
    const auto start = static_cast<int32_t>(readBigEndian32(data + offset));
    selected_.start = start;
    // The next descriptor is the following track or the lead-out, so the difference is the length.
    selected_.length = static_cast<int32_t>(readBigEndian32(data + offset + 8)) - start;
    selected_.control = data[offset - 3] & 0x0F;
    selected_.mode = (selected_.control & 0x04) != 0 ? 3 : 0x0F;
    return 0;
}

int32_t Dev_JVC2010::FirstWriteAdress(int track, int, int32_t, int) {
    // While tracks are being written the disc's own table does not show them yet, so the address
    // kept by the driver is the answer.
    if (trackCounter_ != 0) {
        return keptNext_;
    }
    SelectTrack(track);
    if (status_ != 0) {
        // Sense key 8 means a blank disc, where writing starts at 0.
        return (senseBuffer()[2] & 0x0F) == 8 ? 0 : -1;
    }
    if (selected_.lastTrack == 0) {
        return 0;
    }
    if (readToc(0, 0, 0x80, kFullTocAllocation) != 0) {
        return -1;
    }
    const uint8_t* data = transferBuffer();
    const uint32_t held = tocBytes(kFullTocAllocation);
    for (uint32_t at = 4; at + 11 <= held; at += 11) {
        // In the full table each entry is 11 bytes, and byte 3 of the header is the last session.
        // Its B0h entry holds in bytes 4 to 6 the time at which the next session may start.
        if (data[at] == data[3] && data[at + 3] == 0xB0) {
            return bcdFrames(data + at + 4);
        }
    }
    return 0;
}

int Dev_JVC2010::GetLastSessionStart(int32_t& address) {
    address = 0;
    uint8_t cdb[10] = {0x43};
    cdb[8] = 0xFF;
    std::memset(transferBuffer(), 0, 12);
    if (ExecCommand(10, cdb, 12, scsiDataIn) != 0) {
        return 0;
    }
    const uint8_t last = transferBuffer()[3];
    if (readToc(0, 0, 0x80, kFullTocAllocation) != 0) {
        // The number is still returned when the full table cannot be read; the address then stays
        // 0.
        return last;
    }
    const uint8_t* data = transferBuffer();
    const uint32_t held = tocBytes(kFullTocAllocation);
    for (uint32_t at = 4; at + 11 <= held; at += 11) {
        if (data[at + 3] == intToBcd(last) && data[at] == last) {
            // The entry's start time counts from the lead-in end, so 00:02:00, or 150 frames, is
            // block 0.
            address = bcdFrames(data + at + 8) - 150;
            break;
        }
    }
    return last;
}

int32_t Dev_JVC2010::RemainingBlocks() {
    const int32_t address = FirstWriteAdress(0, 0, 0, 0);
    if (address == -1) {
        return 0;
    }
    uint8_t cdb[10] = {0x25};
    cdb[9] = 0x80;
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0) {
        return 0;
    }
    const auto capacity = static_cast<int32_t>(readBigEndian32(transferBuffer()));
    // A vendor capacity above a full disc is not a capacity.
    const int32_t free = capacity < 0         ? -address
                         : capacity <= 400000 ? capacity - address
                                              : -address;
    return std::max<int32_t>(0, free);
}

int32_t Dev_JVC2010::DefaultCapacity() {
    uint8_t cdb[10] = {0x25};
    cdb[9] = 0x80;
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0) {
        return 0;
    }
    // The answers with byte 9 at 80h and at 0 are added; if either call fails the result is 0.
    const uint32_t vendor = readBigEndian32(transferBuffer());
    cdb[9] = 0;
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0) {
        return 0;
    }
    return static_cast<int32_t>(vendor + readBigEndian32(transferBuffer()));
}

// ---- write configuration

int Dev_JVC2010::senseVendorPage(uint8_t allocation) {
    const uint8_t cdb[6] = {0x1A, 0, 0x3F, 0, allocation, 0};
    std::memset(transferBuffer(), 0, allocation);
    if (ExecCommand(6, cdb, allocation, scsiDataIn) != 0) {
        // A unit attention is passed over. On success the list stays in the transfer buffer, where
        // the GetConfig and SetConfig methods go on reading and editing it.
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return status_;
        }
        status_ = 0;
    }
    return 0;
}

// Density code for a block size; only 2048 also depends on the disc kind. An unknown size gives
// -1, which makes putDescriptor keep the density byte already in the list.
int Dev_JVC2010::densityOf(int blockSize, int discKind) const {
    switch (blockSize) {
        case 2048:
            return discKind == 2 ? 0x81 : 0x01;
        case 2324:
            return 0x82;
        case 2352:
            return 0x04;
        case 2336:
            return 0xC1;
        default:
            return -1;
    }
}

int Dev_JVC2020::densityOf(int blockSize, int discKind) const {
    return blockSize == 2336 ? 0x82 : Dev_JVC2010::densityOf(blockSize, discKind);
}

void Dev_JVC2010::readModeHeader(const uint8_t* data, WriteConfig& config) {
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 9));
    const uint8_t medium = data[1];
    setMediumFields(medium, config);
    // Bit 20h clear means full size here, the opposite of the test in Dev_IMS521.
    config.fullSizeDisc = (medium & 0x20) == 0;
}

namespace {

// Density and block length of the block descriptor.
void putDescriptor(uint8_t* list, int density, int blockSize) {
    if (density >= 0) {
        list[4] = static_cast<uint8_t>(density);
    }
    writeBigEndian24(list + 9, static_cast<uint32_t>(blockSize));
}

}  // namespace

int Dev_JVC2010::GetConfig(int, WriteConfig& config) {
    if (senseVendorPage(96) != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    readModeHeader(data, config);
    config.speedCode = data[94] <= 1 ? data[94] : 2;
    config.testWrite = data[82] & 0x01;
    config.vendorMode = data[87] == 2;
    config.pauseSeconds = pause_;
    return 0;
}

int Dev_JVC2010::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    // The sensed list is edited in place and sent back whole, so bytes not touched below return to
    // the drive as it reported them.
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    pause_ = config.pauseSeconds;
    uint8_t* list = transferBuffer();
    // The mode data length of the sense is not part of a select list and has to be 0.
    list[0] = 0;
    list[94] = speedOf(config.speedCode);
    putDescriptor(list, densityOf(config.blockSize, config.discKind), config.blockSize);
    list[5] = list[6] = list[7] = 0;
    // The two low bits change together and the rest are kept: 15h becomes 17h with test write on
    // and 14h with it off.
    list[82] = static_cast<uint8_t>((list[82] & ~0x03) | (config.testWrite ? 0x03 : 0));
    list[87] = config.vendorMode ? 2 : 0;
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 96, 0};
    return ExecCommand(6, cdb, 96, scsiDataOut);
}

int Dev_JVC2020::GetConfig(int reserved, WriteConfig& config) {
    if (Dev_JVC2010::GetConfig(reserved, config) != 0) {
        return status_;
    }
    const uint8_t code = transferBuffer()[94];
    // Speed bytes above 1 are reported as code 6, where the base class reports 2.
    config.speedCode = code <= 1 ? code : 6;
    return 0;
}

int Dev_JVC2020::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    pause_ = config.pauseSeconds;
    uint8_t* list = transferBuffer();
    const uint8_t sensedSpeed = list[94];
    list[0] = 0;
    putDescriptor(list, densityOf(config.blockSize, config.discKind), config.blockSize);
    const uint8_t test = config.testWrite ? 0x03 : 0;
    // These 9 bytes fill 12 to 20: page 21h, then the start of page 22h. Page 22h runs on to byte
    // 23, so its last three bytes keep what was sensed, and page 31h follows at 24 to end the
    // 28-byte list.
    const uint8_t tail[] = {0x21, 0x01, test, 0x22,
                            0x07, 0x00, 0x00, static_cast<uint8_t>(config.vendorMode ? 2 : 0),
                            0x00};
    std::memcpy(list + 12, tail, sizeof tail);
    const int16_t code = config.speedCode;
    const uint8_t speed = code == 0   ? 0
                          : code == 1 ? 1
                          : code == 2 ? (sensedSpeed == 2 ? 1 : 2)
                                      : 2;
    const uint8_t speedPage[] = {0x31, 0x02, speed, 0x00};
    std::memcpy(list + 24, speedPage, sizeof speedPage);
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 28, 0};
    return ExecCommand(6, cdb, 28, scsiDataOut);
}

int Dev_TEAC::GetConfig(int, WriteConfig& config) {
    // The same kind of list as the JVC's but 107 bytes long, with test write at byte 93 and speed
    // at 105.
    if (senseVendorPage(107) != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    readModeHeader(data, config);
    config.speedCode = data[105] <= 1 ? data[105] : 2;
    config.testWrite = data[93] & 0x01;
    config.vendorMode = 0;
    config.pauseSeconds = pause_;
    return 0;
}

int Dev_TEAC::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    pause_ = config.pauseSeconds;
    uint8_t* list = transferBuffer();
    list[0] = 0;
    putDescriptor(list, densityOf(config.blockSize, config.discKind), config.blockSize);
    // A 3-byte page 21h and a 4-byte page 31h after the 12 bytes of header and descriptor make the
    // 19 bytes sent.
    const uint8_t pages[] = {0x21, 0x01, static_cast<uint8_t>(config.testWrite ? 0x03 : 0),
                             0x31, 0x02, speedOf(config.speedCode),
                             0x00};
    std::memcpy(list + 12, pages, sizeof pages);
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 19, 0};
    return ExecCommand(6, cdb, 19, scsiDataOut);
}

int Dev_TEAC55S::GetConfig(int reserved, WriteConfig& config) {
    if (Dev_TEAC::GetConfig(reserved, config) != 0) {
        return status_;
    }
    // The base class does not report this mode; the list it sensed is still in the buffer.
    config.vendorMode = transferBuffer()[98] > 1;
    return 0;
}

int Dev_TEAC55S::SetConfig(const WriteConfig& config, int) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        return status_;
    }
    pause_ = config.pauseSeconds;
    const int density = densityOf(config.blockSize, config.discKind);
    // Taken before the first select, because each select clears the buffer. It stands in when
    // densityOf knows no code for the block size.
    const uint8_t sensedDensity = transferBuffer()[4];
    const auto select = [&](const uint8_t(&page)[3], uint8_t length) {
        uint8_t* list = transferBuffer();
        std::memset(list, 0, length);
        list[3] = 8;
        list[4] = sensedDensity;
        putDescriptor(list, density, config.blockSize);
        std::memcpy(list + 12, page, sizeof page);
        const uint8_t cdb[6] = {0x15, 0x10, 0, 0, length, 0};
        return ExecCommand(6, cdb, length, scsiDataOut);
    };
    const int16_t code = config.speedCode;
    const uint8_t speed = code == 0 || code == 1 ? static_cast<uint8_t>(code) : 0xFF;
    // One page goes in each select. The speed select's result is not returned; the caller gets
    // that of the test-write select.
    select({0x31, 0x02, speed}, 16);
    return select({0x21, 0x01, static_cast<uint8_t>(config.testWrite ? 0x01 : 0)}, 15);
}

// ---- writing

void Dev_JVC2010::putTocEntry(int slot, uint8_t q, uint8_t number, const Msf& time) {
    // toc_ starts with 3 header bytes, then holds 5 bytes for each entry, so slot 2 occupies bytes
    // 13 to 17. The number is stored as given: callers pass BCD track numbers or the codes A0h to
    // A2h, while the time is converted here.
    uint8_t* entry = toc_.data() + 3 + 5 * slot;
    entry[0] = q;
    entry[1] = number;
    entry[2] = intToBcd(time.m);
    entry[3] = intToBcd(time.s);
    entry[4] = intToBcd(time.f);
}

int Dev_JVC2010::writeBlocks(int32_t lba, int count, bool continued, int blockSize, bool logged) {
    const uint32_t bytes = static_cast<uint32_t>(count) * static_cast<uint32_t>(blockSize);
    if (logged) {
        traceMessage("Write_1( %li, %li, %s, %li )", static_cast<long>(lba),
                     static_cast<long>(count), continued ? "." : "last", static_cast<long>(bytes));
    }
    uint8_t cdb[10] = {0x2A};
    // Pregap addresses are negative and go out in two's complement: -150 is FFFFFF6Ah.
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    // 80h tells the drive that more data follows; 0 marks the final write of the run.
    cdb[9] = continued ? 0x80 : 0x00;
    return ExecCommandRetry(10, cdb, bytes, scsiDataOut);
}

int Dev_JVC2010::Write_1(int32_t lba, int count, bool last, int blockSize) {
    // A write also counts as the last when it ends exactly at limitEnd_: with limitEnd_ 1000, 10
    // blocks at 990 end the run even if the caller did not say so.
    return writeBlocks(lba, count, !last && lba + count != limitEnd_, blockSize, true);
}

int Dev_TEAC::Write_1(int32_t lba, int count, bool last, int blockSize) {
    return writeBlocks(lba, count, !last && lba + count != limitEnd_, blockSize, false);
}

int Dev_TEAC55S::WriteContinued(int32_t lba, int count, bool last, int blockSize) {
    return writeBlocks(lba, count, !last, blockSize, true);
}

int Dev_TEAC55S::Write_1(int32_t lba, int count, bool, int blockSize) {
    // The caller's last flag is ignored, so each write here is marked as continued; CloseTrack
    // sends the closing one.
    return WriteContinued(lba, count, false, blockSize);
}

int Dev_JVC2010::WriteTrack(int trackMode, int, int, int, int, int32_t blocks, int32_t lad, int,
                            int) {
    if (trackCounter_ >= kMaxTocTracks) {
        setErrorText("Too many tracks for the lead-in table of contents");
        status_ = -1;
        return status_;
    }
    ++trackCounter_;
    // Tracks already on the disc come first: with 3 there, the first track of this run is number
    // 4.
    const int number = tracksOnDisc() + trackCounter_;
    const bool audio = trackMode == 4;
    const uint8_t q = qByteOf(audio);
    // Three ranges describe the track: 150 pregap blocks with index 0, one block with index 1 and
    // P still set, then the rest with P cleared. Each SetSubcode has to follow its own SetLimits.
    SetLimits(lad - 150, 150);
    if (!SetSubcode(1, q, number, 0)) {
        return status_;
    }
    SetLimits(lad, 1);
    if (!SetSubcode(1, q, number, 1)) {
        return status_;
    }
    SetLimits(lad + 1, blocks + 1);
    if (!SetSubcode(0, q, number, 1)) {
        return status_;
    }
    // For a track at 0 with 1000 blocks this is 1002, the end of the last range, while limitEnd_
    // is 1000. Adding 150 after the pregap is written gives 1152, which CloseTrack makes the next
    // address.
    afterTrack_ = lad + blocks + 2;
    limitEnd_ = lad + blocks;
    putTocEntry(trackCounter_ - 1, q, intToBcd(number), AddressToMsf(lad));
    // Has to come after the SetSubcode calls, which leave their bytes in the same buffer.
    std::memset(transferBuffer(), 0, kPregapZeros);
    // A data track's first 5 pregap blocks are left to the drive.
    for (int i = audio ? 0 : 1; i < 30; ++i) {
        if (Write_1(lad - 150 + 5 * i, 5, false, audio ? 2352 : 2048) != 0) {
            return status_;
        }
    }
    afterTrack_ += 150;
    return 0;
}

void Dev_TEAC55S::vendorEc() {
    // Sent before a track and before disc at once: byte 1 set to 1, then back to 0. Neither result
    // is examined.
    uint8_t cdb[12] = {0xEC, 0x01};
    ExecCommand(12, cdb, 0, scsiDataOut);
    cdb[1] = 0x00;
    ExecCommand(12, cdb, 0, scsiDataOut);
}

int Dev_TEAC55S::WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5,
                            int32_t blocks, int32_t start, int continueFlag, int multiSession) {
    vendorEc();
    return Dev_JVC2010::WriteTrack(trackMode, dataType, xaFlag, value4, value5, blocks, start,
                                   continueFlag, multiSession);
}

int Dev_JVC2010::CloseTrack(int, int, int, int32_t, int, int) {
    sleepSeconds(kCloseTrackSeconds);
    if (vendorNoData(0xE1) == 0) {
        // The next address moves on only once the drive has accepted the close command; after a
        // failure the old one stays valid.
        keptNext_ = afterTrack_;
    }
    return status_;
}

int Dev_TEAC::CloseTrack(int, int, int, int32_t, int, int) {
    if (vendorNoData(0xE1) != 0) {
        return status_;
    }
    vendorNoData(0xE4, 0x80);
    WriteConfig config;
    // The result of E4h is not looked at; this sense decides instead whether the track counts as
    // closed and the next address moves.
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    keptNext_ = afterTrack_;
    return 0;
}

int Dev_TEAC55S::CloseTrack(int, int, int, int32_t nextAddress, int, int) {
    std::memset(transferBuffer(), 0, 2 * 2352);
    // Two zero blocks carry the end mark that Write_1 never sends on this drive. WriteTrack's
    // limits run 2 blocks past the track's data.
    WriteContinued(nextAddress, 2, true, 2352);
    if (vendorNoData(0xE1) == 0) {
        keptNext_ = afterTrack_;
    }
    return status_;
}

// Sends the header and the given number of entries: 12 tracks with A0h, A1h and A2h are 15
// entries, or 78 bytes. The opcode is that of SetSubcode, told apart by the length.
int Dev_JVC2010::sendLeadInToc(int entries) {
    const auto bytes = static_cast<uint32_t>(5 * entries + 3);
    std::memcpy(transferBuffer(), toc_.data(), bytes);
    uint8_t cdb[10] = {0xC2};
    writeBigEndian16(cdb + 7, bytes);
    return ExecCommand(10, cdb, bytes, scsiDataOut);
}

int Dev_JVC2010::Fixation(int wait, int, int keepOpen, int track) {
    const int n = trackCounter_;
    // Read before the new entries are stored: with no track counted, entry A0h lands in slot 0 and
    // would overwrite them. The max keeps the index from going below the first slot in that case.
    const uint8_t firstQ = toc_[3], firstNumber = toc_[4];
    const uint8_t lastQ = toc_[3 + 5 * std::max(0, n - 1)];
    toc_[0] = toc_[1] = toc_[2] = 0;
    putTocEntry(n, lastQ, 0xA0, Msf{});
    // In entries A0h and A1h the minute byte holds the first and the last track number instead of
    // a time.
    toc_[3 + 5 * n + 2] = firstNumber;
    putTocEntry(n + 1, lastQ, 0xA1, Msf{});
    toc_[3 + 5 * (n + 1) + 2] = static_cast<uint8_t>(track);
    // keptNext_ already contains the 150 frames added by WriteTrack or EndDAO, so it is converted
    // as plain frames, unlike the block addresses given to AddressToMsf.
    putTocEntry(n + 2, firstQ, 0xA2, FramesToMsf(keptNext_));
    // Cleared before the drive is asked, so that after this call FirstWriteAdress reads the disc
    // again whatever the outcome.
    trackCounter_ = 0;
    keptNext_ = 0;
    sendLeadInToc(n + 3);
    if (vendorNoData(0xE3, keepOpen == 0 ? 0x80 : 0x00) != 0) {
        // A failed status with sense key and additional code both 0 is not taken as an error.
        if ((senseBuffer()[2] & 0x0F) != 0 || senseBuffer()[12] != 0) {
            return status_;
        }
        status_ = 0;
    }
    if (wait == 1) {
        waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc");
    }
    return status_;
}

bool Dev_JVC2010::PrepareDAO(DiscLayout& layout, bool) {
    const int count = layout.trackCount();
    if (count == 0) {
        return false;
    }
    // Makes FirstWriteAdress answer from keptNext_ and tells Fixation how many entries toc_ holds.
    trackCounter_ = static_cast<uint16_t>(count);
    uint8_t probe[12] = {0xE6, 0, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0x05, 0x22, 0xD8};
    // The answer and status of this command are not used; a drive that rejects it goes on.
    ExecCommand(12, probe, 4, scsiDataIn);
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    config.blockSize = 2352;
    config.vendorMode = 1;
    if (SetConfig(config, 0) != 0) {
        return false;
    }
    toc_.fill(0);
    vendorNoData(0xE4, 0x80);
    if (!placeTracks(layout, true)) {
        return false;
    }
    const uint8_t blockSelect[6] = {0x15, 0x00, 0, 0, 12, 0};
    // A bare 12-byte header and descriptor, without pages, sets raw 2352-byte blocks. It is sent
    // before the pregap and again before the host's data, and it overwrites the transfer buffer
    // each time.
    const auto selectRaw = [&] {
        uint8_t* list = transferBuffer();
        std::memset(list, 0, 12);
        list[1] = 0x83;
        list[3] = 0x08;
        list[4] = 0x04;
        writeBigEndian24(list + 9, 2352);
        ExecCommand(6, blockSelect, 12, scsiDataOut);
    };
    selectRaw();
    if (!writeFirstPregap()) {
        return false;
    }
    selectRaw();
    return true;
}

// Describes the whole disc to the drive: one index 1 range for each track, a pregap range where
// there is one, then the lead-in table. A first track always gets the 150 blocks from -150; a
// later one at 20000 with pregap 150 gets 19850 to 19999. Without a pregap a later track has no
// index 0 range.
bool Dev_JVC2010::placeTracks(DiscLayout& layout, bool leadOutLimits) {
    const int count = layout.trackCount();
    int32_t end = 0;
    uint8_t q = 0;
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        number = track.number;
        q = qByteOf(track.isAudio());
        const int32_t s = MsfToFrames(track.start);
        const int32_t l = MsfToFrames(track.length);
        const int32_t p = MsfToFrames(track.pregap);
        if (i == 0) {
            SetLimits(-150, 150);
        } else if (p > 0) {
            SetLimits(s - p, p);
        }
        if ((i == 0 || p > 0) && !SetSubcode(1, q, number, 0)) {
            return false;
        }
        SetLimits(s, l);
        if (!SetSubcode(0, q, number, 1)) {
            return false;
        }
        putTocEntry(i, q, intToBcd(number), AddressToMsf(s));
        end = s + l;
    }
    // Lets Write_1 recognise the disc's final data block by its address.
    limitEnd_ = end;
    if (leadOutLimits) {
        // Room for the run-out: EndDAO writes 150 blocks from this end, within the 160 described
        // here.
        SetLimits(end, 160);
        if (!SetSubcode(1, q, number, 1)) {
            return false;
        }
        keptNext_ = end;
    }
    putTocEntry(count, q, 0xA0, Msf{});
    // First track 1 and last track count are assumed, so the layout's tracks must be numbered from
    // 1 without gaps.
    toc_[3 + 5 * count + 2] = intToBcd(1);
    putTocEntry(count + 1, q, 0xA1, Msf{});
    toc_[3 + 5 * (count + 1) + 2] = intToBcd(count);
    putTocEntry(count + 2, q, 0xA2, AddressToMsf(end));
    return sendLeadInToc(count + 3) == 0;
}

bool Dev_JVC2010::writeFirstPregap() {
    std::memset(transferBuffer(), 0, kPregapZeros);
    // 15 writes of 10 blocks cover -150 to -1, and the buffer of 23520 zero bytes serves each of
    // them.
    for (int k = 0; k < 15; ++k) {
        if (Write_1(-150 + 10 * k, 10, false, 2352) != 0) {
            return false;
        }
    }
    return true;
}

bool Dev_JVC2010::EndDAO(DiscLayout& layout) {
    // Relies on PrepareDAO having refused an empty layout, since the last track is taken without a
    // test.
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    // The layout holds block addresses: the run-out follows the last block.
    const int32_t runOut = MsfToFrames(last.start) + MsfToFrames(last.length);
    std::memset(transferBuffer(), 0, 5 * 2352);
    // 30 writes of 5 zero blocks make 150; only the final one carries the end mark.
    for (int k = 0; k < 30; ++k) {
        Write_1(runOut + 5 * k, 5, k == 29, 2352);
    }
    auto& clock = AspiManager::instance().clock();
    // The drive has to finish writing before the track is closed.
    while (TestUnitReady() != 0) {
        clock.sleepFor(std::chrono::seconds(5));
    }
    CloseTrack(0, 0, 0, 0, 0, 0);
    // Set after CloseTrack, which replaces keptNext_ with the afterTrack_ of track writing, a
    // value that disc at once does not maintain.
    keptNext_ = runOut + 150;
    return true;
}

bool Dev_TEAC55S::PrepareDAO(DiscLayout& layout, bool) {
    const int count = layout.trackCount();
    if (count == 0) {
        return false;
    }
    trackCounter_ = static_cast<uint16_t>(count);
    vendorEc();
    uint8_t probe[12] = {0xE6, 0, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0x05, 0x22, 0xD8};
    ExecCommand(12, probe, 4, scsiDataIn);
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    config.blockSize = 2352;
    if (SetConfig(config, 0) != 0) {
        return false;
    }
    const uint8_t sense[6] = {0x1A, 0, 0x22, 0, 21, 0};
    std::memset(transferBuffer(), 0, 21);
    ExecCommand(6, sense, 21, scsiDataIn);
    uint8_t* list = transferBuffer();
    list[0] = 0;
    list[1] = 0x82;
    list[3] = 8;
    list[4] = 0x04;
    list[5] = list[6] = list[7] = 0;
    writeBigEndian24(list + 9, 2352);
    // Byte 16 is the fifth byte of page 22h, which starts at 12. It is the same page byte that the
    // JVC2020 sets to 2 for vendorMode.
    list[16] = 0x02;
    const uint8_t select[6] = {0x15, 0x10, 0, 0, 21, 0};
    ExecCommand(6, select, 21, scsiDataOut);
    toc_.fill(0);
    vendorNoData(0xE4, 0x80);
    // No lead-out range is set, as this drive's EndDAO only flushes the cache and writes no
    // run-out. The pregap goes out only if the drive took the lead-in table.
    return placeTracks(layout, false) && writeFirstPregap();
}

bool Dev_TEAC55S::EndDAO(DiscLayout&) {
    const uint8_t cdb[10] = {0x35};
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

bool Dev_TEAC::SendVendorSequence() {
    std::memcpy(transferBuffer(), kVendorSequence, sizeof kVendorSequence);
    const uint8_t cdb[12] = {0xED};
    // The command block itself holds no length; the three bytes are given only as the transfer
    // size.
    return ExecCommand(12, cdb, sizeof kVendorSequence, scsiDataOut) == 0;
}
