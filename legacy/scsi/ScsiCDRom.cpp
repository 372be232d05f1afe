/*
 * Reads CD tracks like files over SCSI and fits the mode, speed, volume and audio commands to what
 * a drive accepts. selectTrack has to succeed before seek or the read calls, since these work from
 * the position, start, length and block size it stores; close clears them. Commands exchange data
 * through one transfer buffer, so a pointer into it has to be used or its bytes copied before the
 * next command. Audio reads go by audioCommand_, which DetectCDDA finds by trial and
 * SaveDriveSettings writes to the profile with the other settings.
 */
#include "legacy/scsi/ScsiCDRom.h"

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ProfileFile.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// The mode sense answer the pages are looked for in.
constexpr uint32_t kModeSenseBytes = 255;
// Mode pages are searched below this offset.
constexpr uint32_t kModePageLimit = 500;

}  // namespace

ScsiCDRom::ScsiCDRom(ScsiManager& manager) : ScsiCdDevice(manager) {}

// The fields change only after the TOC entry was read, so a failed call leaves the earlier
// selection in place. A positive block size is required here because seek and blocksAvailable
// divide by it.
bool ScsiCDRom::selectTrack(int track, int blockSize) {
    int32_t start = 0, length = 0;
    bool audio = false, data = false;
    if (blockSize <= 0 || ReadTocEntry(track, start, length, audio, data) == 0) {
        return false;
    }
    track_ = static_cast<int16_t>(track);
    trackStart_ = start;
    position_ = start;
    trackLength_ = length;
    blockSize_ = blockSize;
    return true;
}

bool ScsiCDRom::close() {
    track_ = 0;
    position_ = trackStart_ = blockSize_ = trackLength_ = 0;
    return true;
}

bool ScsiCDRom::rewind() {
    position_ = trackStart_;
    return isOpen();
}

bool ScsiCDRom::seekToEnd() {
    if (!isOpen()) {
        return false;
    }
    int32_t start = 0, length = 0;
    bool audio = false, data = false;
    if (ReadTocEntry(track_, start, length, audio, data) == 0) {
        return false;
    }
    position_ = start + length + 1;
    return true;
}

// Offsets have to be whole blocks, negative ones included, and a target on the end of the track is
// allowed although a read there fails. The sum is kept in 64 bits so the range check sees it
// before it is narrowed.
bool ScsiCDRom::seek(int64_t offset, int origin) {
    if (!isOpen() || offset % blockSize_ != 0) {
        return false;
    }
    const int64_t blocks = offset / blockSize_;
    int64_t target = 0;
    switch (origin) {
        case 0:
            target = trackStart_ + blocks;
            break;
        case 1:
            target = position_ + blocks;
            break;
        case 2:
            // The offset counts back from the end: with start 1000, length 500 and 2048-byte
            // blocks, 4096 gives 1000 + 500 - 2 = 1498.
            target = int64_t{trackStart_} + trackLength_ - blocks;
            break;
        default:
            return false;
    }
    if (target < trackStart_ || target > int64_t{trackStart_} + trackLength_) {
        return false;
    }
    position_ = static_cast<int32_t>(target);
    return true;
}

int64_t ScsiCDRom::tell() {
    return int64_t{position_ - trackStart_} * blockSize_;
}

uint32_t ScsiCDRom::fileSize() {
    return static_cast<uint32_t>(int64_t{trackLength_} * blockSize_);
}

bool ScsiCDRom::Inquiry() {
    if (!ScsiBaseDevice::Inquiry()) {
        return false;
    }
    // 2 marks a drive with no audio read command; SaveDriveSettings turns it back to 1 once a
    // command is set.
    if (audioCommand_ == 0) {
        settings_.audioProblems = 2;
    }
    return true;
}

int32_t ScsiCDRom::DefaultCapacity() {
    // The blocks the disc holds, from READ CAPACITY (its last block + 1).
    const uint8_t cdb[10] = {0x25};
    if (ExecCommand(10, cdb, 8, scsiDataIn) != 0 || transferLength() < 8) {
        return 0;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer()) + 1);
}

