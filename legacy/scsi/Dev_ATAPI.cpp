/*
 * Drives CD readers and recorders by building command blocks, sending them through ExecCommand and
 * decoding the answer in the one transfer buffer they share. Most settings come from mode pages:
 * GetModePage fetches a page and returns a pointer into that buffer, so values must be taken out
 * before the next command goes out. The recorder builds on the reader: SetConfig stores the write
 * options in the drive, WriteTrack reads them back and adds the track's format, Write_1 sends the
 * data, and CloseTrack and Fixation finish the track and the session. Failures show in the status
 * and the sense bytes.
 */
#include "legacy/scsi/Dev_ATAPI.h"

#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kWriteParameters = 60;
constexpr uint32_t kHeader = 8;

}  // namespace

// --- reader --------------------------------------------------------------------------------

uint8_t* Dev_ATAPIReader::GetModePage(uint8_t page) {
    const uint32_t allocation = page == 0x2A   ? kPage2ABytes
                                : page == 0x05 ? kPage05Bytes
                                               : kOtherPageBytes;
    uint8_t cdb[10] = {0x5A, 0, page};
    writeBigEndian16(cdb + 7, allocation);
    // Cleared so that bytes from an earlier command cannot be taken for a page.
    std::memset(transferBuffer(), 0, allocation);
    if (ExecCommand(10, cdb, allocation, scsiDataIn) != 0) {
        // Sense key 6 is unit attention, which reports an event such as a changed disc. It is not
        // treated as a failure: the status is reset and the search runs on whatever arrived.
        if ((senseBuffer()[2] & 0x0F) != 6) {
            return nullptr;
        }
        status_ = 0;
    }
    uint8_t* data = transferBuffer();
    // Only what the drive sent counts, whatever its lengths claim.
    const uint32_t end =
        std::min({allocation, transferLength(), kPageSearchLimit, readBigEndian16(data) + 2});
    // The first page is not assumed to sit at one offset, so the walk restarts at 4, 8 and 12.
    // Each step adds the page's length byte plus 2 for the code and length bytes: a page at 8 with
    // length 6 leads to 16. A zero code or the end stops that walk.
    for (const uint32_t first : {4u, 8u, 12u}) {
        for (uint32_t at = first; at < end && data[at] != 0; at += data[at + 1] + 2u) {
            if (data[at] == page) {
                // A page whose length byte lies beyond the received data counts as not found.
                return at + 2 <= end ? data + at : nullptr;
            }
            if (at + 1 >= end) {
                break;
            }
        }
    }
    return nullptr;
}

int Dev_ATAPIReader::speedFactorAt(uint32_t offset) {
    const uint8_t* page = GetModePage(0x2A);
    if (page == nullptr) {
        return 0;
    }
    // Single speed is 176 kB/s and the division rounds down, so 706 gives 4 and anything below 176
    // gives 0.
    return static_cast<int>(readBigEndian16(page + offset) / 176);
}

// Builds a zero-terminated list in a member array, which the next call overwrites. Factor 2 gives
// 1, 2 and factor 4 gives 1, 2, 4; a factor other than 1, 2 or 4, including 0, gives 1, 2, 4, 6.
const uint32_t* Dev_ATAPIReader::speedListOfFactor(int factor) {
    speedList_.fill(0);
    size_t n = 0;
    speedList_[n++] = 1;
    if (factor != 1) {
        speedList_[n++] = 2;
    }
    if (factor != 1 && factor != 2) {
        speedList_[n++] = 4;
    }
    if (factor != 1 && factor != 2 && factor != 4) {
        speedList_[n++] = 6;
    }
    return speedList_.data();
}

const uint32_t* Dev_ATAPIReader::WriteSpeedList() {
    if (GetModePage(0x2A) == nullptr) {
        return nullptr;
    }
    return speedListOfFactor(speedFactorAt(8));
}

int Dev_ATAPIReader::GetMaxSpeed() {
    const uint8_t* page = GetModePage(0x2A);
    if (page == nullptr) {
        return 0;
    }
    const int factor = static_cast<int>(readBigEndian16(page + 8) / 176);
    // Answers a speed code, not a factor: 1x is 0, 2x is 1, 4x is 2 and everything else is 6. Code
    // 0 is also the answer when the page is missing.
    return factor == 1 ? 0 : factor == 2 ? 1 : factor == 4 ? 2 : 6;
}

