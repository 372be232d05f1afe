/*
 * Builds the command blocks for a CD drive, runs them and decodes the answers. The commands share
 * one transfer buffer, so an answer has to be used before the next command overwrites it. For the
 * table of contents, readToc fills the buffer and tocBytes bounds what may be read from it;
 * ReadDiscLayout builds on both, with one ReadTocEntry per track. Block reads expect the block
 * size to be set beforehand, and status_ keeps the outcome, 0 for success.
 */
#include "legacy/scsi/ScsiCdDevice.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"

namespace {

constexpr uint32_t kOneSpeed[] = {1, 0};

}  // namespace

uint8_t densityOfBlockSize(int bytes, bool toshiba) {
    switch (bytes) {
        case 2352:
            return toshiba ? 0x82 : 0x04;
        case 2048:
            return toshiba ? 0x83 : 0x01;
        case 2336:
            return toshiba ? 0x83 : 0xC1;
        case 2324:
            return 0x82;
        default:
            return 0;
    }
}

ScsiCdDevice::ScsiCdDevice(ScsiManager& manager) : ScsiBaseDevice(manager) {}

const uint32_t* ScsiCdDevice::WriteSpeedList() {
    return kOneSpeed;
}

bool ScsiCdDevice::SetSpeed(int factor) {
    if (factor == -1) {
        return true;
    }
    uint8_t cdb[12] = {0xBB};
    // Factor 4 gives 708, sent as 02 C4 in both the read and the write field. The largest factor
    // whose product fits 16 bits is 370.
    const uint32_t speed = factor == 99 ? 0xFFFF : static_cast<uint32_t>(factor) * 177;
    writeBigEndian16(cdb + 2, speed);
    writeBigEndian16(cdb + 4, speed);
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

bool ScsiCdDevice::isToshiba() const {
    return std::memcmp(inquiryData() + 8, "TOSHIBA", 7) == 0;
}

int ScsiCdDevice::selectBlockLength(uint8_t density, uint32_t bytes, uint8_t byte1) {
    uint8_t* list = transferBuffer();
    // The buffer may still hold an earlier answer, so it is cleared first. The list is a 4-byte
    // header, whose last byte announces 8 descriptor bytes, and the descriptor with the block
    // length in its last three bytes.
    std::memset(list, 0, 12);
    list[3] = 8;
    list[4] = density;
    writeBigEndian24(list + 9, bytes);
    const uint8_t cdb[6] = {0x15, byte1, 0, 0, 12, 0};
    return ExecCommand(6, cdb, 12, scsiDataOut);
}

// Tries density 0 first and the code for the size only when that fails. The setting stays in the
// drive, so later reads must ask for the same size.
bool ScsiCdDevice::SetBlockSize(int bytes) {
    if (selectBlockLength(0, static_cast<uint32_t>(bytes)) == 0) {
        return true;
    }
    return selectBlockLength(densityOfBlockSize(bytes, isToshiba()),
                             static_cast<uint32_t>(bytes)) == 0;
}

int ScsiCdDevice::readToc(uint8_t format, uint8_t start, uint8_t control, uint32_t allocation) {
    // Clearing makes bytes that a short answer leaves out read as 0; GetLastTrack and
    // ReadSessionCount look at fixed bytes without tocBytes and depend on this.
    std::memset(transferBuffer(), 0, allocation);
    uint8_t cdb[10] = {0x43, 0, format, 0, 0, 0, start};
    writeBigEndian16(cdb + 7, allocation);
    cdb[9] = control;
    return ExecCommand(10, cdb, allocation, scsiDataIn);
}

uint32_t ScsiCdDevice::tocBytes(uint32_t allocation) const {
    // The length field does not count its own two bytes: 18 there means 20 in all, a 4-byte header
    // and two 8-byte descriptors.
    const uint32_t told = readBigEndian16(transferBuffer()) + 2;
    return std::min({told, allocation, transferLength()});
}

int ScsiCdDevice::GetLastTrack() {
    if (readToc(0, 0, 0, kTocAllocation) != 0) {
        return 0;
    }
    return transferBuffer()[3];
}

// Byte 6 is where the first track of the last session stands. When it is 0, that session is left
// out: byte 3 at 3 then gives 2. If the drive refuses the request, a disc with tracks counts as
// one session.
int ScsiCdDevice::ReadSessionCount() {
    if (readToc(0, 0, 0x40, 255) != 0) {
        return GetLastTrack() > 0 ? 1 : 0;
    }
    const uint8_t* answer = transferBuffer();
    if (answer[3] == 0) {
        return answer[2];
    }
    return answer[6] == 0 ? answer[3] - 1 : answer[3];
}

int ScsiCdDevice::ReadTocEntry(int track, int32_t& start, int32_t& length, bool& audio,
                               bool& data) {
    if (readToc(0, 0, 0, kTocAllocation) != 0) {
        return 0;
    }
    const uint8_t* answer = transferBuffer();
    const uint32_t end = tocBytes(kTocAllocation);
    // The length is the distance to the next descriptor's address, so both descriptors, 16 bytes,
    // must lie within the answer. For the last track the next one is the lead-out's. Addresses 0
    // and 15000 give 15000.
    for (uint32_t at = 4; at + 16 <= end; at += 8) {
        if (answer[at + 2] != track) {
            continue;
        }
        start = static_cast<int32_t>(readBigEndian32(answer + at + 4));
        length = static_cast<int32_t>(readBigEndian32(answer + at + 12)) - start;
        const bool isData = (answer[at + 1] & 0x04) != 0;
        audio = !isData;
        // data is set here but not cleared, so the caller must initialise it.
        if (isData) {
            data = true;
        }
        return 1;
    }
    return 0;
}

bool ScsiCdDevice::ReadVolumeLabel(int32_t start, bool& bridge, char* label, int size) {
    int blockSize = 2048;
    SetBlockSize(2048);
    // This read only probes which block size works; the loop reads the same block again in that
    // size. The size stays set when the method returns.
    if (ReadBlocks(start + 16, 1, 2048) != 0) {
        SetBlockSize(2336);
        blockSize = 2336;
        if (ReadBlocks(start + 16, 1, 2336) != 0) {
            return false;
        }
    }
    for (int i = 0; i < 40; ++i) {
        if (ReadBlocks(start + 16 + i, 1, blockSize) != 0) {
            return false;
        }
        const uint8_t* block = transferBuffer();
        if (block[0] != 1 && block[0] != 0x10) {
            continue;
        }
        if (std::memcmp(block + 8, "CD-RTOS CD-BRIDGE", 17) == 0) {
            bridge = true;
        }
        if (label != nullptr && size > 0) {
            const int n = std::min(size, 32) - 1;
            std::memcpy(label, block + 40, static_cast<size_t>(n));
            label[n] = 0;
        }
        return true;
    }
    return false;
}

bool ScsiCdDevice::ReadDiscLayout(DiscLayout& layout, const ProgressCallback& progress) {
    // Drops a cancel requested before the start. A cancel during the loop, or a missing entry,
    // leaves the tracks stored so far in the layout.
    setCancel(false);
    layout.setTrackCount(0);
    layout.setSessionCount(static_cast<uint16_t>(ReadSessionCount()));
    const int last = std::min(GetLastTrack(), DiscLayout::kMaxTracks);
    for (int k = 1; k <= last; ++k) {
        if (isCancelled()) {
            return false;
        }
        int32_t start = 0, length = 0;
        bool audio = false, data = false;
        if (ReadTocEntry(k, start, length, audio, data) == 0) {
            return false;
        }
        // Between two audio tracks the pregap is 0, at other changes 150 frames. The first track
        // adds its own start: 0 gives 150, 32 gives 182.
        int32_t pregap = 150;
        if (k == 1) {
            pregap = start + 150;
        } else if (audio && layout.GetTrack(k - 2).mode == kTrackModeAudio) {
            pregap = 0;
        }
        if (k > 1) {
            TrackRecord& previous = layout.GetTrack(k - 2);
            // The previous length was measured up to this track's start and so included this
            // pregap. Taking it off here needs the tracks in ascending order.
            previous.length = FramesToMsf(MsfToFrames(previous.length) - pregap);
        }
        layout.setTrackCount(k);
        layout.GetTrack(k - 1) =
            TrackRecord(static_cast<uint16_t>(k), audio ? kTrackModeAudio : kTrackMode1,
                        AddressToMsf(start), length - 152, pregap);
        if (progress) {
            progress(100 * k / last);
        }
    }
    // The first two tracks decide: audio first stays kDiscAudio whatever follows, data then audio
    // is kDiscDataThenAudio, and two data tracks give kDiscXa.
    uint16_t type = kDiscAudio;
    if (layout.trackCount() > 0) {
        const uint16_t first = layout.GetTrack(0).mode;
        if (first == kTrackMode1) {
            type = kDiscData;
            if (layout.trackCount() > 1) {
                const uint16_t second = layout.GetTrack(1).mode;
                type = second == kTrackModeAudio                        ? kDiscDataThenAudio
                       : second == kTrackMode1 || second == kTrackMode2 ? kDiscXa
                                                                        : kDiscData;
            }
        } else if (first == kTrackMode2 || first == kTrackModeXa) {
            type = kDiscXa;
        }
    }
    layout.SetDiscType(type);
    if (progress) {
        progress(100);
    }
    return true;
}

int ScsiCdDevice::ReadBlocks(int32_t lba, int count, int blockSize) {
    uint8_t cdb[10] = {0x28};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    const uint32_t bytes = static_cast<uint32_t>(count) * static_cast<uint32_t>(blockSize);
    // Sense key 1 is a recovered error: the data did arrive, so the status is reset. The mask
    // drops the flag bits above the key.
    if (ExecCommand(10, cdb, bytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

void ScsiCdDevice::swapSampleBytes(uint8_t* data, size_t bytes) {
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        std::swap(data[i], data[i + 1]);
    }
}

int ScsiCdDevice::ReadAudio(int32_t lba, int count) {
    if (audioCommand_ == 0) {
        return 0;
    }
    const auto recovered = [this](int result) {
        if (result != 0 && (senseBuffer()[2] & 0x0F) == 1) {
            status_ = 0;
        }
        return status_;
    };
    const uint32_t bytes = static_cast<uint32_t>(count) * 2352;
    switch (audioCommand_) {
        case 0x08: {
            uint8_t cdb[6] = {0x08};
            writeBigEndian24(cdb + 1, static_cast<uint32_t>(lba));
            cdb[4] = static_cast<uint8_t>(count);
            return recovered(ExecCommand(6, cdb, bytes, scsiDataIn));
        }
        case 0x28: {
            uint8_t cdb[10] = {0x28};
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
            const int result = recovered(ExecCommand(10, cdb, bytes, scsiDataIn));
            if (result == 0 && swapsSamples()) {
                swapSampleBytes(transferBuffer(), bytes);
            }
            return result;
        }
        case 0xBE: {
            uint8_t cdb[12] = {0xBE};
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
            return recovered(ExecCommand(12, cdb, bytes, scsiDataIn));
        }
        case 0xD4: {
            // The count has one byte: longer reads go in runs, each to its place in the buffer.
            if (bytes > kTransferBufferSize) {
                setErrorText("Read CDDA: too many blocks for the transfer buffer");
                status_ = -1;
                return -1;
            }
            int done = 0;
            while (done < count) {
                // 300 blocks go as 255 and 45, the second run landing at byte 599,760. A failed
                // run ends the read at once.
                const int run = std::min(count - done, kMaxD4Blocks);
                uint8_t cdb[10] = {0xD4};
                writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba + done));
                cdb[8] = static_cast<uint8_t>(run);
                const int result = recovered(ExecCommandAt(static_cast<uint32_t>(done) * 2352, 10,
                                                           cdb, run * 2352u, scsiDataIn));
                if (result != 0) {
                    return result;
                }
                done += run;
            }
            // The last command covered only its own run; the length must span all of them.
            setTransferLength(bytes);
            return status_;
        }
        default: {
            uint8_t cdb[12] = {audioCommand_};
            writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
            writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
            return recovered(ExecCommand(12, cdb, bytes, scsiDataIn));
        }
    }
}

int ScsiCdDevice::GetLastSessionStart(int32_t& address) {
    int result = readToc(1, 0, 0, 255);
    if (result != 0) {
        result = readToc(0, 0, 0x40, 255);
        if (result == 0) {
            // Byte 2 of the first answer names the session to start from. It is evaluated as an
            // argument, before readToc clears the buffer.
            result = readToc(0, transferBuffer()[2], 0x40, 255);
        }
    }
    if (result != 0 || tocBytes(255) < 12) {
        address = 0;
        return 0;
    }
    address = static_cast<int32_t>(readBigEndian32(transferBuffer() + 8));
    return transferBuffer()[6];
}

bool ScsiCdDevice::AllowMediumRemoval(bool allow) {
    const uint8_t cdb[6] = {0x1E, 0, 0, 0, static_cast<uint8_t>(allow ? 0 : 1), 0};
    return ExecCommand(6, cdb, 0, scsiNoData) == 0;
}

int ScsiCdDevice::OpenTray() {
    // In byte 4, bit 1 asks for a tray movement and bit 0 gives the direction: 2 opens, 3 closes.
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x02, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

int ScsiCdDevice::CloseTray() {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x03, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}