uint8_t* ScsiCDRom::GetModePage(uint8_t page) {
    const uint8_t cdb[6] = {0x1A, 0, 0x3F, 0, kModeSenseBytes, 0};
    std::memset(transferBuffer(), 0, kModeSenseBytes);
    // Sense key 6 (unit attention) is let through. The buffer was zeroed first, so if nothing
    // arrived data[0] is 0, end is 1 and the search finds no page.
    if (ExecCommand(6, cdb, kModeSenseBytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) != 6) {
        return nullptr;
    }
    uint8_t* data = transferBuffer();
    // Only bytes the drive sent count, however long its pages claim to be.
    const uint32_t end =
        std::min<uint32_t>({kModeSenseBytes, static_cast<uint32_t>(data[0]) + 1, kModePageLimit});
    // Pages are looked for from offset 8 and then from 12, which is where they start after a
    // 4-byte header and one 8-byte block descriptor. Each step adds the page's length byte plus 2:
    // a page at 12 with length 20 leads to 34. A zero page code ends a pass.
    for (const uint32_t first : {8u, 12u}) {
        for (uint32_t at = first; at + 1 < end && data[at] != 0; at += data[at + 1] + 2u) {
            if ((data[at] & 0x3F) == page) {
                return at + 2u + data[at + 1] <= end ? data + at : nullptr;
            }
        }
    }
    return nullptr;
}

bool ScsiCDRom::GetBlockMode(int& blockSize, int& headerSize, int& discKind) {
    uint8_t cdb[6] = {0x1A, 0, 0, 0, 20, 0};
    std::memset(transferBuffer(), 0, kModeSenseBytes);
    if (ExecCommand(6, cdb, kModeSenseBytes, scsiDataIn) != 0) {
        // If the drive refuses the request for page 0, page 1 is asked for; only the header and
        // block descriptor are used, so either will do.
        cdb[2] = 0x01;
        if (ExecCommand(6, cdb, kModeSenseBytes, scsiDataIn) != 0) {
            return false;
        }
    }
    const uint8_t* data = transferBuffer();
    blockSize = static_cast<int>(readBigEndian24(data + 9));
    headerSize = (data[1] & 0x20) != 0 ? 8 : 12;
    static constexpr int kKinds[4] = {0, 1, 3, 4};
    discKind = kKinds[data[1] & 0x03];
    return true;
}

bool ScsiCDRom::SetBlockSize(int bytes) {
    int current = 0, header = 0, kind = 0;
    if (!GetBlockMode(current, header, kind)) {
        return false;
    }
    if (settings_.useDensity == 0 && selectBlockLength(0, static_cast<uint32_t>(bytes), 0) == 0) {
        return true;
    }
    return selectBlockLength(densityOfBlockSize(bytes, isToshiba()), static_cast<uint32_t>(bytes),
                             0) == 0;
}

bool ScsiCDRom::tryVendorSpeedPage(uint8_t page, int code) {
    uint8_t* sensed = GetModePage(page);
    if (sensed == nullptr) {
        return false;
    }
    uint8_t pageBytes[16] = {};
    const int pageLength = sensed[1];
    // The page and the descriptor are copied out first, since the list to send is built in the
    // same transfer buffer that sensed points into. A page longer than 16 bytes is cut.
    std::memcpy(pageBytes, sensed, std::min<size_t>(sizeof pageBytes, pageLength + 2u));
    uint8_t* list = transferBuffer();
    uint8_t descriptor[8];
    std::memcpy(descriptor, list + 4, 8);
    std::memset(list, 0, 32);
    list[3] = 8;
    std::memcpy(list + 4, descriptor, 8);
    uint8_t* out = list + 12;
    std::memcpy(out, pageBytes, sizeof pageBytes);
    uint8_t listLength = 0;
    if (page == 0x20) {
        // One-byte pages use their own scale: code 1 writes 0 and codes other than 1 and 2 write
        // 1, where longer pages get 1 and 4. The list is 12 bytes of header and descriptor, 2 of
        // page head and the data, so 16 for two data bytes and 15 for one.
        out[2] = code == 1 ? (pageLength == 1 ? 0 : 1) : code == 2 ? 2 : (pageLength == 1 ? 1 : 4);
        listLength = pageLength == 2 ? 16 : 15;
    } else if (page == 0x23) {
        out[2] = out[4] = static_cast<uint8_t>(code == 1 ? 1 : code == 2 ? 2 : 4);
        listLength = 20;
    } else {
        if (code == 1) {
            out[3] = 4;
        } else {
            out[2] = static_cast<uint8_t>(code == 2 ? 5 : 6);
        }
        list[3] = 4;
        listLength = 16;
    }
    // The top bits belong to the sensed page only; MODE SELECT expects the bare page code.
    out[0] &= 0x3F;
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, listLength, 0};
    return ExecCommand(6, cdb, listLength, scsiDataOut) == 0;
}