bool Dev_ATAPIReader::SetSpeed(int factor) {
    uint8_t cdb[12] = {0xBB};
    writeBigEndian16(cdb + 2, static_cast<uint32_t>(factor) * 176);
    // The read speed goes out as asked, while the write speed is held at 704, which is 4 times
    // 176. Factor 6 therefore sends 1056 and 704.
    writeBigEndian16(cdb + 4, factor > 3 ? 704 : static_cast<uint32_t>(factor) * 176);
    return ExecCommand(12, cdb, 0, scsiNoData) == 0;
}

bool Dev_ATAPIReader::MapTracksToSessions(DiscLayout& layout) {
    const int sessions = ReadSessionCount();
    uint8_t cdb[10] = {0x43, 0, 0xC0};
    writeBigEndian16(cdb + 7, 400);
    std::memset(transferBuffer(), 0, 400);
    // Two values of byte 2 are tried in turn; the buffer is cleared again so the second answer is
    // not mixed with remains of the first.
    if (ExecCommand(10, cdb, 400, scsiDataIn) != 0) {
        cdb[2] = 0x02;
        std::memset(transferBuffer(), 0, 400);
        if (ExecCommand(10, cdb, 400, scsiDataIn) != 0) {
            return false;
        }
    }
    const uint8_t* toc = transferBuffer();
    const uint32_t end = tocBytes(400);
    // Descriptors of 11 bytes follow a 4-byte header, so 48 bytes hold (48 - 4) / 11 = 4 of them;
    // an incomplete last one is dropped.
    const uint32_t count = end > 4 ? (end - 4) / 11 : 0;
    int first = -1, last = -1;
    for (int s = 1; s <= sessions; ++s) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* d = toc + 4 + 11 * i;
            if (d[0] == s && (d[1] >> 4) == 1 && d[2] == 0) {
                // Point 0xA0 carries the session's first track number and 0xA1 its last, both in
                // byte 8.
                if (d[3] == 0xA0) {
                    first = d[8];
                } else if (d[3] == 0xA1) {
                    last = d[8];
                }
            }
        }
        // Nothing is assigned until a first track has been seen. Track numbers start at 1, the
        // layout's index at 0.
        for (int track = std::max(first, 1); first >= 0 && track <= last && track <= 99; ++track) {
            layout.GetTrack(track - 1).session = static_cast<uint16_t>(s);
        }
    }
    return true;
}