bool ScsiCDRom::SetSpeed(int code) {
    if (code == -1 || code == 0) {
        return true;
    }
    if (ScsiCdDevice::SetSpeed(code)) {
        return true;
    }
    for (const uint8_t page : {0x20, 0x23, 0x31}) {
        if (tryVendorSpeedPage(page, code)) {
            return true;
        }
    }
    return false;
}

bool ScsiCDRom::SetVolume(uint8_t level) {
    uint8_t* list = transferBuffer();
    std::memset(list, 0, 20);
    // No block descriptor is sent, so the audio control page follows the 4-byte header: 4 + 2 + 14
    // gives the 20 bytes. Bytes 12 and 14 pick the output channels, 13 and 15 their level.
    list[4] = 0x0E;
    list[5] = 0x0E;
    list[6] = 0x04;
    list[12] = 0x01;
    list[13] = level;
    list[14] = 0x02;
    list[15] = level;
    const uint8_t cdb[6] = {0x15, 0x10, 0, 0, 20, 0};
    return ExecCommand(6, cdb, 20, scsiDataOut) == 0;
}

bool ScsiCDRom::PauseAudio() {
    const uint8_t cdb[10] = {0x4B};
    return ExecCommand(10, cdb, 0, scsiNoData) == 0;
}

bool ScsiCDRom::ReadCDDA(int32_t lba, int count) {
    const uint32_t bytes = static_cast<uint32_t>(count) * 2352;
    const uint8_t opcode = audioCommand_;
    if (opcode == 0) {
        return false;
    }
    if (opcode == 0x28) {
        uint8_t cdb[10] = {0x28};
        writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
        writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
        if (ExecCommand(10, cdb, bytes, scsiDataIn) != 0) {
            traceMessage("ScsiCDRom :: ReadCDDA( %ld, %ld)\n", static_cast<long>(lba),
                         static_cast<long>(count));
            // Sense key 1 (recovered error) still delivered the data, so it counts as success and
            // the status is cleared.
            if ((senseBuffer()[2] & 0x0F) != 1) {
                return false;
            }
            traceMessage("ScsiCDRom :: ReadCDDA; retval set to '0'\n");
            status_ = 0;
        }
        if (swapsSamples()) {
            swapSampleBytes(transferBuffer(), bytes);
        }
        return true;
    }
    uint8_t cdb[12] = {opcode};
    int length = 12;
    switch (opcode) {
        case 0x08:
            length = 6;
            writeBigEndian24(cdb + 1, static_cast<uint32_t>(lba));
            cdb[4] = static_cast<uint8_t>(count);
            break;
        case 0xBE:
            cdb[1] = 0x04;
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
            cdb[9] = 0xF0;
            break;
        case 0xD4:
            if (count > kMaxD4Blocks) {
                setErrorText("Read CDDA: at most 255 blocks a command");
                status_ = -1;
                return false;
            }
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            cdb[9] = static_cast<uint8_t>(count);
            break;
        case 0xD8:
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
            break;
        default:
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            break;
    }
    if (ExecCommand(length, cdb, bytes, scsiDataIn) != 0) {
        const uint8_t key = senseBuffer()[2] & 0x0F;
        // Keys 0, 1 and 3 and an address out of range (0x21) are accepted with the status cleared:
        // key 5 with code 0x21 returns true, key 5 with 0x24 false.
        if (key > 1 && key != 3 && senseBuffer()[12] != 0x21) {
            return false;
        }
        status_ = 0;
    }
    return true;
}

int ScsiCDRom::ReadAudio(int32_t lba, int count) {
    return ReadCDDA(lba, count) ? 0 : -1;
}

bool ScsiCDRom::SaveDriveSettings() {
    if (audioCommand_ == 0) {
        settings_.audioProblems = 2;
    } else if (settings_.audioProblems == 2) {
        settings_.audioProblems = 1;
    }
    const std::string section = modelStringOf(inquiry_.data());
    ProfileFile profile;
    profile.buildPath("MSG\\CDROM.MSG");
    const auto put = [&](const char* key, long value) {
        ProfileEntry(profile, section.c_str(), key).writeLong(value);
    };
    ProfileEntry(profile, section.c_str(), "TYPE").writeString("SCSI");
    put("TOCPARM", settings_.tocParm);
    put("TOCBCD", settings_.tocBcd);
    put("CDDA", audioCommand_);
    put("SUBCHANNEL", settings_.subchannel);
    put("USEDENSITY", settings_.useDensity);
    put("TOGGLE", swapSamples_);
    put("SPEED", settings_.speed);
    put("CORRECTION", settings_.correction);
    put("AUDIOPROBLEMS", settings_.audioProblems);
    put("TOCPOS1", settings_.tocPos1);
    put("TOCVALUE1", settings_.tocValue1);
    put("TOCPOS2", settings_.tocPos2);
    put("TOCVALUE2", settings_.tocValue2);
    return true;
}

bool ScsiCDRom::DetectCDDA(int track) {
    int32_t start = 0, length = 0;
    bool audio = false, data = false;
    if (ReadTocEntry(track, start, length, audio, data) == 0) {
        return false;
    }
    if (!audio) {
        setErrorText("no audio track");
        return false;
    }
    // ReadCDDA picks its command from audioCommand_, so each candidate is stored before its
    // one-block trial and the one that works stays set. The block size is set again before each
    // attempt.
    for (const uint8_t opcode : {0x40, 0x08, 0x28, 0xD4, 0xD8, 0xD4, 0x28}) {
        if (!SetBlockSize(2352)) {
            return false;
        }
        audioCommand_ = opcode;
        if (ReadCDDA(start, 1)) {
            std::string vendor = modelStringOf(inquiry_.data()).substr(0, 8);
            std::erase(vendor, ' ');
            ProfileFile profile;
            profile.buildPath("MSG\\CDROM.MSG");
            ProfileEntry(profile, vendor.c_str(), "CDDA").writeLong(opcode);
            return true;
        }
    }
    return false;
}

int ScsiCDRom::blocksAvailable(int32_t bytes, uint8_t* zeroed) {
    if (!isOpen() || bytes <= 0 || bytes % blockSize_ != 0) {
        return -1;
    }
    const int32_t wanted = bytes / blockSize_;
    const int32_t remaining = trackStart_ + trackLength_ - position_;
    if (remaining <= 0) {
        return -1;
    }
    // A request past the end is cut, and the buffer is zeroed so the rest reads as zeros. With
    // start 1000, length 10 and position 1008, a request for five blocks finds 2 remaining and
    // returns 2.
    if (wanted > remaining) {
        std::memset(zeroed, 0, static_cast<size_t>(bytes));
        return remaining;
    }
    return wanted;
}

void ScsiCDRom::reportPosition() {
    if (progress_ && trackLength_ > 0) {
        progress_(static_cast<int>(int64_t{position_ - trackStart_} * 100 / trackLength_));
    }
}

bool ScsiCDRom::readData(void* buffer, int32_t bytes) {
    if (bytes > static_cast<int32_t>(kTransferBufferSize)) {
        return false;
    }
    const int n = blocksAvailable(bytes, static_cast<uint8_t*>(buffer));
    if (n < 0 || ReadBlocks(position_, n, blockSize_) != 0) {
        return false;
    }
    std::memcpy(buffer, transferBuffer(), static_cast<size_t>(n) * static_cast<size_t>(blockSize_));
    // The position moves by the whole request even when blocks were cut, so the next read finds
    // nothing remaining and fails.
    position_ += bytes / blockSize_;
    reportPosition();
    return true;
}

uint8_t* ScsiCDRom::readNextBlocks(int32_t bytes) {
    if (bytes > static_cast<int32_t>(kTransferBufferSize)) {
        return nullptr;
    }
    const int n = blocksAvailable(bytes, transferBuffer());
    if (n < 0) {
        return nullptr;
    }
    // Set before ReadBlocks so that this read is the one started without waiting; the position
    // moves on before the data is there.
    SetNoWait();
    if (ReadBlocks(position_, n, blockSize_) != 0) {
        return nullptr;
    }
    position_ += bytes / blockSize_;
    reportPosition();
    return transferBuffer();
}