int Dev_ATAPIReader::ReadBlocks(int32_t lba, int count, int blockSize) {
    if (blockSize == 2048) {
        return ScsiDevice::ReadBlocks(lba, count, blockSize);
    }
    // Blocks of 2324 bytes arrive 2328 apart, so the transfer buffer needs room for the larger
    // size.
    const int stride = blockSize == 2324 ? 2328 : blockSize;
    uint8_t cdb[12] = {0xBE};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
    if (blockSize == 2352) {
        cdb[1] = 0x10;
        cdb[9] = 0xF8;
    } else if (blockSize == 2324) {
        cdb[9] = 0x10;
    } else if (blockSize == 2336) {
        cdb[9] = 0x58;
    }
    const int result = ExecCommand(12, cdb, static_cast<uint32_t>(count * stride), scsiDataIn);
    // Sense key 1 means the drive recovered the data itself, so the read counts as good and the
    // packing below still runs.
    if (result != 0 && (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    if (status_ == 0 && blockSize == 2324) {
        uint8_t* data = transferBuffer();
        // Closes the 4-byte gaps in place: block 1 moves from 2328 to 2324, block 2 from 4656 to
        // 4648. The order must ascend, since each block may land on the tail of the one before it,
        // and the overlap calls for memmove.
        for (int i = 1; i < count; ++i) {
            std::memmove(data + i * 2324, data + i * 2328, 2324);
        }
    }
    return status_;
}

int Dev_ATAPIReader::OpenTray() {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x02, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

int Dev_ATAPIReader::CloseTray() {
    const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x03, 0};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

// Finds out by really closing the tray. Only an illegal request (key 5) with code 0x24, an invalid
// field in the command, means the drive cannot load; other failures leave the ability assumed.
void Dev_ATAPIReader::ProbeLoad() {
    const bool refused =
        CloseTray() != 0 && (senseBuffer()[2] & 0x0F) == 5 && senseBuffer()[12] == 0x24;
    canLoad_ = refused ? 0 : 1;
}

bool Dev_ATAPIReader::CanCloseTray() {
    ProbeLoad();
    return canLoad_ != 0;
}

// Derives the disc's properties from the medium type code alone. Type 6, for example, is known,
// audio, not full size and of kind 1; type 4 is known, not audio, full size and of kind 2.
void Dev_ATAPIReader::fillMedium(uint8_t t, WriteConfig& config) const {
    config.blockSize = blockSize_;
    config.knownMedium = t < 9;
    config.audioMedium = (t & 0x02) != 0;
    config.fullSizeDisc = t < 5;
    config.mediumFlag = 1;
    config.discKind = static_cast<int8_t>(t == 3 || t == 7   ? 0
                                          : t == 4 || t == 8 ? 2
                                          : t >= 1 && t <= 8 ? 1
                                                             : 0);
    config.pauseSeconds = 2;
}

int Dev_ATAPIReader::GetConfig(int, WriteConfig& config) {
    const uint8_t* page = GetModePage(0x2A);
    if (page == nullptr) {
        return -1;
    }
    // Byte 2 of the mode header is the medium type. It is still in the buffer because no command
    // has run since GetModePage.
    fillMedium(transferBuffer()[2], config);
    const int factor = static_cast<int>(readBigEndian16(page + 14) / 176);
    config.speedCode = static_cast<int16_t>(factor == 1   ? 0
                                            : factor == 2 ? 1
                                            : factor == 4 ? 2
                                                          : 6);
    return 0;
}

int Dev_ATAPIReader::SetConfig(const WriteConfig& config, int) {
    blockSize_ = config.blockSize;
    const int code = config.speedCode;
    // Turns the code back into a factor; codes other than 0, 1 and 2 select 6x.
    const int factor = code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 4 : 6;
    return SetSpeed(factor) ? 0 : -1;
}

// --- recorder ------------------------------------------------------------------------------

const uint32_t* Dev_ATAPIRecorder::WriteSpeedList() {
    if (GetModePage(0x2A) == nullptr) {
        return nullptr;
    }
    return speedListOfFactor(speedFactorAt(18));
}

int Dev_ATAPIRecorder::GetMaxSpeed() {
    const uint8_t* page = GetModePage(0x2A);
    return page == nullptr ? 0
                           : SpeedFactorToCode(static_cast<int>(readBigEndian16(page + 18) / 176));
}

int Dev_ATAPIRecorder::GetConfig(int, WriteConfig& config) {
    config.speedCode = 0;
    const uint8_t* capabilities = GetModePage(0x2A);
    if (capabilities == nullptr) {
        return -1;
    }
    // Only the low four bits are passed on, so a type of 0x12 is judged like 2.
    fillMedium(transferBuffer()[2] & 0x0F, config);
    // The speed is decoded before page 0x05 is fetched, because that command overwrites the buffer
    // capabilities points into.
    config.speedCode = static_cast<int16_t>(
        SpeedFactorToCode(static_cast<int>(readBigEndian16(capabilities + 20) / 176)));
    const uint8_t* parameters = GetModePage(0x05);
    if (parameters == nullptr) {
        return -1;
    }
    config.testWrite = (parameters[2] & 0x10) != 0;
    config.underrunProtection = (parameters[2] & 0x40) != 0;
    return 0;
}

int Dev_ATAPIRecorder::SetConfig(const WriteConfig& config, int) {
    blockSize_ = config.blockSize;
    if (!SetSpeed(SpeedCodeToFactor(config.speedCode))) {
        return -1;
    }
    // Asked only to learn whether the drive has the page; its contents are replaced by a new list
    // in the same buffer.
    if (GetModePage(0x05) == nullptr) {
        return -1;
    }
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kWriteParameters);
    uint8_t* page = list + kHeader;
    page[0] = 0x05;
    page[1] = 0x30;
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    // The pause is counted in blocks: 150 at 75 blocks a second are 2 seconds.
    writeBigEndian16(page + 14, 150);
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kWriteParameters);
    return ExecCommand(10, cdb, kWriteParameters, scsiDataOut);
}

int32_t Dev_ATAPIRecorder::FirstWriteAdress(int, int, int32_t, int) {
    uint8_t cdb[10] = {0x52, 0x01};
    writeBigEndian32(cdb + 2, 0xFF);
    cdb[8] = 28;
    if (ExecCommand(10, cdb, 28, scsiDataIn) != 0) {
        // Code 0x64 is answered with address 0 instead of a failure; any other refusal gives -1.
        return senseBuffer()[12] == 0x64 ? 0 : -1;
    }
    const uint8_t* info = transferBuffer();
    // No free blocks means there is nowhere to write, even if the drive names an address.
    if (readBigEndian32(info + 16) == 0) {
        return -1;
    }
    return static_cast<int32_t>(readBigEndian32(info + 12));
}

int Dev_ATAPIRecorder::WriteTrack(int trackMode, int dataType, int sessionFlag, int, int, int32_t,
                                  int32_t, int, int closeFlag) {
    WriteConfig config;
    if (const int result = GetConfig(0, config); result != 0) {
        return result;
    }
    const uint8_t* sensed = GetModePage(0x05);
    if (sensed == nullptr) {
        return -1;
    }
    uint8_t page[52];
    // Copied out because the parameter list is built in the same transfer buffer. The 52 bytes are
    // the 60 of the list less its 8-byte header.
    std::memcpy(page, sensed, sizeof page);
    // The test and underrun bits come from GetConfig, so what SetConfig stored in the drive
    // carries over to the track.
    page[2] = static_cast<uint8_t>(0x01 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    writeBigEndian16(page + 14, 150);
    writeBigEndian32(page + 10, 0);
    uint8_t trackModeBits = page[3] & 0x0F;
    // Track mode 4 is handled first, whatever dataType says. Combinations matching no branch keep
    // the block type and track mode the drive reported, and page[8] changes only where a branch
    // sets it.
    if (trackMode == 4) {
        page[4] = 0;
        if (sessionFlag == 1) {
            page[8] = 0;
        }
        trackModeBits = 0;
    } else if (dataType == 1) {
        page[4] = 8;
        page[8] = 0;
        trackModeBits = 4;
    } else if (dataType == 2) {
        page[4] = 10;
        page[8] = 0x20;
        trackModeBits = 4;
    } else if (dataType == 3) {
        page[4] = 12;
        if (sessionFlag == 1) {
            page[8] = 0x20;
        }
        trackModeBits = 4;
    }
    if (trackMode == 4 || (dataType >= 1 && dataType <= 3)) {
        page[3] = static_cast<uint8_t>((page[3] & 0xF0) | trackModeBits);
    }
    // Runs after the track mode is merged, as it touches only the upper four bits. With 0xC4, a
    // nonzero closeFlag leaves 0x04, so no further session may follow; zero sets 0xC0 and keeps
    // the disc open for another.
    page[3] = closeFlag != 0 ? static_cast<uint8_t>(page[3] & 0x0F)
                             : static_cast<uint8_t>(page[3] | 0xC0);
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kWriteParameters);
    std::memcpy(list + kHeader, page, sizeof page);
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kWriteParameters);
    return ExecCommand(10, cdb, kWriteParameters, scsiDataOut);
}

int Dev_ATAPIRecorder::Write_1(int32_t lba, int count, bool, int blockSize) {
    uint8_t cdb[12] = {0xAA};
    // A negative address goes out in two's complement: -150 becomes 0xFFFFFF6A.
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian32(cdb + 6,
                     static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(count))));
    return ExecCommandRetry(12, cdb, static_cast<uint32_t>(count * blockSize), scsiDataOut);
}

int Dev_ATAPIRecorder::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    // The first synchronisation's result is dropped; the second one decides whether the track
    // closed.
    ExecCommand(10, cdb, 0, scsiNoData);
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_ATAPIRecorder::Fixation(int, int, int third, int fourth) {
    traceMessage("Dev_ATAPIRecorder :: Fixation(c,c,%d,%d)", third, fourth);
    if (!waitUntilReady(std::chrono::seconds(5), std::chrono::seconds(5), "the last write")) {
        return -1;
    }
    auto& clock = AspiManager::instance().clock();
    // Taken before the command, so the time the command itself takes counts towards kFixationTime.
    // If it returns after 50 seconds, 140 of the 190 remain to be slept.
    const auto started = clock.now();
    uint8_t cdb[10] = {0x5B, 0, 0x02};
    cdb[5] = static_cast<uint8_t>(fourth);
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    const auto passed = clock.now() - started;
    if (passed < kFixationTime) {
        clock.sleepFor(
            std::chrono::duration_cast<platform::scsi::IClock::Duration>(kFixationTime - passed));
    }
    // Asked only after the minimum time has passed; a drive still not ready then makes the whole
    // step fail.
    if (!waitUntilReady(std::chrono::seconds(20), std::chrono::seconds(20),
                        "closing the session")) {
        return -1;
    }
    return status_;
}

const uint32_t* Dev_Sony928::WriteSpeedList() {
    // Static and ended by 0, so the list needs no command and, unlike the base class's, is never
    // null.
    static constexpr uint32_t kList[] = {1, 2, 0};
    return kList;
}
